/*
 * Checks the address the web page is served on: reading it from an option's text, telling whether
 * its host is loopback, and building the control page's link from it. Parsing yields either a
 * value or an error text, and the tests look at both sides. The reach and link tests build the
 * address directly, so they do not depend on the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/WebAddress.h"

namespace {

struct AddressCase {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
    // The text the parsed address must give back, with the brackets of an IPv6 host restored.
    const char* written;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, ReadsOrRefuses) {
    const AddressCase& c = GetParam();
    const TOptionValue<TWebAddress> read = ParseWebAddress(c.text);
    if (c.host == nullptr) {
        EXPECT_FALSE(read.value) << read.value->Text();
        // A refusal has to name the option, so the user can tell which argument was wrong.
        EXPECT_NE(read.error.find("--web"), std::string::npos) << read.error;
        // A refused address holds no value, so the checks below must not be reached.
        return;
    }
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->host, c.host);
    EXPECT_EQ(read.value->port, c.port);
    EXPECT_EQ(read.value->Text(), c.written);
}

// Ports run from 1 to 65535, so 0 and 65536 are refused. An IPv6 host needs brackets, which are
// dropped from `host`, and an IPv4 host may not have them. Host names, a missing port and a
// leading space are refused too.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(
        AddressCase{"127.0.0.1:8730", "127.0.0.1", 8730, "127.0.0.1:8730"},
        AddressCase{"0.0.0.0:1", "0.0.0.0", 1, "0.0.0.0:1"},
        AddressCase{"[::1]:65535", "::1", 65535, "[::1]:65535"},
        AddressCase{"[::]:8730", "::", 8730, "[::]:8730"},
        AddressCase{"127.0.0.1:0", nullptr, 0, ""}, AddressCase{"127.0.0.1:65536", nullptr, 0, ""},
        AddressCase{"127.0.0.1:87a0", nullptr, 0, ""}, AddressCase{"127.0.0.1:", nullptr, 0, ""},
        AddressCase{"127.0.0.1", nullptr, 0, ""}, AddressCase{"localhost:8730", nullptr, 0, ""},
        AddressCase{"::1:8730", nullptr, 0, ""}, AddressCase{"[127.0.0.1]:8730", nullptr, 0, ""},
        AddressCase{"256.0.0.1:8730", nullptr, 0, ""},
        AddressCase{" 127.0.0.1:8730", nullptr, 0, ""}, AddressCase{"", nullptr, 0, ""}));

struct ReachCase {
    const char* host;
    bool loopback;
};

class WebAddressReachTest : public ::testing::TestWithParam<ReachCase> {};

// Only this computer reaches a loopback address, so no phone is offered it.
TEST_P(WebAddressReachTest, TellsLoopback) {
    const ReachCase& c = GetParam();
    EXPECT_EQ((TWebAddress{c.host, 8730}.Loopback()), c.loopback) << c.host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, WebAddressReachTest,
    ::testing::Values(ReachCase{"127.0.0.1", true}, ReachCase{"127.12.0.9", true},
                      ReachCase{"::1", true}, ReachCase{"0.0.0.0", false}, ReachCase{"::", false},
                      ReachCase{"192.168.1.20", false}, ReachCase{"128.0.0.1", false},
                      ReachCase{"fe80::1", false}, ReachCase{"::ffff:127.0.0.1", true},
                      ReachCase{"::ffff:10.0.0.1", false}, ReachCase{"localhost", false},
                      ReachCase{"", false}));

struct ControlCase {
    const char* host;
    int port;
    const char* address;
};

class ControlPageAddressTest : public ::testing::TestWithParam<ControlCase> {};

// The token comes after "#" alone, which a browser never sends, and nowhere before it.
TEST_P(ControlPageAddressTest, PutsTheTokenInTheFragment) {
    const ControlCase& c = GetParam();
    const std::string token = "9a8b7c6d5e4f30211203f4e5d6c7b8a9";
    const std::string address = ControlPageAddress(TWebAddress{c.host, c.port}, token);
    EXPECT_EQ(address, c.address);
    // The token follows "#t=", so it begins 3 characters after the "#". As find returns the first
    // match, this also fails if the token turns up earlier in the address.
    EXPECT_EQ(address.find(token), address.find('#') + 3);
    EXPECT_EQ(address.find('?'), std::string::npos);
}

// Hosts are given bare, and the link must put brackets around the IPv6 ones to keep their colons
// apart from the port's.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ControlPageAddressTest,
    ::testing::Values(
        ControlCase{"127.0.0.1", 8730,
                    "http://127.0.0.1:8730/control#t=9a8b7c6d5e4f30211203f4e5d6c7b8a9"},
        ControlCase{"192.168.1.20", 9000,
                    "http://192.168.1.20:9000/control#t=9a8b7c6d5e4f30211203f4e5d6c7b8a9"},
        ControlCase{"::1", 8730, "http://[::1]:8730/control#t=9a8b7c6d5e4f30211203f4e5d6c7b8a9"},
        ControlCase{"fe80::1234", 1024,
                    "http://[fe80::1234]:1024/control#t=9a8b7c6d5e4f30211203f4e5d6c7b8a9"}));

}  // namespace
