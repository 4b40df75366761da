/*
 * Answers the game's named host calls from a table that the constructor fills with a descriptor
 * and a function per name. The picture calls share lastPicture_ and depend on order: getSDPictures
 * makes an empty working file and remembers it, the game writes into it, and only then can it be
 * saved or mailed. Links and shipped pages both pass through openLink, which checks them before
 * the launcher sees them. Failures are logged and otherwise ignored, apart from the empty string
 * getSDPictures returns.
 */
#include "host/desktop/DesktopHost.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/desktop/Gallery.h"
#include "host/desktop/LinkPolicy.h"
#include "host/desktop/UserFolders.h"

namespace host {
namespace {

// JVM method descriptors: argument types in parentheses, then the return type, where V stands for
// void.
constexpr const char* kVoid = "()V";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kToString = "()Ljava/lang/String;";

}  // namespace

// The stored functions capture this, and findStaticMethod hands out copies of them, so a method
// that was looked up must not be called after the host is destroyed.
DesktopHost::DesktopHost(std::filesystem::path assetRoot, Launcher launcher, Clock clock)
    : assetRoot_(std::move(assetRoot)), launcher_(std::move(launcher)), clock_(std::move(clock)) {
    offer("getSDPictures", kToString, [this](const HostArgs&) { return nextWorkingPicture(); });
    offerVoid("savePrintScreen", [this] { saveToGallery(); });
    offerVoid("sendEmailPrintScreen", [this] { sendByEmail(); });
    offerWithLink("onApp", [this](const std::string& link) { openLink(link); });
    offerVoid("onYinSiZhengCe", [this] { openPage("privacy.html"); });
    offerVoid("onExit", [] { engine::Director::getInstance()->end(); });
    // The "common" buttons of the title and the HUD open the parents' page on the desktop.
    offerVoid("showCommon", [this] { openPage("parents.html"); });
    offerVoid("onCommon", [this] { openPage("parents.html"); });
    // The desktop game carries no advertising.
    for (const char* quiet : {"showBanner", "hideBanner", "showInterstitial"}) {
        const std::string name = quiet;
        offerVoid(name, [name] { engine::logDebug("host: " + name + " (nothing to show on the desktop)"); });
    }
}

std::optional<HostMethod> DesktopHost::findStaticMethod(const std::string& name, const std::string& descriptor) {
    const auto found = methods_.find(name);
    // The descriptor has to match exactly: asking for "onApp" with "()V" gets nothing, just like
    // an unknown name.
    if (found == methods_.end() || found->second.descriptor != descriptor) return std::nullopt;
    return found->second.method;
}

void DesktopHost::offer(const std::string& name, const std::string& descriptor, HostMethod method) {
    // Offering a name again replaces the earlier entry, so a name cannot have two descriptors.
    methods_[name] = Entry{descriptor, std::move(method)};
}

void DesktopHost::offerVoid(const std::string& name, std::function<void()> action) {
    offer(name, kVoid, [action = std::move(action)](const HostArgs&) {
        action();
        return std::string();
    });
}

void DesktopHost::offerWithLink(const std::string& name, std::function<void(const std::string&)> action) {
    offer(name, kStringToVoid, [action = std::move(action)](const HostArgs& args) {
        // A call without arguments becomes an empty link, which openLink refuses.
        action(args.empty() ? std::string() : args.front());
        return std::string();
    });
}

std::string DesktopHost::nextWorkingPicture() {
    // Forgotten first, so that after a failure below a save or e-mail finds no picture instead of
    // picking up the previous one.
    lastPicture_.clear();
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
    std::string pattern = (folder / "screenshot-XXXXXX.png").string();
    // The 4 is the length of ".png", which mkstemps leaves alone while it replaces the six X
    // characters before it. It edits pattern in place, so pattern holds the real name afterwards.
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) {
        engine::logLine("cone-kitchen: cannot make a picture file in " + folder.string() + ": " +
                        std::generic_category().message(errno));
        return {};
    }
    // Only the name is handed on. The empty file stays behind to keep that name taken.
    close(fd);
    lastPicture_ = pattern;
    return lastPicture_.string();
}

// The game writes the working file a frame after asking for it; an empty one was never written.
bool DesktopHost::hasWrittenPicture() const {
    std::error_code error;
    // The order matters: file_size reports failure as the largest possible value, which would pass
    // the test against 0, so error is looked at after it.
    return !lastPicture_.empty() && std::filesystem::is_regular_file(lastPicture_, error) &&
           std::filesystem::file_size(lastPicture_, error) > 0 && !error;
}

void DesktopHost::saveToGallery() {
    if (!hasWrittenPicture()) {
        engine::logLine("cone-kitchen: there is no picture to save yet");
        return;
    }
    const std::filesystem::path folder = galleryFolder();
    if (folder.empty()) {
        engine::logLine("cone-kitchen: no home folder is known, so there is no picture gallery to save into");
        return;
    }
    // The clock is read at the time of the save, not when the working file was made. The working
    // file is copied and not moved, so the same picture can still be mailed or saved again.
    if (const auto saved = copyIntoGallery(lastPicture_, folder, clock_())) {
        engine::logDebug("host: picture saved as " + saved->string());
    } else {
        engine::logLine("cone-kitchen: could not save the picture into " + folder.string());
    }
}

void DesktopHost::sendByEmail() {
    if (!hasWrittenPicture()) {
        engine::logLine("cone-kitchen: there is no picture to send yet");
        return;
    }
    // Each argument is its own list element, so a path with spaces stays whole. The result tells
    // only whether the program started, not whether a mail was sent.
    if (!launcher_({"xdg-email", "--attach", lastPicture_.string()}))
        engine::logLine("cone-kitchen: could not start xdg-email to send the picture (is xdg-utils installed?)");
}

void DesktopHost::openLink(const std::string& link) {
    // The refused link goes into the log through printableLink, since it may hold control
    // characters or be very long.
    if (!isOpenableLink(link)) {
        engine::logLine("cone-kitchen: not opening '" + printableLink(link) + "': only http, https and file links are opened");
        return;
    }
    launcher_({"xdg-open", link});
}

void DesktopHost::openPage(const std::string& name) {
    std::error_code error;
    // fileLinkFor needs an absolute path, and the asset root may be relative: "./assets" with
    // /game as the working directory gives /game/assets/pages/privacy.html.
    const std::filesystem::path page = std::filesystem::absolute(assetRoot_ / "pages" / name, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(page, error)) {
        engine::logLine("cone-kitchen: the page is missing: " + page.string());
        return;
    }
    // Escaping turns spaces into %20, so a page in a folder with spaces still passes the check in
    // openLink.
    openLink(fileLinkFor(page));
}

}  // namespace host
