#include "host/web/WebLinks.h"

#include <algorithm>
#include <cctype>

namespace host {
namespace {

constexpr std::size_t kLongestLink = 4096;

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool isPlainVisible(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below.
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7f;
}

}  // namespace

bool isWebLink(const std::string& link) {
    if (link.empty() || link.size() > kLongestLink) return false;
    if (!std::all_of(link.begin(), link.end(), isPlainVisible)) return false;
    for (const std::string web : {"http://", "https://"}) {
        // A web link needs a host right after the slashes.
        if (startsWithNoCase(link, web)) return link.size() > web.size() && link[web.size()] != '/';
    }
    return false;
}

}  // namespace host
