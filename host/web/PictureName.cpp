/*
 * Builds a picture's download name from a moment in local time, with dashes in place of the
 * clock's colons.
 */
#include "host/web/PictureName.h"

#include <array>

namespace host {

std::string downloadName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M-%S", &local);
    return std::string("Cone Kitchen ") + stamp.data() + ".png";
}

}  // namespace host
