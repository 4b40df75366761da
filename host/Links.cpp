/*
 * Decides by text alone whether a link counts as a web link, and prepares links for the log. The
 * web test first requires plain link text, then a known scheme with something after it.
 */
#include "host/Links.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace host {
namespace {

constexpr std::size_t kLongestLink = 4096;

bool isPlainVisible(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would fail
    // the comparison.
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7f;
}

}  // namespace

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool isPlainLinkText(const std::string& link) {
    return !link.empty() && link.size() <= kLongestLink && std::all_of(link.begin(), link.end(), isPlainVisible);
}

bool isWebLink(const std::string& link) {
    if (!isPlainLinkText(link)) return false;
    for (const std::string web : {"http://", "https://"}) {
        // A web link needs a host right after the slashes.
        if (startsWithNoCase(link, web)) return link.size() > web.size() && link[web.size()] != '/';
    }
    return false;
}

std::string printableLink(const std::string& link) {
    constexpr std::size_t kShown = 200;
    std::string shown;
    // Each control character becomes one '?', so a line break cannot split the log line.
    for (const char c : link.substr(0, kShown)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (link.size() > kShown) shown += "...";
    return shown;
}

}  // namespace host
