#pragma once
// The real host on a Linux desktop. Screenshots are written to a fresh working file in
// the cache folder and copied into the picture gallery on request; e-mail and links go to
// the desktop's xdg helpers; exit ends the main loop. There is no advertising here.
// What it cannot do for the player (a picture not saved, a helper missing or failing) is
// reported with reportFailure: one log line, and a short line for the game to show.
//
// Working files do not pile up: one is removed as soon as the next capture replaces it, and
// the rest when the host goes (at exit), except those handed to the mail program, which may
// still be reading them; those are removed at a later start, once a day old.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBridge.h"
#include "host/HostMethods.h"
#include "host/desktop/Launcher.h"

namespace host {

class DesktopHost : public Host {
public:
    using Clock = std::function<std::time_t()>;

    // The privacy page is <assetRoot>/pages/privacy.html. Tests pass a launcher that
    // records instead of starting programs, and a fixed clock.
    explicit DesktopHost(std::filesystem::path assetRoot, Launcher launcher = launchDetached,
                         Clock clock = [] { return std::time(nullptr); });
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // How old a working file handed to the mail program may grow before a start removes it.
    static constexpr std::time_t kMailedPictureLifetime = 24 * 60 * 60;

    std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) override;

private:
    std::string nextWorkingPicture();
    void saveToGallery();
    void sendByEmail();
    // `method` is the game's call that asked for the link, for the report of a failure.
    void openLink(const std::string& method, const std::string& link);
    // A page shipped in the asset tree's pages/, in the desktop's viewer.
    void openPage(const std::string& method, const std::string& name);
    // The working picture is done with: removed unless the mail program has it.
    void dropWorkingPicture();
    // Working files a mail program was given that are over a day old.
    void removeOldWorkingPictures() const;

    std::filesystem::path assetRoot_;
    Launcher launcher_;
    Clock clock_;
    HostMethods methods_;
    std::filesystem::path lastPicture_;
    bool lastPictureMailed_ = false;
};

}  // namespace host
