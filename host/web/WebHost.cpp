#include "host/web/WebHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "host/Links.h"
#include "host/web/BrowserPage.h"
#include "host/web/PictureName.h"

namespace host {
namespace {

constexpr const char* kSave = "savePrintScreen";
constexpr const char* kEmail = "sendEmailPrintScreen";
constexpr const char* kShareTitle = "Cone Kitchen";

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

WebHost::WebHost(std::string pagesUrl, std::string workingFolder, Clock clock)
    : pagesUrl_(std::move(pagesUrl)), workingFolder_(std::move(workingFolder)), clock_(std::move(clock)) {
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
    dropWorkingPicture();
    std::error_code error;
    std::filesystem::create_directories(workingFolder_, error);
    if (error) {
        engine::logLine("cone-kitchen: cannot make the folder " + workingFolder_ + ": " + error.message());
        return {};
    }
    lastPicture_ = workingFolder_ + "/screenshot-" + std::to_string(++pictures_) + ".png";
    return lastPicture_;
}

// The game writes the working file a frame after asking for it and calls the host only
// when that worked; a file cut short or never written is still refused here.
std::optional<std::vector<std::uint8_t>> WebHost::writtenPicture(const char* method) const {
    const bool saving = std::string(method) == kSave;
    const std::string message = saving ? "The photo was not saved." : "The photo could not be sent.";
    if (lastPicture_.empty()) {
        reportFailure(method, message, "cone-kitchen: there is no picture to " + std::string(saving ? "save" : "send") + " yet");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = readFile(lastPicture_);
    std::string why = "it cannot be read";
    if (bytes && engine::Image::isWhole(bytes->data(), bytes->size(), &why)) return bytes;
    reportFailure(method, message, "cone-kitchen: the picture " + lastPicture_ + " is not whole (" + why + ")");
    return std::nullopt;
}

void WebHost::savePicture() {
    const auto picture = writtenPicture(kSave);
    if (!picture) return;
    const std::string name = downloadName(clock_());
    if (!page::download(name, "image/png", picture->data(), picture->size())) {
        reportFailure(kSave, "The photo was not saved.", "cone-kitchen: the page cannot start a download");
        return;
    }
    engine::logDebug("host: picture handed to the browser as " + name);
}

void WebHost::sharePicture() {
    const auto picture = writtenPicture(kEmail);
    if (!picture) return;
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
    page::openInNewTab(pagesUrl_ + name);
}

}  // namespace host
