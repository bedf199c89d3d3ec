/*
 * Runs text through the broker address parser and the room name functions and compares what comes
 * back. Address cases share one table, where a null host sends a row down the refusal branch of
 * the test. Room names are checked by IsMqttRoom and ParseMqttRoom, and one name made from a host
 * name is fed back into IsMqttRoom.
 */
#include <gtest/gtest.h>

#include "core/MqttAddress.h"

struct BrokerCase {
    const char* text;
    const char* host;  // null: refused
    int port;
    const char* written;
};

class MqttAddressTest : public ::testing::TestWithParam<BrokerCase> {};

TEST_P(MqttAddressTest, ReadsHostAndPort) {
    const TOptionValue<TMqttAddress> read = ParseMqttAddress(GetParam().text);
    if (GetParam().host == nullptr) {
        EXPECT_FALSE(read.value) << GetParam().text;
        // The error has to quote the refused text, so the message alone shows which input was bad.
        EXPECT_NE(read.error.find(GetParam().text), std::string::npos) << read.error;
        return;
    }
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->host, GetParam().host);
    EXPECT_EQ(read.value->port, GetParam().port);
    // Text puts back the brackets that host leaves out: [::1]:1883 is held as ::1 and 1883.
    EXPECT_EQ(read.value->Text(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Brokers, MqttAddressTest,
    ::testing::Values(
        BrokerCase{"localhost:1883", "localhost", 1883, "localhost:1883"},
        BrokerCase{"10.0.0.5:8883", "10.0.0.5", 8883, "10.0.0.5:8883"},
        BrokerCase{"broker.venue-1.local:1", "broker.venue-1.local", 1, "broker.venue-1.local:1"},
        BrokerCase{"[::1]:1883", "::1", 1883, "[::1]:1883"},
        BrokerCase{"localhost", nullptr, 0, ""}, BrokerCase{":1883", nullptr, 0, ""},
        BrokerCase{"localhost:", nullptr, 0, ""}, BrokerCase{"localhost:65536", nullptr, 0, ""},
        BrokerCase{"localhost:+5", nullptr, 0, ""}, BrokerCase{"local host:1883", nullptr, 0, ""},
        BrokerCase{"host/x:1883", nullptr, 0, ""}, BrokerCase{"[::g]:1883", nullptr, 0, ""}));

TEST(MqttRoom, OnlyLettersDigitsDashAndUnderscoreUpTo32) {
    EXPECT_TRUE(IsMqttRoom("hall-2_B"));
    EXPECT_TRUE(IsMqttRoom(std::string(32, 'a')));
    EXPECT_FALSE(IsMqttRoom(std::string(33, 'a')));
    EXPECT_FALSE(IsMqttRoom(""));
    for (const char* bad : {"a/b", "a+", "#", "a b", "部屋", "a.b", "a\n"}) {
        EXPECT_FALSE(IsMqttRoom(bad)) << bad;
        EXPECT_FALSE(ParseMqttRoom(bad).value) << bad;
    }
    EXPECT_EQ(ParseMqttRoom("hall-2").value, "hall-2");
}

TEST(MqttRoom, MadeFromTheHostName) {
    EXPECT_EQ(MqttRoomFromHostName("lectern-3"), "lectern-3");
    EXPECT_EQ(MqttRoomFromHostName("pc.example.org"), "pc_example_org");
    EXPECT_EQ(MqttRoomFromHostName(""), "room");
    // The input is 46 characters long and the limit is 32, so the cut falls before the dot.
    const std::string room = MqttRoomFromHostName(std::string(40, 'x') + ".local");
    EXPECT_EQ(room, std::string(32, 'x'));
    // Space, slash and hash are refused in a room name, so none may survive the conversion.
    EXPECT_TRUE(IsMqttRoom(MqttRoomFromHostName("a b/c#")));
}
