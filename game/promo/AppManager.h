#pragma once
// The maker's other apps: four lists fetched from the app list service once per run, then
// the kept apps' pictures downloaded into memory, so the promotion panels show icons without
// waiting. Nothing is written to disk. Replies arrive on the main thread, where the
// panels read the lists, so nothing here is locked.
//
// What a service sends is bounded: each list keeps only as many apps as its panel shows
// (kMostApps), only their pictures are downloaded, each once, a picture is kept no larger
// than a slot needs (kMostPictureSide), and all the decoded pictures together stay within
// kPictureBudgetBytes.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "game/frame/TovoSingleton.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

// One promoted app. Copies share the decoded pictures.
struct APP_TYPE {
    int appId = 0;
    std::string appName;
    std::string appLink;   // the page the host opens
    std::string appImage;  // URL of the icon
    std::string acImage2;  // URL of the large promotion picture
    std::string acImage1;
    std::shared_ptr<const engine::Image> appPicture;  // the icon, once downloaded (exit, new, hot)
    std::shared_ptr<const engine::Image> acPicture;   // the promotion picture, once downloaded (interstitial)
};

class AppManager {
public:
    // A list reply is a few kilobytes; these bound what a faulty service can make us hold.
    static constexpr std::size_t kMaxListBytes = 1u << 20;
    static constexpr std::size_t kMaxPictureBytes = 2u << 20;
    static constexpr std::uint64_t kMaxPicturePixels = 1024u * 1024u;
    // Apps kept per list, in the order exit, new, hot, interstitial: the exit dialog has 4
    // slots, the apps panel's new row 5, its hot rows 6 of 5 (the panel scrolls, and 30 is
    // plenty to choose from); no panel of the game shows the interstitial list, and a few
    // are kept for a host that shows them in turn.
    static constexpr std::size_t kMostApps[4] = {4, 5, 30, 4};
    // A decoded picture is shrunk to this many pixels on its longer side, about the size of
    // the largest slot at twice the design size.
    static constexpr int kMostPictureSide = 320;
    // All decoded pictures together; one that would go past it is left out (and logged).
    static constexpr std::size_t kPictureBudgetBytes = 32u << 20;

    static AppManager* getInstance();

    // The service's root, "http://host/" or "https://host/base" (with or without the final
    // slash); empty, the default, sends nothing and the game stays offline.
    virtual void setServiceRoot(const std::string& root) { serviceRoot_ = root; }
    virtual const std::string& getServiceRoot() const { return serviceRoot_; }
    // The root, "/", then `pathAndQuery`.
    std::string getServiceUrl(const std::string& pathAndQuery) const;

    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void addChaPinAppHttp();
    // A list reply: its apps are appended to the list its tag names.
    void onResponseCallback(engine::HttpClient* client, const engine::HttpResponse& response);
    // Downloads every picture once all four lists hold an app.
    void addPngHttp();
    // A picture reply: stored in every app whose picture tag it carries.
    void onResponseCallbackApp(engine::HttpClient* client, const engine::HttpResponse& response);

    virtual const std::vector<APP_TYPE>& getTuiChuApps() const { return tuiChuApps_; }
    virtual const std::vector<APP_TYPE>& getXinApps() const { return xinApps_; }
    virtual const std::vector<APP_TYPE>& getHuoBaoApps() const { return huoBaoApps_; }
    virtual const std::vector<APP_TYPE>& getChaPinApps() const { return chaPinApps_; }

    // Whether a panel has an app to show: one of its lists holds an app whose picture has
    // arrived. Until then the more-games buttons stay hidden and the exit dialog leaves
    // out its app area, so no control leads to an empty panel.
    bool hasMoreGamesToShow() const;  // the new or the hot list (the apps panel)
    bool hasExitAppsToShow() const;   // the exit list (the exit dialog)
    // Called whenever a picture has arrived or the lists were emptied, on the main thread,
    // so those panels follow at once. A listener belongs to a view: added on entering the
    // tree, removed on leaving it.
    int addPicturesListener(std::function<void()> listener);
    void removePicturesListener(int id);

    // Empty lists and no service, as at launch, and the replies still on their way dropped:
    // for tests that start the game again in one process.
    void reset();
    // The decoded bytes of every picture held (a picture shared by apps counts once).
    std::size_t getPictureBytes() const { return pictureBytes_; }
    // kPictureBudgetBytes unless set (tests); reset() restores it.
    void setPictureBudget(std::size_t bytes) { pictureBudget_ = bytes; }

private:
    friend class TovoSingleton<AppManager>;
    AppManager() = default;
    // 0 exit, 1 new, 2 hot, 3 interstitial: the order of the members below.
    void requestList(int list);
    std::vector<APP_TYPE>& listOf(int list);
    void notifyPictures();

    std::vector<APP_TYPE> tuiChuApps_;
    std::vector<APP_TYPE> xinApps_;
    std::vector<APP_TYPE> huoBaoApps_;
    std::vector<APP_TYPE> chaPinApps_;
    std::string serviceRoot_;
    std::map<int, std::function<void()>> picturesListeners_;
    int nextListener_ = 1;
    // Counts resets: a reply is read only when no reset came after its request.
    unsigned generation_ = 0;
    // Picture tags asked for already: a later list reply does not ask again.
    std::set<std::string> requestedPictures_;
    std::size_t pictureBytes_ = 0;
    std::size_t pictureBudget_ = kPictureBudgetBytes;
};
