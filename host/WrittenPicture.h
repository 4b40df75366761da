#pragma once
// The screenshot the game wrote into a host's working file, read back for saving or
// sending: the desktop's and the page's hosts both refuse a picture that is missing or cut
// short, and tell the game why.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The host methods that take the working picture.
inline constexpr const char* kSavePicture = "savePrintScreen";
inline constexpr const char* kEmailPicture = "sendEmailPrintScreen";

// The bytes of `path` when the game wrote a whole picture there; otherwise the failure is
// reported for `method` (kSavePicture or kEmailPicture) and the answer is empty. An empty
// path means the game has not asked for a working file yet.
std::optional<std::vector<std::uint8_t>> readWrittenPicture(const std::string& path, const char* method);

}  // namespace host
