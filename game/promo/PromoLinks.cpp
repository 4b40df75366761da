#include "game/promo/PromoLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoSDKManager.h"

namespace {

constexpr std::size_t kLongestLink = 4096;

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string printable(const std::string& link) {
    constexpr std::size_t kShown = 200;
    std::string shown;
    for (const char c : link.substr(0, kShown)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (link.size() > kShown) shown += "...";
    return shown;
}

}  // namespace

bool promoIsWebLink(const std::string& link) {
    if (link.size() > kLongestLink) return false;
    // No spaces or control characters: the host's opener gets exactly one word.
    if (!std::all_of(link.begin(), link.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u > 0x20 && u != 0x7f;
        }))
        return false;
    for (const std::string web : {"http://", "https://"})
        if (startsWithNoCase(link, web)) return link.size() > web.size() && link[web.size()] != '/';
    return false;
}

void promoOpenAppLink(const std::string& link) {
    if (!promoIsWebLink(link)) {
        engine::logLine("not opening the app link '" + printable(link) + "': only http and https links are opened");
        return;
    }
    TovoParentsGate::ask([link] { TovoSDKManager::onApp(link); });
}
