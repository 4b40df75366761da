/*
 * Lists the pictures a screen may need, so that they can be read before it is built. Names found
 * in its layouts and those it lists itself are certain; numbered families are only maybe. One set
 * of seen names runs through all three steps, so a name appears once, in the first group that
 * claims it.
 */
#include "game/frame/TovoScreenPictures.h"

#include <set>

#include "engine/io/FileUtils.h"

namespace {

// Every quoted name ending in ".png" in a layout document: the layouts name pictures only
// by their file names, in nodes and in timeline key frames alike.
void picturesIn(const std::string& text, std::vector<std::string>& out, std::set<std::string>& seen) {
    // The closing quote is part of the search, so a name that merely contains .png is passed over.
    // In "tu.png" with its quotes, open is 0 and end is 3, which cuts out 6 characters from
    // position 1.
    const std::string suffix = ".png\"";
    for (std::size_t end = text.find(suffix); end != std::string::npos; end = text.find(suffix, end + 1)) {
        const std::size_t open = text.rfind('"', end);
        if (open == std::string::npos) continue;
        std::string name = text.substr(open + 1, end + 4 - open - 1);
        if (name.find('\\') != std::string::npos) continue;  // an escaped quote: not a plain name
        if (seen.insert(name).second) out.push_back(std::move(name));
    }
}

}  // namespace

TovoScreenPictureList tovoScreenPictureList(const TovoScreen& screen) {
    TovoScreenPictureList list;
    std::set<std::string> seen;
    std::set<std::string> layouts;
    for (const TovoLayoutNodes& nodes : screen.layoutNodes) {
        // Several entries may name the same layout; its text is read once.
        if (!layouts.insert(nodes.layout).second) continue;
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile(nodes.layout))
            picturesIn(*text, list.certain, seen);
    }
    for (const std::string& name : screen.pictures)
        if (seen.insert(name).second) list.certain.push_back(name);
    for (const TovoPictureFamily& family : screen.pictureFamilies)
        for (int n = family.first; n <= family.last; ++n) {
            // Both bounds count: 1 to 3 gives three names, and a first above last gives none.
            std::string name = family.prefix + std::to_string(n) + ".png";
            if (seen.insert(name).second) list.maybe.push_back(std::move(name));
        }
    return list;
}

std::vector<std::string> tovoScreenPictures(const TovoScreen& screen) {
    TovoScreenPictureList list = tovoScreenPictureList(screen);
    list.certain.insert(list.certain.end(), list.maybe.begin(), list.maybe.end());
    return list.certain;
}
