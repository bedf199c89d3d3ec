#pragma once

#include <string>
#include <string_view>

#include "core/LaunchOptions.h"

// Where the broker is: a host name or address (an IPv6 one in brackets) and a port.
struct TMqttAddress {
    std::string host;  // without brackets
    int port = 0;

    // As written in the settings: "broker.local:1883", "[::1]:1883".
    std::string Text() const;

    bool operator==(const TMqttAddress&) const = default;
};

// The longest room id: it goes into every topic and client id.
inline constexpr std::size_t kMqttRoomMaxLength = 32;

// Reads "HOST:PORT".
TOptionValue<TMqttAddress> ParseMqttAddress(std::string_view text);
// Letters, digits, '-' and '_', one to 32 of them: nothing a topic gives a meaning to.
bool IsMqttRoom(std::string_view room);
TOptionValue<std::string> ParseMqttRoom(std::string_view text);
// The computer's name made into a room id: other characters become '_', cut at 32; "room" for
// a name with nothing left.
std::string MqttRoomFromHostName(std::string_view hostName);
