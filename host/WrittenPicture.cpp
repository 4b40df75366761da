#include "host/WrittenPicture.h"

#include <fstream>
#include <iterator>

#include "engine/io/Image.h"
#include "host/HostBridge.h"

namespace host {
namespace {

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

// The game writes the working file a frame after asking for it and calls the host only
// when that worked; a file cut short (a full disk) or never written is still refused here.
std::optional<std::vector<std::uint8_t>> readWrittenPicture(const std::string& path, const char* method) {
    const bool saving = std::string(method) == kSavePicture;
    const std::string message = saving ? "The photo was not saved." : "The photo could not be sent.";
    if (path.empty()) {
        reportFailure(method, message, "cone-kitchen: there is no picture to " + std::string(saving ? "save" : "send") + " yet");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = readFile(path);
    std::string why = "it cannot be read";
    if (bytes && engine::Image::isWhole(bytes->data(), bytes->size(), &why)) return bytes;
    reportFailure(method, message, "cone-kitchen: the picture " + path + " is not whole (" + why + ")");
    return std::nullopt;
}

}  // namespace host
