#include "server/src/http_message.h"

namespace scores {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (EqualsIgnoringCase(k, name)) return v;
    return {};
}

void HttpResponse::Text(int s, std::string_view line) {
    status = s;
    contentType = "text/plain; charset=utf-8";
    body.assign(line);
    body += '\n';
}

std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsSpace) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

Fields FormFields(std::string_view text) {
    Fields out;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (piece.empty()) continue;
        const auto eq = piece.find('=');
        auto name = PercentDecoded(piece.substr(0, eq), true);
        auto value = PercentDecoded(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1), true);
        if (name && value) out.emplace_back(std::move(*name), std::move(*value));
    }
    return out;
}

}  // namespace scores
