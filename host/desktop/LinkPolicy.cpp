/*
 * Decides which links may be opened, builds file links from local paths and prepares links for the
 * log. isOpenableLink checks length and characters before it looks at the scheme, and what matches
 * no listed prefix is refused.
 */
#include "host/desktop/LinkPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace host {
namespace {

constexpr std::size_t kLongestLink = 4096;

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

bool isPlainVisible(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Rejects control characters, space and DEL; bytes from 0x80 up pass.
    return u > 0x20 && u != 0x7f;
}

}  // namespace

bool isOpenableLink(const std::string& link) {
    if (link.empty() || link.size() > kLongestLink) return false;
    if (!std::all_of(link.begin(), link.end(), isPlainVisible)) return false;
    for (const std::string web : {"http://", "https://"}) {
        // A web link needs a host right after the slashes.
        if (startsWithNoCase(link, web)) return link.size() > web.size() && link[web.size()] != '/';
    }
    // Local files only: file:///path (an empty host, or localhost, means this machine).
    return startsWithNoCase(link, "file:///") || startsWithNoCase(link, "file://localhost/");
}

std::string fileLinkFor(const std::filesystem::path& absolutePath) {
    std::string link = "file://";
    for (const char c : absolutePath.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            link += c;
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", u);
            link += escaped.data();
        }
    }
    return link;
}

std::string printableLink(const std::string& link) {
    constexpr std::size_t kShown = 200;
    std::string shown;
    for (const char c : link.substr(0, kShown)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (link.size() > kShown) shown += "...";
    return shown;
}

}  // namespace host
