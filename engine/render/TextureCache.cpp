#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never destroyed, as the director: a session that ends in an exit handler (a static
    // that holds it) still releases its textures through the cache.
    static TextureCache* instance = new TextureCache();
    return instance;
}

namespace {
// Above this many times the design size, 1x pictures look soft.
constexpr float kDenseWindowRatio = 1.25f;
// The pictures read ahead that a build may take hold at most this many screens of pixels at
// the scale they are read at: a few choices' worth, far less than every possible choice's
// (the dress-up's hold some fourteen screens).
constexpr float kMaybeScreens = 2.0f;
}  // namespace

// The smaller ratio decides: with a 1024 x 680 design, a 2048 x 800 window gives 2.0 and about
// 1.18, so it stays at 1. A ratio of exactly 1.25 also stays at 1.
float TextureCache::densityForWindow(Size window, Size design) {
    if (design.width <= 0 || design.height <= 0) return 1.0f;
    const float ratio = std::min(window.width / design.width, window.height / design.height);
    return ratio > kDenseWindowRatio ? 2.0f : 1.0f;
}

float TextureCache::getPictureDensity() const { return densityForWindow(NodeServices::get().getWinSize(), designSize_); }

float TextureCache::pixelsPerPointFor(Size window, Size design, bool scalesOnCpu) {
    const float density = densityForWindow(window, design);
    if (!scalesOnCpu || design.width <= 0 || design.height <= 0) return density;
    // Below the design size the stretches are small and cheap; a picture shrunk below its
    // own size would only lose detail.
    return std::max(1.0f, std::min(window.width / design.width, window.height / design.height));
}

std::string TextureCache::nameAtDensity(const std::string& name, float density) {
    if (density == 1.0f) return name;
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    const std::string suffix = density == 2.0f ? "@2x" : "@" + std::to_string(static_cast<int>(density)) + "x";
    // A dot before the last slash belongs to a folder, not an extension: "a.b/pic" becomes
    // "a.b/pic@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

TextureCache::Wanted TextureCache::wantedNow() const {
    const Renderer* renderer = NodeServices::get().getRenderer();
    const Size window = NodeServices::get().getWinSize();
    return {densityForWindow(window, designSize_),
            pixelsPerPointFor(window, designSize_, renderer && renderer->scalesOnCpu())};
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    Renderer* renderer = NodeServices::get().getRenderer();
    const auto [density, scale] = wantedNow();
    // A texture loaded for another window size is read again at this one's density.
    if (auto it = textures_.find(name); it != textures_.end()) {
        if (it->second.isFor({density, scale})) return it->second.texture;
        textures_.erase(it);
    }
    if (!renderer) return nullptr;
    auto reportOnce = [&](const std::string& line) {
        if (reportedMissing_.insert(name).second) logLine(line);
    };
    std::optional<PicturePreloader::Job> job = jobFor(name, density, scale);
    if (!job) {
        reportOnce("missing picture: " + name);
        return nullptr;
    }
    std::optional<PictureRead> read = preloader_.take(*job);
    if (read)
        takenNow_.insert(name);
    else
        read = readPicture(job->path, job->density, job->scale);
    if (!read->image) {
        reportOnce("cannot read picture " + name + ": " + read->error);
        return nullptr;
    }
    return makeTexture(*job, *read, density);
}

RefPtr<Texture> TextureCache::makeTexture(const PicturePreloader::Job& job, const PictureRead& read,
                                          float wantedDensity) {
    Renderer* renderer = NodeServices::get().getRenderer();
    RefPtr<Texture> texture = renderer ? renderer->createTexture(*read.image) : nullptr;
    if (!texture) return nullptr;
    texture->setContentScale(job.density);
    texture->setContentSize(read.points);
    texture->setReread([path = job.path, density = job.density, scale = job.scale] {
        return readPicture(path, density, scale).image;
    });
    textures_.insert_or_assign(job.name, Entry{texture, wantedDensity, job.scale});
    return texture;
}

std::size_t TextureCache::makeReadTextures(std::size_t bytes) {
    if (!NodeServices::get().getRenderer()) return 0;
    const Wanted wanted = wantedNow();
    std::size_t made = 0;
    while (made < bytes) {
        // The first whatever it holds; then only what still fits this frame's share.
        std::optional<std::pair<PicturePreloader::Job, PictureRead>> ready =
            preloader_.takeReady(made == 0 ? PicturePreloader::kNoBudget : bytes - made);
        if (!ready) break;
        const auto& [job, read] = *ready;
        // Read for another window (the batch is older than a resize), or unreadable: the
        // build reads it itself and says why.
        if (!read.image || job.scale != wanted.scale) continue;
        if (auto it = textures_.find(job.name); it != textures_.end() && it->second.isFor(wanted)) continue;
        if (makeTexture(job, read, wanted.density)) made += read.image->getDataSize();
    }
    return made;
}

std::optional<PicturePreloader::Job> TextureCache::jobFor(const std::string& name, float density, float scale) const {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    // The sharp picture counts only beside the 1x one it stands for: a picture of the same
    // name in another folder is another picture. Without it the 1x one is drawn a little soft.
    float loadedDensity = 1.0f;
    if (density != 1.0f) {
        if (std::string dense = files->fullPathForFilename(nameAtDensity(path, density)); !dense.empty()) {
            path = std::move(dense);
            loadedDensity = density;
        }
    }
    return PicturePreloader::Job{name, std::move(path), loadedDensity, scale};
}

void TextureCache::preload(const std::vector<std::string>& names, const std::vector<std::string>& maybe) {
    const Wanted wanted = wantedNow();
    endBatch();
    batch_ = names;
    batch_.insert(batch_.end(), maybe.begin(), maybe.end());
    const auto before = takenBefore_.find(batch_);
    std::vector<PicturePreloader::Job> jobs;
    std::set<std::string> seen;
    for (const std::vector<std::string>* list : {&names, &maybe}) {
        const auto first = jobs.size();
        for (const std::string& name : *list) {
            if (name.empty() || !seen.insert(name).second) continue;
            if (auto it = textures_.find(name); it != textures_.end() && it->second.isFor(wanted))
                continue;  // loaded already
            if (auto job = jobFor(name, wanted.density, wanted.scale)) {
                job->maybe = list == &maybe;
                jobs.push_back(std::move(*job));
            }
        }
        if (list == &maybe && before != takenBefore_.end())
            std::stable_partition(jobs.begin() + static_cast<std::ptrdiff_t>(first), jobs.end(),
                                  [&](const PicturePreloader::Job& job) { return before->second.count(job.name) != 0; });
    }
    const double screenBytes = 4.0 * designSize_.width * designSize_.height * wanted.scale * wanted.scale;
    preloader_.start(std::move(jobs), static_cast<std::size_t>(kMaybeScreens * screenBytes));
}

void TextureCache::cancelPreload() {
    preloader_.cancel();
    endBatch();
}

void TextureCache::endBatch() {
    if (!batch_.empty() && !takenNow_.empty()) takenBefore_[batch_] = takenNow_;
    batch_.clear();
    takenNow_.clear();
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

std::string TextureCache::nameOf(const Texture* texture) const {
    for (const auto& [name, entry] : textures_)
        if (entry.texture.get() == texture) return name;
    return {};
}

std::vector<std::string> TextureCache::getNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : textures_) names.push_back(name);
    return names;
}

std::size_t TextureCache::getPixelBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : textures_)
        bytes += entry.texture->heldBytes();
    return bytes;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second.texture->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::reset() {
    preloader_.cancel();
    batch_.clear();
    takenNow_.clear();
    takenBefore_.clear();
    textures_.clear();
    designSize_ = Size{1024, 680};
    reportedMissing_.clear();
}

}  // namespace engine
