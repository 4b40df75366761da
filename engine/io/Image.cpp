/*
 * Decodes, shrinks, encodes and writes pictures, leaving the PNG and JPEG coding itself to an
 * installed codec. Decoding goes from cheap checks to costly ones: byte count, header, claimed
 * pixels, then a walk over the chunks or scans, and only then the codec, whose result is held
 * against the header. The walks rely on readHeader having matched the signature, so they must come
 * after it. Limits and codec are shared by the whole process and used without a lock, so set them
 * before other threads decode.
 */
#include "engine/io/Image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/FileUtils.h"
#include "engine/io/ImageCodec.h"

namespace engine {
namespace {

// What the header claims, before anything is decoded. The sides are unsigned, so a PNG side with
// its top bit set stays a huge number instead of turning negative.
struct PictureHeader {
    ImageFormat format = ImageFormat::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Made on first use, so a codec can be installed even from another file's static initialiser.
ImageCodec& installedCodec() {
    static ImageCodec codec;
    return codec;
}

// Returns false in every case, so a bool check can report and leave in one statement; error may be
// null.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened before the shift: as a plain int, a first byte of 0x80 or more would
    // run into the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The first chunk of every PNG is IHDR: width and height are its first two fields.
bool readPngHeader(const std::uint8_t* data, std::size_t size, PictureHeader& out, std::string* error) {
    // 24 bytes are the signature (8), the chunk's length and type (4 each), and the width and
    // height (4 each).
    if (size < 24) return fail(error, "truncated PNG header");
    if (!std::equal(data + 12, data + 16, "IHDR")) return fail(error, "PNG without an IHDR chunk first");
    out = {ImageFormat::Png, bigEndian32(data + 16), bigEndian32(data + 20)};
    return true;
}

// libpng takes each chunk's length on trust and goes on reading (and checksumming) that
// far even after the data has run out, so a few hundred bytes that claim a 2 GB chunk keep
// it busy for seconds. In a whole picture every chunk lies inside the data, up to IEND.
bool checkPngChunks(const std::uint8_t* data, std::size_t size, std::string* error) {
    std::size_t pos = 8;  // past the signature
    // Needs at least 8 bytes, which the header check has ensured. Since pos never passes size, the
    // subtraction cannot wrap.
    while (size - pos >= 12) {  // length, type, CRC
        const std::uint32_t length = bigEndian32(data + pos);
        // Compared by subtraction, because adding a length near 4 GB to pos could overflow a
        // 32-bit size_t.
        if (length > size - pos - 12) return fail(error, "PNG chunk runs past the end of the data");
        if (std::equal(data + pos + 4, data + pos + 8, "IEND")) return true;
        // The length counts only the chunk's data: an IHDR of 13 bytes moves pos from 8 to 33.
        // Checksums are left to the decoder.
        pos += 12 + std::size_t{length};
    }
    return fail(error, "truncated PNG: no IEND chunk");
}

// SOF0..SOF15 carry the frame size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning) share the range but are not frame headers.
bool isFrameMarker(std::uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// Markers with no length field after them. The end marker 0xd9 has none either, but is left out
// because both walks handle it themselves.
bool isStandaloneMarker(std::uint8_t m) { return m == 0x01 || m == 0xd8 || (m >= 0xd0 && m <= 0xd7); }

// Steps from segment to segment by their lengths until a frame header gives the size, so a
// thumbnail's frame header inside a metadata segment is jumped over.
bool readJpegHeader(const std::uint8_t* data, std::size_t size, PictureHeader& out, std::string* error) {
    std::size_t pos = 2;  // past SOI
    while (true) {
        if (pos >= size || data[pos] != 0xff) return fail(error, "truncated or malformed JPEG header");
        while (pos < size && data[pos] == 0xff) ++pos;  // fill bytes
        if (pos >= size) return fail(error, "truncated JPEG header");
        const std::uint8_t marker = data[pos++];
        if (isStandaloneMarker(marker)) continue;
        // Once the picture ends or its coded data starts, no size can come before the pixels any
        // more.
        if (marker == 0xd9 || marker == 0xda) return fail(error, "JPEG without a frame header");
        if (pos + 2 > size) return fail(error, "truncated JPEG header");
        const std::uint32_t length = bigEndian16(data + pos);
        // The length includes its own two bytes; with 0 the walk would not even get past the
        // length field.
        if (length < 2) return fail(error, "malformed JPEG segment length");
        if (isFrameMarker(marker)) {
            // 8 is the length (2), precision (1), height (2), width (2) and component count (1).
            // Reading up to the width takes the first 7.
            if (length < 8 || pos + 7 > size) return fail(error, "truncated JPEG frame header");
            // JPEG stores the height before the width, hence offset 5 for the width and 3 for the
            // height.
            out = {ImageFormat::Jpeg, bigEndian16(data + pos + 5), bigEndian16(data + pos + 3)};
            return true;
        }
        // Here pos stands on the length field, so this lands on the next marker; a length past the
        // end is caught at the top of the loop.
        pos += length;
    }
}

// libjpeg makes a pass over the whole picture for every scan, even one that repeats an
// earlier scan and carries almost no data: 35 KB of such scans keep it busy for seconds,
// and the byte limit would allow hours. Encoders write about ten.
constexpr int kMaxJpegScans = 100;

// Only counts scans: data that ends early or stops looking like markers ends the walk and passes,
// and is left for the decoder to judge.
bool checkJpegScans(const std::uint8_t* data, std::size_t size, std::string* error) {
    int scans = 0;
    std::size_t pos = 2;  // past SOI
    while (pos + 4 <= size && data[pos] == 0xff) {
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xd9) break;
        if (marker == 0xff || isStandaloneMarker(marker)) {
            // After a fill byte it moves by one only, as the next 0xff may be the one that starts
            // the marker.
            pos += marker == 0xff ? 1 : 2;  // fill byte
            continue;
        }
        pos += 2 + bigEndian16(data + pos + 2);
        if (marker != 0xda) continue;
        // The 100th scan still passes and the 101st fails.
        if (++scans > kMaxJpegScans)
            return fail(error, "JPEG with more than " + std::to_string(kMaxJpegScans) + " scans");
        // The scan's coded data: inside it a 0xff is followed by a stuffed 0 or a restart marker.
        auto endsScan = [&](std::size_t i) {
            // Looks at the byte after i, so the loop below must stop while pos + 1 is still inside
            // the data.
            return data[i] == 0xff && data[i + 1] != 0 && !(data[i + 1] >= 0xd0 && data[i + 1] <= 0xd7);
        };
        while (pos + 1 < size && !endsScan(pos)) ++pos;
    }
    return true;
}

// The leading bytes decide the format, whatever the file is called. For JPEG, the third byte is
// the 0xff that opens the next marker.
bool readHeader(const std::uint8_t* data, std::size_t size, PictureHeader& out, std::string* error) {
    if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return readPngHeader(data, size, out, error);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return readJpegHeader(data, size, out, error);
    return fail(error, "not a PNG or JPEG picture");
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Taken as unsigned char because tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

void setImageCodec(const ImageCodec& codec) { installedCodec() = codec; }
const ImageCodec& getImageCodec() { return installedCodec(); }

// Hands out the shared value itself: a change applies to each later decode that brings no limits
// of its own, and to decodeFile's size check.
Image::Limits& Image::limits() {
    static Limits value;
    return value;
}

// The buffer is sized from the clamped members, so the class must declare width_ and height_
// before pixels_. The zero fill makes a new picture fully transparent.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {
    // A picture with one empty side has none at all: 5x0 becomes 0x0.
    if (pixels_.empty()) width_ = height_ = 0;
}

// Alpha is the fourth byte of each pixel. Stops at the first pixel that is not fully opaque; an
// empty picture has no alpha.
bool Image::hasAlpha() const {
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) return true;
    return false;
}

std::optional<Image> Image::decodeMemory(const std::uint8_t* data, std::size_t size, std::string* error) {
    return decodeMemory(data, size, limits(), error);
}

std::optional<Image> Image::decodeMemory(const std::uint8_t* data, std::size_t size, const Limits& limit,
                                         std::string* error) {
    if (data == nullptr || size == 0) {
        fail(error, "empty picture data");
        return std::nullopt;
    }
    if (size > limit.maxBytes) {
        fail(error, "picture data of " + std::to_string(size) + " bytes is over the limit of " +
                        std::to_string(limit.maxBytes) + " bytes");
        return std::nullopt;
    }
    PictureHeader header;
    if (!readHeader(data, size, header, error)) return std::nullopt;
    const std::string dims = std::to_string(header.width) + "x" + std::to_string(header.height);
    if (header.width == 0 || header.height == 0) {
        fail(error, "picture claims an empty size of " + dims);
        return std::nullopt;
    }
    // Multiplied in 64 bits: 65536x65536 would wrap to 0 in 32 bits and slip under the limit.
    if (std::uint64_t{header.width} * header.height > limit.maxPixels) {
        fail(error, "picture of " + dims + " pixels is over the limit of " + std::to_string(limit.maxPixels) +
                        " pixels");
        return std::nullopt;
    }
    if (header.format == ImageFormat::Png && !checkPngChunks(data, size, error)) return std::nullopt;
    if (header.format == ImageFormat::Jpeg && !checkJpegScans(data, size, error)) return std::nullopt;
    const ImageCodec& codec = getImageCodec();
    // Asked only after the checks, so a broken picture reports its own fault even with no decoder
    // installed.
    if (codec.decode == nullptr) {
        fail(error, "no picture decoder is installed");
        return std::nullopt;
    }
    Image image;
    if (!codec.decode(data, size, header.format, image, error)) return std::nullopt;
    // The limit was checked on the header's claim; the pixels must match that claim.
    if (image.getWidth() != static_cast<int>(header.width) || image.getHeight() != static_cast<int>(header.height)) {
        fail(error, "decoded picture size differs from its header (" + dims + ")");
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::decodeFile(const std::string& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        fail(error, "cannot open " + path + ": " + ec.message());
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limits().maxBytes) {
        fail(error, "picture file of " + std::to_string(size) + " bytes is over the limit of " +
                        std::to_string(limits().maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank since its size was taken fails here. An empty one passes, as zero bytes
    // are read, and decodeMemory refuses it.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        fail(error, "cannot read " + path);
        return std::nullopt;
    }
    return decodeMemory(bytes.data(), bytes.size(), error);
}

// Shrinks by a whole factor, averaging square blocks of pixels, so the longer side may end up well
// below maxSide. It never enlarges, and a maxSide of 0 or less returns a plain copy.
Image Image::scaledToFit(int maxSide) const {
    const int longer = std::max(width_, height_);
    if (maxSide <= 0 || longer <= maxSide) return *this;
    // Rounded up: 1000x601 with maxSide 300 gives factor 4 and a result of 250x151.
    const int factor = (longer + maxSide - 1) / maxSide;
    Image out((width_ + factor - 1) / factor, (height_ + factor - 1) / factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            std::uint64_t count = 0;
            // Blocks at the right and bottom edges are cut off at the picture: in that 601-high
            // picture the last row averages one source row. As the sides were rounded up, count is
            // at least 1.
            for (int sy = y * factor; sy < std::min(height_, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(width_, (x + 1) * factor); ++sx) {
                    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(sy) * width_ + sx) * 4];
                    // Colours are weighted by alpha, so that transparent pixels don't tint their
                    // neighbours: an opaque 200 and a fully transparent 0 average to 200, not 100,
                    // with alpha 128.
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{p[c]} * p[3];
                    sum[3] += p[3];
                    ++count;
                }
            }
            std::uint8_t* q = &out.pixels_[(static_cast<std::size_t>(y) * out.width_ + x) * 4];
            // Adding half the divisor rounds to nearest. A fully transparent block has no weight
            // to divide by and becomes 0.
            for (int c = 0; c < 3; ++c) q[c] = sum[3] ? static_cast<std::uint8_t>((sum[c] + sum[3] / 2) / sum[3]) : 0;
            q[3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
    }
    return out;
}

// Tells a complete picture from a cut one without decoding, so it needs no codec and applies no
// limits.
bool Image::isWhole(const std::uint8_t* data, std::size_t size, std::string* error) {
    if (data == nullptr || size == 0) return fail(error, "empty picture data");
    PictureHeader header;
    if (!readHeader(data, size, header, error)) return false;
    if (header.format == ImageFormat::Png) return checkPngChunks(data, size, error);
    // Only the last two bytes are looked at, so a JPEG with anything after its end marker counts
    // as truncated, while a PNG may carry bytes after IEND.
    if (size < 4 || data[size - 2] != 0xff || data[size - 1] != 0xd9) return fail(error, "truncated JPEG: no end marker");
    return true;
}

std::optional<std::vector<std::uint8_t>> Image::encode(bool jpeg, std::string* error) const {
    if (empty()) {
        fail(error, "the picture is empty");
        return std::nullopt;
    }
    const ImageCodec& codec = getImageCodec();
    if (codec.encode == nullptr) {
        fail(error, "no picture encoder is installed");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!codec.encode(*this, jpeg ? ImageFormat::Jpeg : ImageFormat::Png, bytes, error)) return std::nullopt;
    return bytes;
}

bool Image::writeFile(const std::string& path, std::string* error, int* errorCode) const {
    // Stays 0 for a wrong extension or a failed encode; only a failed write sets it, to errno's
    // number.
    if (errorCode) *errorCode = 0;
    const std::string ext = lowerExtension(path);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
        return fail(error, "cannot write " + path + ": only .png, .jpg and .jpeg are written");
    std::string why;
    // Encoded whole in memory before the file is opened, so a failed encode leaves a file already
    // at that path untouched.
    const std::optional<std::vector<std::uint8_t>> bytes = encode(ext != ".png", &why);
    if (!bytes) return fail(error, "cannot write " + path + ": " + why);
    if (const std::optional<WriteFailure> failure = writeWholeFile(path, bytes->data(), bytes->size())) {
        if (errorCode) *errorCode = failure->code;
        return fail(error, failure->text);
    }
    return true;
}

}  // namespace engine
