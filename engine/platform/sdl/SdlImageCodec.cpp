/*
 * Converts between encoded PNG or JPEG bytes and RGBA images, all in memory. Decoding wraps the
 * input in an SDL stream, converts whatever layout SDL_image returns to RGBA and copies it row by
 * row. Encoding runs the other way, through a custom stream that grows a byte vector. Both fill
 * their output only on success and otherwise return false with a text in the optional error
 * string. The engine reaches them through the function pair handed to setImageCodec.
 */
#include "engine/platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"

namespace engine::sdl {
namespace {

constexpr int kJpegQuality = 90;

const char* formatName(ImageFormat format) { return format == ImageFormat::Png ? "PNG" : "JPEG"; }

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// SDL_image loads its format libraries on first use; once per process is enough.
bool ensureLoaders(std::string* error) {
    // The static is set by the first call and keeps its result, so a failed start is not tried
    // again in this process.
    static const bool ready = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        // IMG_Init returns a set of flags, so both wanted bits must be present: PNG alone is a
        // failure.
        return (IMG_Init(wanted) & wanted) == wanted;
    }();
    if (!ready) return fail(error, std::string("the PNG and JPEG loaders did not start: ") + IMG_GetError());
    return true;
}

bool decode(const std::uint8_t* data, std::size_t size, ImageFormat format, Image& out, std::string* error) {
    if (!ensureLoaders(error)) return false;
    // SDL takes the length as an int, so a larger size must be refused before the cast below.
    if (size > static_cast<std::size_t>(SDL_MAX_SINT32)) return fail(error, "picture data too large to decode");
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return fail(error, std::string("cannot read picture data: ") + SDL_GetError());
    // The 1 hands the stream over: SDL_image closes it on success and on failure, so it is not
    // closed here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, format == ImageFormat::Png ? "PNG" : "JPG");
    if (loaded == nullptr) return fail(error, std::string("cannot decode ") + formatName(format) + " picture: " + IMG_GetError());
    // RGBA32 names the byte order R, G, B, A in memory on little and big endian machines alike,
    // which is what the row copy needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return fail(error, std::string("cannot convert picture to RGBA: ") + SDL_GetError());
    Image image(rgba->w, rgba->h);
    const bool locked = SDL_LockSurface(rgba) == 0;
    if (locked && !image.empty()) {
        // A surface row may be padded, so source rows advance by pitch while the image's rows are
        // packed at 4 bytes a pixel: a width of 3 copies 12 bytes a row.
        const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.getData() + rowBytes * static_cast<std::size_t>(y), src + static_cast<std::ptrdiff_t>(rgba->pitch) * y, rowBytes);
    }
    if (locked) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!locked) return fail(error, std::string("cannot read decoded pixels: ") + SDL_GetError());
    out = std::move(image);
    return true;
}

// An SDL stream that appends to a byte vector: the encoder writes into memory, and the
// caller writes the whole file in one checked step.
Sint64 vectorSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size()); }

// The write position lives in data2 as an integer stored in a pointer. With 100 bytes held, an
// offset of -20 from the end gives 80. Positions past the end are accepted; the next write grows
// the vector up to there. The error return is SDL_SetError's -1.
Sint64 vectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto at = static_cast<Sint64>(reinterpret_cast<std::intptr_t>(rw->hidden.unknown.data2));
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : static_cast<Sint64>(bytes->size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start of the picture");
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(to));
    return to;
}

// The stream is for writing; 0 tells SDL that nothing was read.
std::size_t vectorRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

// Writes at the current position, growing the vector only when the data passes its end. With 10
// bytes held, 4 bytes at position 4 overwrite in place and move on to 8; 4 bytes at 10 grow it to
// 14.
std::size_t vectorWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto at = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(rw->hidden.unknown.data2));
    const std::size_t n = size * count;
    // The caller is C code, which an exception must not cross, so running out of memory becomes a
    // count of 0.
    try {
        if (bytes->size() < at + n) bytes->resize(at + n);
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory while encoding");
        return 0;
    }
    std::memcpy(bytes->data() + at, data, n);
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(at + n));
    return count;
}

// Frees the stream alone; the vector belongs to the caller and still holds the result.
int vectorClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The stream keeps a pointer to bytes, so the vector must outlive it and stay where it is. The
// null data2 is position 0.
SDL_RWops* vectorStream(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = vectorSize;
    rw->seek = vectorSeek;
    rw->read = vectorRead;
    rw->write = vectorWrite;
    rw->close = vectorClose;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

bool encode(const Image& image, ImageFormat format, std::vector<std::uint8_t>& out, std::string* error) {
    if (!ensureLoaders(error)) return false;
    // SDL only reads the pixels here; the surface borrows them for the length of the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.getData()), image.getWidth(),
                                                              image.getHeight(), 32, image.getWidth() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return fail(error, std::string("cannot wrap pixels for writing: ") + SDL_GetError());
    std::vector<std::uint8_t> bytes;
    SDL_RWops* rw = vectorStream(bytes);
    if (rw == nullptr) {
        SDL_FreeSurface(surface);
        return fail(error, std::string("cannot encode the picture: ") + SDL_GetError());
    }
    // The 1 makes the save call close the stream, which frees rw; bytes stays valid as a local of
    // this function.
    const int rc = format == ImageFormat::Png ? IMG_SavePNG_RW(surface, rw, 1) : IMG_SaveJPG_RW(surface, rw, 1, kJpegQuality);
    SDL_FreeSurface(surface);
    if (rc != 0 || bytes.empty())
        return fail(error, "cannot encode " + std::string(formatName(format)) + ": " + IMG_GetError());
    out = std::move(bytes);
    return true;
}

}  // namespace

void installImageCodec() { setImageCodec(ImageCodec{&decode, &encode}); }

}  // namespace engine::sdl
