/*
 * Stands in for the shell by logging calls instead of making them. findStaticMethod returns a
 * closure that appends to calls_ and, for "getSDPictures", answers with nextPicturePath(); other
 * methods answer "". The closure points back at the host, which must outlive it.
 */
#include "host/recording/RecordingHost.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace host {

RecordingHost::RecordingHost() = default;

RecordingHost::~RecordingHost() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<HostMethod> RecordingHost::findStaticMethod(const std::string& name, const std::string& descriptor) {
    // Checked at lookup, so a method handed out earlier keeps working after offerOnly(). An unset
    // offered_ allows all names, an empty set none.
    if (offered_ && !offered_->contains(name)) return std::nullopt;
    return HostMethod([this, name, descriptor](const HostArgs& args) {
        calls_.push_back(Call{name, descriptor, args});
        return name == "getSDPictures" ? nextPicturePath() : std::string();
    });
}

void RecordingHost::offerOnly(std::set<std::string> methods) { offered_ = std::move(methods); }

void RecordingHost::offerAll() { offered_.reset(); }

int RecordingHost::count(const std::string& method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

std::string RecordingHost::nextPicturePath() {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    if (folder_.empty()) {
        // mkdtemp gives a folder no other run can share; only that folder is ever removed.
        std::string pattern = (temp / "cone-kitchen-XXXXXX").string();
        // mkdtemp rewrites the X's inside `pattern`. If it fails, folder_ stays empty and the
        // process id in the file name keeps runs apart.
        if (char* made = mkdtemp(pattern.data())) folder_ = made;
    }
    std::string name = "picture-" + std::to_string(picturePaths_.size() + 1) + ".png";
    std::filesystem::path path = folder_.empty() ? temp / ("cone-kitchen-" + std::to_string(getpid()) + "-" + name) : folder_ / name;
    picturePaths_.push_back(path.string());
    return picturePaths_.back();
}

}  // namespace host
