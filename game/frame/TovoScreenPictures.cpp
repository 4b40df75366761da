#include "game/frame/TovoScreenPictures.h"

#include <set>

#include "engine/io/FileUtils.h"

namespace {

// Every quoted name ending in ".png" in a layout document: the layouts name pictures only
// by their file names, in nodes and in timeline key frames alike.
void picturesIn(const std::string& text, std::vector<std::string>& out, std::set<std::string>& seen) {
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

std::vector<std::string> tovoScreenPictures(const TovoScreen& screen) {
    std::vector<std::string> pictures;
    std::set<std::string> seen;
    std::set<std::string> layouts;
    for (const TovoLayoutNodes& nodes : screen.layoutNodes) {
        if (!layouts.insert(nodes.layout).second) continue;
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile(nodes.layout)) picturesIn(*text, pictures, seen);
    }
    for (const TovoPictureFamily& family : screen.pictureFamilies)
        for (int n = family.first; n <= family.last; ++n) {
            std::string name = family.prefix + std::to_string(n) + ".png";
            if (seen.insert(name).second) pictures.push_back(std::move(name));
        }
    for (const std::string& name : screen.pictures)
        if (seen.insert(name).second) pictures.push_back(name);
    return pictures;
}
