/*
 * Keeps a map of text settings, either in memory or in a JSON file. For the file, load accepts
 * only a JSON object within the size limit; anything else is renamed aside and logged, and the
 * caller gets an empty map. save writes the whole map to a temporary file in the same folder,
 * flushes it, then renames it over the old one, so a failure before the rename leaves the previous
 * settings in place. It reports failures through its result and `error`.
 */
#include "engine/io/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/net/Json.h"

namespace engine {

namespace {

std::string errnoText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Why the text is not a settings object; empty when it is one.
std::string readValues(const std::string& text, SettingsMap* values) {
    const std::optional<json::Value> document = json::parse(text);
    if (!document) return "not JSON";
    if (!document->is_object()) return "not a JSON object";
    // Nulls, arrays and nested objects are passed over without a fault.
    for (const auto& [key, value] : document->items()) {
        // A value typed by hand (true, 3) is kept as its JSON text, as it is written.
        if (value.is_string()) (*values)[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number()) (*values)[key] = value.dump();
    }
    return {};
}

// Writes all of `text` to `fd` and flushes it to the disk.
bool writeAll(int fd, const std::string& text, std::string* error) {
    // write may take only part of the text, so `done` marks where the next call resumes.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A result of zero sets no errno, so it is reported as a full disk.
        if (wrote <= 0) {
            *error = errnoText("cannot write", wrote < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The flush comes before the caller's rename, so the settings name is not moved to data that
    // has yet to reach the disk.
    if (::fsync(fd) != 0) {
        *error = errnoText("cannot flush", errno);
        return false;
    }
    return true;
}

}  // namespace

bool MemorySettingsStore::save(const SettingsMap& values, std::string*) {
    values_ = values;
    ++saves_;
    return true;
}

std::filesystem::path FileSettingsStore::defaultPath() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried next. With neither usable, the path
    // is relative to the working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0]) base = std::filesystem::path(home) / ".config";
    else base = ".config";
    return base / "cone-kitchen" / "settings.json";
}

SettingsMap FileSettingsStore::load() {
    std::error_code ec;
    // A file that does not exist yet is no fault: empty settings, nothing logged.
    if (!std::filesystem::exists(file_, ec)) return {};
    std::string fault;
    SettingsMap values;
    // The size is checked first so that an oversized file is never read into memory.
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec) {
        fault = "cannot read its size (" + ec.message() + ")";
    } else if (size > kLargestFile) {
        fault = "larger than " + std::to_string(kLargestFile / 1024) + " KiB";
    } else {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file sets the fail bit on `text`, not on `in`, so it goes to readValues as
        // empty text.
        fault = in ? readValues(text.str(), &values) : "cannot be read";
    }
    if (fault.empty()) return values;

    std::filesystem::path aside = file_;
    // Appends to the file name itself, giving "settings.json.damaged". Moving the file matters
    // because the next save would replace it.
    aside += ".damaged";
    std::filesystem::rename(file_, aside, ec);
    logLine("settings: " + file_.string() + " is damaged (" + fault + "); " +
            (ec ? "it could not be moved aside (" + ec.message() + ")" : "kept aside as " + aside.string()) +
            "; starting from the default settings");
    return {};
}

bool FileSettingsStore::save(const SettingsMap& values, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    json::Value document = json::Value::object();
    // Values are written as JSON strings, so a hand-typed 3 becomes "3" after a save; load gives
    // the same text for both.
    for (const auto& [key, value] : values) document[key] = value;
    const std::string text = document.dump(2) + "\n";

    std::error_code ec;
    const std::filesystem::path folder = file_.parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            *error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // In the same folder, so that the rename below replaces the file in one step.
    std::string temporary = (folder / (file_.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the X's in place, so `temporary` then holds the real name that the later
    // remove and rename need. It creates the file readable by its owner only, hence the fchmod.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *error = errnoText("cannot write in " + folder.string(), errno);
        return false;
    }
    ::fchmod(fd, 0644);
    const bool written = writeAll(fd, text, error);
    // close runs whether or not the write worked, but its error is reported only after a good
    // write, so the first message is not overwritten.
    if (::close(fd) != 0 && written) {
        *error = errnoText("cannot close the new file", errno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        *error = "cannot replace " + file_.string() + ": " + ec.message();
        // Must follow the message above, because remove overwrites `ec`.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
