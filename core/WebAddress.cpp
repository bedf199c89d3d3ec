/*
 * Turns the text of a listening address into a host and port and back, and builds the control
 * page's address on top. Parsing checks the port before the host, and a refusal carries its reason
 * instead of a value. The host is stored without brackets, so writing it out restores them
 * whenever it holds a colon.
 */
#include "core/WebAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace {

constexpr const char* kForm = "--web wants ADDRESS:PORT, such as 127.0.0.1:8730";

bool IsAddress(const std::string& host, int family) {
    // Sixteen bytes fit an IPv6 address, the larger of the two families.
    unsigned char buffer[16];
    return inet_pton(family, host.c_str(), buffer) == 1;
}

constexpr unsigned char kLoopbackNet = 127;

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    // Parsing stops at the first non-digit, so "80a" fails on stop != end; a number too big for
    // int sets error.
    if (text.empty() || error != std::errc() || stop != end || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

TOptionValue<TWebAddress> Refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

}  // namespace

std::string TWebAddress::Text() const {
    const bool six = host.find(':') != std::string::npos;
    return (six ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool TWebAddress::Loopback() const {
    in_addr four{};
    if (inet_pton(AF_INET, host.c_str(), &four) == 1) {
        return (ntohl(four.s_addr) >> 24) == kLoopbackNet;
    }
    in6_addr six{};
    if (inet_pton(AF_INET6, host.c_str(), &six) != 1) {
        return false;
    }
    // An IPv4 address written as IPv6 (::ffff:127.0.0.1) is the IPv4 one.
    constexpr std::size_t kMappedFirst = 12;
    return IN6_IS_ADDR_LOOPBACK(&six) ||
           (IN6_IS_ADDR_V4MAPPED(&six) && six.s6_addr[kMappedFirst] == kLoopbackNet);
}

TOptionValue<TWebAddress> ParseWebAddress(std::string_view text) {
    // The last colon, since an IPv6 host has its own: "[::1]:8730" splits into "[::1]" and "8730".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return Refused(kForm);
    }
    std::string_view host = text.substr(0, colon);
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) {
        host = host.substr(1, host.size() - 2);
    }
    const std::optional<int> port = ParsePort(text.substr(colon + 1));
    if (!port) {
        return Refused("--web wants a port from 1 to 65535");
    }
    const std::string address(host);
    // Brackets alone choose the family, so "::1:8730" is refused: its host "::1" is tried as IPv4.
    const bool valid = bracketed ? IsAddress(address, AF_INET6) : IsAddress(address, AF_INET);
    if (!valid) {
        return Refused("--web wants an IP address, such as 127.0.0.1 or [::1], not '" + address +
                       "'");
    }
    return {TWebAddress{address, *port}, {}};
}

std::string ControlPageAddress(const TWebAddress& at, std::string_view controlToken) {
    return "http://" + at.Text() + "/control#t=" + std::string(controlToken);
}
