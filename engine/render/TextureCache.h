#pragma once
// Pictures loaded once by name and shared. The director's purge releases the ones that
// nothing but the cache still holds (the platform registers removeUnusedTextures with it).
#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // Finds `name` through the search paths and makes a texture with the renderer that
    // draws the scene; null when missing (one log line naming it, once) or when no renderer is set.
    RefPtr<Texture> addImage(const std::string& name);
    // Null when `name` was not loaded.
    Texture* getTextureForKey(const std::string& name) const;
    // Releases textures whose only owner is the cache.
    void removeUnusedTextures();
    void removeAllTextures();
    // No textures and no missing picture reported yet: as at start.
    void reset();
    std::size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
