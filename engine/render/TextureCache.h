#pragma once
// Pictures loaded once by name and shared. The director's purge releases the ones that
// nothing but the cache still holds (the platform registers removeUnusedTextures with it).
//
// Large windows get sharp pictures: when the window is more than 1.25 times the design size
// (the smaller of its two ratios to it), "NAME.png" is read from "NAME@2x.png" instead, with
// a density of 2 pixels per point, so it keeps its size in points. The 2x file must sit
// beside the 1x one; a picture without one falls back to the 1x one.
//
// On a renderer that scales on the CPU (SDL's software renderer) a scaled copy is pixel work
// every frame, so each picture is resampled once, as it loads, to the scale the window's
// fitting gives the layouts (the smaller of the window's two ratios to the design size, for
// windows at least that large): a sprite drawn at its layout's scale is then a 1:1 copy. It
// keeps its size in points. A GPU renderer keeps the pictures as read.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/PicturePreloader.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // Finds `name` through the search paths and makes a texture with the renderer that
    // draws the scene; null when missing (one log line naming it, once) or when no renderer is set.
    RefPtr<Texture> addImage(const std::string& name);

    // The size the layouts are drawn for, in points (1024 x 680 unless told).
    void setDesignSize(Size design) { designSize_ = design; }
    Size getDesignSize() const { return designSize_; }
    // The density of the pictures a window of `window` points gets: 2 when the smaller of
    // its width and height ratios to `design` is above 1.25, else 1.
    static float densityForWindow(Size window, Size design);
    // The density addImage loads at now: from the director's window and the design size.
    float getPictureDensity() const;
    // The pixels per point pictures are given for `renderer` at `window`: the fitting scale
    // (at least 1) on a renderer that scales on the CPU, otherwise the density read.
    static float pixelsPerPointFor(Size window, Size design, bool scalesOnCpu);
    // "dir/NAME.png" -> "dir/NAME@2x.png" (density 2); the name itself at density 1.
    static std::string nameAtDensity(const std::string& name, float density);
    // Starts reading these pictures on worker threads (the next screen's, while the loading
    // picture shows): `names` the build takes, then within a budget `maybe` those it may take;
    // addImage then takes them as read instead of reading them itself. Replaces any earlier
    // batch. What is drawn does not change: the same reading, elsewhere. Of `maybe`, those the
    // last build after the same lists took come first: the build most likely wants them again.
    void preload(const std::vector<std::string>& names, const std::vector<std::string>& maybe = {});
    // Makes textures of the pictures read ahead that the build takes for certain, as far as
    // they are ready, within `bytes` of pixels (one picture at least): called each frame while the
    // loading picture shows, so the build finds them made. The same pixels as the build's own.
    // Gives the bytes made.
    std::size_t makeReadTextures(std::size_t bytes);
    // Stops the workers after their current picture and drops what was read and not taken.
    void cancelPreload();
    std::size_t getPreloadPending() const { return preloader_.pending(); }
    // The pixel bytes read ahead and not taken yet.
    std::size_t getPreloadHeldBytes() const { return preloader_.heldBytes(); }
    // Waits until the workers read no more (tests).
    void settlePreload() { preloader_.settle(); }
    // Null when `name` was not loaded.
    Texture* getTextureForKey(const std::string& name) const;
    // The name `texture` was loaded by; empty for a texture the cache does not hold (profiles).
    std::string nameOf(const Texture* texture) const;
    // The names of every texture held, in order.
    std::vector<std::string> getNames() const;
    // Releases textures whose only owner is the cache.
    void removeUnusedTextures();
    void removeAllTextures();
    // No textures and no missing picture reported yet: as at start.
    void reset();
    std::size_t getTextureCount() const { return textures_.size(); }
    // The pixels the cached textures hold, 4 bytes each (what the memory figures measure).
    std::size_t getPixelBytes() const;

private:
    TextureCache() = default;
    // The density and the pixels per point pictures are wanted at now, for the director's
    // window and the renderer that draws the scene.
    struct Wanted {
        float density;
        float scale;
    };
    Wanted wantedNow() const;
    // Where `name` is read from for this density and scale; nothing when it is missing.
    std::optional<PicturePreloader::Job> jobFor(const std::string& name, float density, float scale) const;
    // The texture of a picture read for `job`, kept under its name; null when the renderer refuses.
    RefPtr<Texture> makeTexture(const PicturePreloader::Job& job, const PictureRead& read, float wantedDensity);
    struct Entry {
        RefPtr<Texture> texture;
        float density;  // the density it was wanted at (a fallback has less)
        float scale;    // the pixels per point it was wanted at
        bool isFor(Wanted wanted) const { return density == wanted.density && scale == wanted.scale; }
    };
    std::map<std::string, Entry> textures_;
    // The list being read ahead, what was taken of it so far, and what each list's last build took.
    std::vector<std::string> batch_;  // the lists, one after the other
    std::set<std::string> takenNow_;
    std::map<std::vector<std::string>, std::set<std::string>> takenBefore_;
    void endBatch();
    Size designSize_{1024, 680};
    std::set<std::string> reportedMissing_;
    // Leaves a core to the main thread; a few are plenty for one screen's pictures.
    PicturePreloader preloader_{std::clamp(PicturePreloader::usableCores() - 1, 1, 3)};
};

}  // namespace engine
