// TrustedProxies: the address ranges (--trusted-proxy CIDR) whose
// forwarding headers name the real client. From anyone else those headers
// are ignored, so a client cannot pick the address it is limited and logged
// under.
// Depends on: http_message.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/src/http_message.h"

namespace scores {

/// An IPv4 or IPv6 address as 16 bytes (IPv4 as an IPv4-mapped IPv6 address).
using IpBytes = std::array<std::uint8_t, 16>;
std::optional<IpBytes> ParseIp(std::string_view text);

class TrustedProxies {
public:
    /// Adds "ADDRESS/BITS" or a single address; false when it is not one.
    bool Add(std::string_view cidr);
    bool Empty() const { return ranges.empty(); }
    bool Trusts(std::string_view address) const;

    /// The client's address: `peer` unless it is trusted and the request
    /// carries Forwarded (its "for=") or X-Forwarded-For, read from the right
    /// past every trusted hop; a malformed hop ends the walk at the last good one.
    std::string Client(const std::string& peer, const Fields& headers) const;

private:
    struct Range {
        IpBytes base;
        int bits;
    };
    bool Trusts(const IpBytes& ip) const;
    std::vector<Range> ranges;
};

}  // namespace scores
