#pragma once
// The real host on a Linux desktop. Screenshots are written to a fresh working file in
// the cache folder and copied into the picture gallery on request; e-mail and links go to
// the desktop's xdg helpers; exit ends the main loop. There is no advertising here.
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "host/HostBridge.h"
#include "host/desktop/Launcher.h"

namespace host {

class DesktopHost : public Host {
public:
    using Clock = std::function<std::time_t()>;

    // The privacy page is <assetRoot>/pages/privacy.html. Tests pass a launcher that
    // records instead of starting programs, and a fixed clock.
    explicit DesktopHost(std::filesystem::path assetRoot, Launcher launcher = launchDetached,
                         Clock clock = [] { return std::time(nullptr); });

    std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) override;

private:
    struct Entry {
        std::string descriptor;
        HostMethod method;
    };
    void offer(const std::string& name, const std::string& descriptor, HostMethod method);
    void offerVoid(const std::string& name, std::function<void()> action);
    void offerWithLink(const std::string& name, std::function<void(const std::string&)> action);

    std::string nextWorkingPicture();
    bool hasWrittenPicture() const;
    void saveToGallery();
    void sendByEmail();
    void openLink(const std::string& link);
    // A page shipped in the asset tree's pages/, in the desktop's viewer.
    void openPage(const std::string& name);

    std::filesystem::path assetRoot_;
    Launcher launcher_;
    Clock clock_;
    std::map<std::string, Entry> methods_;
    std::filesystem::path lastPicture_;
};

}  // namespace host
