/*
 * Lets web links and local file links through, and builds a file link from a path by escaping it
 * byte by byte.
 */
#include "host/desktop/LinkPolicy.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace host {

bool isOpenableLink(const std::string& link) {
    if (isWebLink(link)) return true;
    // Local files only: file:///path (an empty host, or localhost, means this machine).
    return isPlainLinkText(link) && (startsWithNoCase(link, "file:///") || startsWithNoCase(link, "file://localhost/"));
}

std::string fileLinkFor(const std::filesystem::path& absolutePath) {
    std::string link = "file://";
    for (const char c : absolutePath.generic_string()) {
        // isalnum needs a non-negative value, and a plain char may be negative for bytes above
        // 0x7F.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            link += c;
        } else {
            // Room for "%", two hex digits and the closing zero: a space becomes %20.
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", u);
            link += escaped.data();
        }
    }
    return link;
}

}  // namespace host
