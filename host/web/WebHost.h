#pragma once
// The host in a browser page. Screenshots are written to a working file in the page's
// memory file system; "photo" hands that picture to the browser as a download named as
// the desktop names its gallery files; "e-mail" offers it to the device's share sheet
// where the browser can share files, and downloads it otherwise; links open in a new tab,
// cut off from the game's page; the parents' and privacy pages are the site's own pages;
// there is no advertising. What it cannot do for the player is reported with reportFailure.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBridge.h"
#include "host/HostMethods.h"

namespace host {

class WebHost : public Host {
public:
    using Clock = std::function<std::time_t()>;

    // `pagesUrl` is where the site serves the asset tree's pages/, relative to the game's
    // page or absolute; `workingFolder` is in the page's memory file system.
    explicit WebHost(std::string pagesUrl = "pages/", std::string workingFolder = "/tmp/cone-kitchen",
                     Clock clock = [] { return std::time(nullptr); });
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) override;

private:
    std::string nextWorkingPicture();
    void savePicture();
    void sharePicture();
    void openLink(const std::string& method, const std::string& link);
    void openPage(const std::string& method, const std::string& name);
    void dropWorkingPicture();

    std::string pagesUrl_;
    std::string workingFolder_;
    Clock clock_;
    HostMethods methods_;
    std::string lastPicture_;
    unsigned pictures_ = 0;
};

}  // namespace host
