/*
 * Turns text typed for the broker and the room into checked values, or into a refusal that quotes
 * the text. An address is split into host and port, the port is checked first, and the host then
 * goes by one of two character rules, bracketed or plain. The room rule is the stricter one, and
 * the host rule is built on it by adding the dot.
 */
#include "core/MqttAddress.h"

#include <algorithm>
#include <charconv>

namespace {

bool RoomCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool HostCharacter(char c) {
    return RoomCharacter(c) || c == '.';
}

bool IsHostName(std::string_view host) {
    return !host.empty() && host.size() <= 253 &&
           std::all_of(host.begin(), host.end(), HostCharacter);
}

bool IsBracketedAddress(std::string_view host) {
    const auto hexOrColon = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
               c == ':' || c == '.';
    };
    return !host.empty() && host.size() <= 45 && std::all_of(host.begin(), host.end(), hexOrColon);
}

TOptionValue<TMqttAddress> Refused(std::string_view text) {
    return {std::nullopt,
            "the broker '" + std::string(text) + "' is not HOST:PORT with a port from 1 to 65535"};
}

}  // namespace

std::string TMqttAddress::Text() const {
    // A parsed host holds a colon only if it came in brackets, so the colon alone tells when to
    // put them back.
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

TOptionValue<TMqttAddress> ParseMqttAddress(std::string_view text) {
    // The last colon, since a bracketed host has its own: "[::1]:1883" splits into "[::1]" and
    // "1883". Without brackets such a host is refused below, as IsHostName takes no colon.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return Refused(text);
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    int port = 0;
    const auto [stop, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The stop must be the text's end, or "1883x" would pass as 1883; a number too large for an
    // int comes back as an error.
    if (error != std::errc{} || stop != portText.data() + portText.size() || portText.empty() ||
        port < 1 || port > 65535) {
        return Refused(text);
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        if (!IsBracketedAddress(host)) {
            return Refused(text);
        }
    } else if (!IsHostName(host)) {
        return Refused(text);
    }
    return {TMqttAddress{std::string(host), port}, {}};
}

bool IsMqttRoom(std::string_view room) {
    return !room.empty() && room.size() <= kMqttRoomMaxLength &&
           std::all_of(room.begin(), room.end(), RoomCharacter);
}

TOptionValue<std::string> ParseMqttRoom(std::string_view text) {
    if (!IsMqttRoom(text)) {
        return {std::nullopt,
                "the room '" + std::string(text) + "' is not 1 to 32 letters, digits, '-' or '_'"};
    }
    return {std::string(text), {}};
}

// Replaces byte by byte, so "pc.lab 1" gives "pc_lab_1" and a letter of several bytes gives
// several underscores. The result passes IsMqttRoom.
std::string MqttRoomFromHostName(std::string_view hostName) {
    std::string room(hostName.substr(0, std::min(hostName.size(), kMqttRoomMaxLength)));
    std::replace_if(
        room.begin(), room.end(), [](char c) { return !RoomCharacter(c); }, '_');
    return room.empty() ? std::string("room") : room;
}
