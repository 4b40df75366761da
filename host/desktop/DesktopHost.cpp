/*
 * Fills a method table in its constructor and answers the game's lookups from it. The screenshot
 * path runs in order: getSDPictures makes an empty working file and returns its path, the game
 * writes into it, then saving or mailing reads it back and checks it. lastPicture_ and
 * lastPictureMailed_ carry that file between the calls and decide whether it is deleted. Links and
 * shipped pages both go through openLink, and helper programs report their exit status through
 * callbacks.
 */
#include "host/desktop/DesktopHost.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <variant>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/WrittenPicture.h"
#include "host/desktop/Gallery.h"
#include "host/desktop/LinkPolicy.h"
#include "host/desktop/UserFolders.h"

namespace host {
namespace {

constexpr const char* kSave = kSavePicture;
constexpr const char* kEmail = kEmailPicture;
constexpr const char* kWorkingPrefix = "screenshot-";

// What a parent reads in the dialog when a picture could not be saved.
std::string notSaved(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "The photo was not saved: the disk is full.";
        case EACCES:
        case EPERM:
        case EROFS: return "The photo was not saved: the Pictures folder cannot be written.";
        // Both codes can mean that something other than a folder already has a name on the path.
        case ENOTDIR:
        case EEXIST: return "The photo was not saved: the Pictures folder cannot be made.";
        default: return "The photo was not saved.";
    }
}

bool isWorkingPicture(const std::filesystem::path& file) {
    // Both the prefix and the extension must match, so the clean-up leaves other files in the
    // cache folder alone.
    return file.filename().string().rfind(kWorkingPrefix, 0) == 0 && file.extension() == ".png";
}

}  // namespace

DesktopHost::DesktopHost(std::filesystem::path assetRoot, Launcher launcher, Clock clock)
    : assetRoot_(std::move(assetRoot)), launcher_(std::move(launcher)), clock_(std::move(clock)) {
    // The stored functions point back to this object, so a method obtained from a lookup must not
    // be called after the host is destroyed.
    methods_.offer("getSDPictures", kToString, [this](const HostArgs&) { return nextWorkingPicture(); });
    methods_.offerVoid(kSave, [this] { saveToGallery(); });
    methods_.offerVoid(kEmail, [this] { sendByEmail(); });
    methods_.offerWithLink("onApp", [this](const std::string& link) { openLink("onApp", link); });
    methods_.offerVoid("onYinSiZhengCe", [this] { openPage("onYinSiZhengCe", "privacy.html"); });
    methods_.offerVoid("onExit", [] { engine::Director::getInstance()->end(); });
    // The "common" buttons of the title and the HUD open the parents' page on the desktop.
    methods_.offerVoid("showCommon", [this] { openPage("showCommon", "parents.html"); });
    methods_.offerVoid("onCommon", [this] { openPage("onCommon", "parents.html"); });
    // The desktop game carries no advertising.
    for (const char* quiet : {"showBanner", "hideBanner", "showInterstitial"}) {
        // The lambda keeps its own copy of the name, as it runs long after the loop has ended.
        const std::string name = quiet;
        methods_.offerVoid(name, [name] { engine::logDebug("host: " + name + " (nothing to show on the desktop)"); });
    }
    removeOldWorkingPictures();
}

DesktopHost::~DesktopHost() { dropWorkingPicture(); }

std::optional<HostMethod> DesktopHost::findStaticMethod(const std::string& name, const std::string& descriptor) {
    return methods_.find(name, descriptor);
}

void DesktopHost::dropWorkingPicture() {
    // A mailed file stays on disk and only its path is forgotten; the age check at a later start
    // removes it.
    if (!lastPicture_.empty() && !lastPictureMailed_) {
        std::error_code ignored;
        std::filesystem::remove(lastPicture_, ignored);
    }
    lastPicture_.clear();
    lastPictureMailed_ = false;
}

void DesktopHost::removeOldWorkingPictures() const {
    const std::filesystem::path folder = cacheFolder();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return;
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto lifetime = std::chrono::seconds(kMailedPictureLifetime);
    // The error-code forms do not report failures by throwing, so an unreadable folder just ends
    // the clean-up and the host still starts.
    for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error)) {
        std::error_code ignored;
        if (!isWorkingPicture(it->path()) || !it->is_regular_file(ignored)) continue;
        const auto written = it->last_write_time(ignored);
        // A file written 25 hours ago goes, one written 23 hours ago stays. When the time cannot
        // be read, the file is kept.
        if (!ignored && now - written > lifetime) std::filesystem::remove(it->path(), ignored);
    }
}

std::string DesktopHost::nextWorkingPicture() {
    // Dropping the old picture comes before the steps that can fail. After a failure lastPicture_
    // is empty, so a later save reports that there is no picture instead of saving the previous
    // one.
    dropWorkingPicture();
    const std::filesystem::path folder = cacheFolder();
    if (folder.empty()) {
        engine::logLine("cone-kitchen: no home folder is known, so there is nowhere to keep a picture");
        return {};
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::logLine("cone-kitchen: cannot make the folder " + folder.string() + ": " + error.message());
        return {};
    }
    // Made here, exclusively and private to the user: the game then writes into a file
    // that is its own, never through a name someone else could have put there first.
    std::string pattern = (folder / (std::string(kWorkingPrefix) + "XXXXXX.png")).string();
    // The 4 is the length of ".png", which follows the X's. mkstemps overwrites the X's in place,
    // so pattern then holds the real file name.
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) {
        engine::logLine("cone-kitchen: cannot make a picture file in " + folder.string() + ": " +
                        std::generic_category().message(errno));
        return {};
    }
    // Only the name is needed from here on, since the game opens the file by its path.
    close(fd);
    lastPicture_ = pattern;
    return lastPicture_.string();
}

void DesktopHost::saveToGallery() {
    const std::optional<std::vector<std::uint8_t>> picture = readWrittenPicture(lastPicture_.string(), kSave);
    if (!picture) return;
    const std::filesystem::path folder = galleryFolder();
    if (folder.empty()) {
        reportFailure(kSave, "The photo was not saved: there is no home folder.",
                      "cone-kitchen: no home folder is known, so there is no picture gallery to save into");
        return;
    }
    // The bytes already checked are what is saved, so the working file is not read a second time.
    const auto saved = saveIntoGallery(*picture, lastPicture_.extension().string(), folder, clock_());
    if (const auto* file = std::get_if<std::filesystem::path>(&saved)) {
        engine::logDebug("host: picture saved as " + file->string());
        return;
    }
    const GalleryFailure& failure = std::get<GalleryFailure>(saved);
    reportFailure(kSave, notSaved(failure.code), "cone-kitchen: could not save the picture into " + folder.string() + ": " + failure.text);
}

void DesktopHost::sendByEmail() {
    // The bytes are only checked here; the mail program is given the path and reads the file
    // itself.
    if (!readWrittenPicture(lastPicture_.string(), kEmail)) return;
    // The callback owns a copy of the path, because by the time xdg-email ends the next capture
    // may have changed lastPicture_ or the host may be gone.
    const std::string attached = lastPicture_.string();
    const bool started = launcher_({"xdg-email", "--attach", attached}, [attached](int status) {
        if (status == 0) return;
        reportFailure(kEmail, "The e-mail program did not open.",
                      "cone-kitchen: xdg-email ended with status " + std::to_string(status) + " sending " + attached +
                          " (is an e-mail program set up?)");
    });
    if (!started) {
        reportFailure(kEmail, "No e-mail program could be started.",
                      "cone-kitchen: could not start xdg-email to send the picture (is xdg-utils installed?)");
        return;
    }
    // Set only once the program has started, so after a failed start the file is still deleted
    // with the next capture. A later bad exit status does not clear it.
    lastPictureMailed_ = true;
}

void DesktopHost::openLink(const std::string& method, const std::string& link) {
    // A refused link is only logged; no failure is queued for the game to show.
    if (!isOpenableLink(link)) {
        engine::logLine("cone-kitchen: not opening '" + printableLink(link) + "': only http, https and file links are opened");
        return;
    }
    const std::string shown = printableLink(link);
    const bool started = launcher_({"xdg-open", link}, [method, shown](int status) {
        if (status == 0) return;
        reportFailure(method, "The web browser did not open the page.",
                      "cone-kitchen: xdg-open ended with status " + std::to_string(status) + " opening " + shown);
    });
    if (!started)
        reportFailure(method, "No web browser could be started.",
                      "cone-kitchen: could not start xdg-open to open " + shown + " (is xdg-utils installed?)");
}

void DesktopHost::openPage(const std::string& method, const std::string& name) {
    std::error_code error;
    // The path is made absolute because a file link has to name the page without relying on the
    // working directory.
    const std::filesystem::path page = std::filesystem::absolute(assetRoot_ / "pages" / name, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(page, error)) {
        engine::logLine("cone-kitchen: the page is missing: " + page.string());
        return;
    }
    // Going through openLink puts the page under the same link check and failure reports as any
    // other link.
    openLink(method, fileLinkFor(page));
}

}  // namespace host
