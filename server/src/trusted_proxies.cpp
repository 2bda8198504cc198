#include "server/src/trusted_proxies.h"

#include <arpa/inet.h>

#include <cstring>

namespace scores {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One node of a Forwarded "for=" value: "1.2.3.4", "1.2.3.4:80", "[::1]", "[::1]:80", quoted or not.
std::string_view ForwardedNode(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '[') {
        const auto end = v.find(']');
        return end == std::string_view::npos ? std::string_view() : v.substr(1, end - 1);
    }
    if (const auto colon = v.find(':'); colon != std::string_view::npos && v.find(':', colon + 1) == std::string_view::npos)
        v = v.substr(0, colon);  // an IPv4 address with a port
    return v;
}

}  // namespace

std::optional<IpBytes> ParseIp(std::string_view text) {
    const std::string s(text);
    IpBytes out{};
    in_addr v4;
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
        out[10] = out[11] = 0xFF;
        std::memcpy(out.data() + 12, &v4, 4);
        return out;
    }
    in6_addr v6;
    if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) {
        std::memcpy(out.data(), &v6, 16);
        return out;
    }
    return std::nullopt;
}

bool TrustedProxies::Add(std::string_view cidr) {
    const auto slash = cidr.find('/');
    const auto ip = ParseIp(cidr.substr(0, slash));
    if (!ip) return false;
    const bool v4 = cidr.substr(0, slash).find(':') == std::string_view::npos;
    int bits = 128;
    if (slash != std::string_view::npos) {
        const std::string_view b = cidr.substr(slash + 1);
        if (b.empty() || b.size() > 3) return false;
        bits = 0;
        for (char c : b) {
            if (c < '0' || c > '9') return false;
            bits = bits * 10 + (c - '0');
        }
        if (bits > (v4 ? 32 : 128)) return false;
        if (v4) bits += 96;
    }
    ranges.push_back({*ip, bits});
    return true;
}

bool TrustedProxies::Trusts(const IpBytes& ip) const {
    for (const Range& r : ranges) {
        int left = r.bits;
        bool match = true;
        for (std::size_t i = 0; i < 16 && left > 0 && match; ++i, left -= 8) {
            const std::uint8_t mask = left >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - left));
            match = (ip[i] & mask) == (r.base[i] & mask);
        }
        if (match) return true;
    }
    return false;
}

bool TrustedProxies::Trusts(std::string_view address) const {
    const auto ip = ParseIp(address);
    return ip && Trusts(*ip);
}

std::string TrustedProxies::Client(const std::string& peer, const Fields& headers) const {
    if (ranges.empty() || !Trusts(peer)) return peer;
    // The hops in order, nearest last; Forwarded wins over X-Forwarded-For.
    std::vector<std::string_view> hops;
    bool forwarded = false;
    for (const auto& [name, value] : headers) {
        if (!EqualsIgnoringCase(name, "Forwarded")) continue;
        forwarded = true;
        std::string_view rest = value;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            std::string_view element = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            std::string_view node;
            while (!element.empty()) {
                const auto semi = element.find(';');
                const std::string_view pair = Trimmed(element.substr(0, semi));
                element = semi == std::string_view::npos ? std::string_view() : element.substr(semi + 1);
                if (pair.size() > 4 && EqualsIgnoringCase(pair.substr(0, 4), "for=")) node = ForwardedNode(pair.substr(4));
            }
            hops.push_back(node);
        }
    }
    if (!forwarded) {
        for (const auto& [name, value] : headers) {
            if (!EqualsIgnoringCase(name, "X-Forwarded-For")) continue;
            std::string_view rest = value;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                hops.push_back(Trimmed(rest.substr(0, comma)));
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        }
    }
    std::string client = peer;
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        const auto ip = ParseIp(*it);
        if (!ip) break;
        client = std::string(*it);
        if (!Trusts(*ip)) break;
    }
    return client;
}

}  // namespace scores
