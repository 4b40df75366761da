/*
 * Answers the game's host calls from a table filled in the constructor, whose entries mostly call
 * back into this object. The picture calls share one piece of state, lastPicture_: getSDPictures
 * sets it to a fresh path, the screenshot is written there, and saving or sharing then reads that
 * file. Links and the site's own pages both end in the page's new-tab function, but only links are
 * checked first.
 */
#include "host/web/WebHost.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "host/Links.h"
#include "host/WrittenPicture.h"
#include "host/web/BrowserPage.h"
#include "host/web/PictureName.h"

namespace host {
namespace {

constexpr const char* kSave = kSavePicture;
constexpr const char* kEmail = kEmailPicture;
constexpr const char* kShareTitle = "Cone Kitchen";

}  // namespace

WebHost::WebHost(std::string pagesUrl, std::string workingFolder, Clock clock)
    : pagesUrl_(std::move(pagesUrl)), workingFolder_(std::move(workingFolder)), clock_(std::move(clock)) {
    // Most of these lambdas hold `this`, so the methods must not be called after the host is gone.
    methods_.offer("getSDPictures", kToString, [this](const HostArgs&) { return nextWorkingPicture(); });
    methods_.offerVoid(kSave, [this] { savePicture(); });
    methods_.offerVoid(kEmail, [this] { sharePicture(); });
    methods_.offerWithLink("onApp", [this](const std::string& link) { openLink("onApp", link); });
    methods_.offerVoid("onYinSiZhengCe", [this] { openPage("onYinSiZhengCe", "privacy.html"); });
    methods_.offerVoid("onExit", [] { page::leave(); });
    // The "common" buttons of the title and the HUD open the parents' page, as on the desktop.
    methods_.offerVoid("showCommon", [this] { openPage("showCommon", "parents.html"); });
    methods_.offerVoid("onCommon", [this] { openPage("onCommon", "parents.html"); });
    // The web game carries no advertising, as the desktop's.
    for (const char* quiet : {"showBanner", "hideBanner", "showInterstitial"}) {
        // Each lambda keeps its own copy of the name, because it runs after the loop has ended.
        const std::string name = quiet;
        methods_.offerVoid(name, [name] { engine::logDebug("host: " + name + " (nothing to show in the browser)"); });
    }
}

WebHost::~WebHost() { dropWorkingPicture(); }

std::optional<HostMethod> WebHost::findStaticMethod(const std::string& name, const std::string& descriptor) {
    return methods_.find(name, descriptor);
}

// The page's memory holds one working picture at a time.
void WebHost::dropWorkingPicture() {
    if (lastPicture_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(lastPicture_, ignored);
    lastPicture_.clear();
}

std::string WebHost::nextWorkingPicture() {
    // Dropping the old picture first also empties lastPicture_, so a failure to make the folder
    // leaves no stale path behind.
    dropWorkingPicture();
    std::error_code error;
    std::filesystem::create_directories(workingFolder_, error);
    if (error) {
        engine::logLine("cone-kitchen: cannot make the folder " + workingFolder_ + ": " + error.message());
        return {};
    }
    // Only the path is made here, not the file; the counter is raised first, so numbering starts
    // at screenshot-1.png.
    lastPicture_ = workingFolder_ + "/screenshot-" + std::to_string(++pictures_) + ".png";
    return lastPicture_;
}

// The working file stays after a save, so the same picture can still be shared.
void WebHost::savePicture() {
    const auto picture = readWrittenPicture(lastPicture_, kSave);
    if (!picture) return;
    const std::string name = downloadName(clock_());
    if (!page::download(name, "image/png", picture->data(), picture->size())) {
        reportFailure(kSave, "The photo was not saved.", "cone-kitchen: the page cannot start a download");
        return;
    }
    engine::logDebug("host: picture handed to the browser as " + name);
}

void WebHost::sharePicture() {
    const auto picture = readWrittenPicture(lastPicture_, kEmail);
    if (!picture) return;
    // True means only that the browser took the work on; a share that fails later falls back to a
    // download inside the page.
    if (!page::shareOrDownload(downloadName(clock_()), kShareTitle, picture->data(), picture->size()))
        reportFailure(kEmail, "The photo could not be sent.", "cone-kitchen: the page can neither share nor download");
}

void WebHost::openLink(const std::string& method, const std::string& link) {
    if (!isWebLink(link)) {
        engine::logLine("cone-kitchen: not opening '" + printableLink(link) + "' from " + method + ": only http and https links are opened");
        return;
    }
    page::openInNewTab(link);
}

void WebHost::openPage(const std::string& method, const std::string& name) {
    engine::logDebug("host: " + method + " opens the page " + name);
    // The name is appended as it is, so pagesUrl_ must end in a slash: "pages/" gives
    // pages/privacy.html.
    page::openInNewTab(pagesUrl_ + name);
}

}  // namespace host
