#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    Renderer* renderer = NodeServices::get().getRenderer();
    if (!renderer) return nullptr;
    auto reportOnce = [&](const std::string& line) {
        if (reportedMissing_.insert(name).second) logLine(line);
    };
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        reportOnce("missing picture: " + name);
        return nullptr;
    }
    std::string error;
    std::optional<Image> image = Image::decodeFile(path, &error);
    if (!image) {
        reportOnce("cannot read picture " + name + ": " + error);
        return nullptr;
    }
    RefPtr<Texture> texture = renderer->createTexture(*image);
    if (texture) textures_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::reset() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
