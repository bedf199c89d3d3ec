/*
 * Checks from one table that an address text is either read into a host and a port and written
 * back, or refused with an error that names the option.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/WebAddress.h"

namespace {

// In a refused row the port and the written text are placeholders: the test returns before it
// looks at them.
struct AddressCase {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
    const char* written;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, ReadsOrRefuses) {
    const AddressCase& c = GetParam();
    const TOptionValue<TWebAddress> read = ParseWebAddress(c.text);
    if (c.host == nullptr) {
        // The message after << is evaluated only when the check fails, so the value is
        // dereferenced only when there is one.
        EXPECT_FALSE(read.value) << read.value->Text();
        EXPECT_NE(read.error.find("--web"), std::string::npos) << read.error;
        return;
    }
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->host, c.host);
    EXPECT_EQ(read.value->port, c.port);
    EXPECT_EQ(read.value->Text(), c.written);
}

// Ports 1 and 65535 are the accepted ends, 0 and 65536 the refused neighbours. An IPv6 host needs
// brackets, which are dropped from the host and put back by Text; brackets around an IPv4 host are
// refused, as are names and a leading space.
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

}  // namespace
