#pragma once

#include <string>

// The broker's section of the settings file: where the broker is ("host:port"; empty: off), the
// room's id in its topics and its name as shown, the login, the certificate authority that makes
// the connection TLS, and whether to follow every room and announce the room to Home Assistant.
struct TMqttSettings {
    std::string broker;
    std::string room;  // empty: one made from the computer's name
    std::string roomName;
    std::string username;
    std::string password;
    std::string caFile;
    bool overview = false;
    bool homeAssistant = false;

    bool Empty() const { return *this == TMqttSettings{}; }

    bool operator==(const TMqttSettings&) const = default;
};
