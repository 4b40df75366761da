/*
 * Fetches four lists of apps from a web service, then their pictures, and tells listeners when the
 * pictures change. Nothing is requested until a service root is set. Each list reply is matched to
 * its list by tag and parsed into it, and addPngHttp starts the downloads once all four lists hold
 * something. Decoded pictures are shrunk and attached to the apps within a shared byte budget. A
 * generation number ties replies to the session that asked for them, so reset can empty everything
 * while requests are still under way.
 */
#include "game/promo/AppManager.h"

#include <exception>
#include <optional>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Json.h"
#include "game/frame/TovoSingleton.h"

namespace {

struct ListKind {
    const char* path;           // under the service's root
    const char* requestTag;
    const char* picturePrefix;  // + app name: the tag of the app's picture download
    const char* logName;
};

// These numbers index kLists and kMostApps and choose the vector in listOf, so the rows of kLists
// must stay in this order.
constexpr int kTuiChu = 0, kXin = 1, kHuoBao = 2, kChaPin = 3, kListCount = 4;
constexpr ListKind kLists[kListCount] = {
    {"port/api/appList?type=1", "http_tuichu_app", "tuichu_", "tuichu_app"},
    {"port/api/appList?type=2", "http_xin_app", "xin_", "xin_app"},
    {"port/api/appList?type=5", "http_huobao_app", "huobao_", "huobao_app"},
    {"port/api/activityList", "http_chapin_app", "chapin_", "chapin_app"},
};

// Values from the network go into the log: no control characters, nothing endless.
std::string printable(const std::string& text) {
    constexpr std::size_t kShown = 300;
    std::string shown;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-English letter would turn into '?'.
    for (const char c : text.substr(0, kShown))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > kShown) shown += "...";
    return shown;
}

// Every member the game reads must be there with its type; otherwise the app is left
// out rather than shown half.
std::optional<APP_TYPE> readApp(const engine::json::Value& element) {
    using namespace engine::json;
    const std::optional<int> id = getInt(element, "app_id");
    const std::optional<std::string> texts[5] = {getString(element, "app_name"), getString(element, "app_link"),
                                                 getString(element, "app_image"), getString(element, "ac_image1"),
                                                 getString(element, "ac_image2")};
    if (!id) return std::nullopt;
    for (const auto& text : texts)
        if (!text) return std::nullopt;
    APP_TYPE app;
    app.appId = *id;
    app.appName = *texts[0];
    app.appLink = *texts[1];
    app.appImage = *texts[2];
    app.acImage1 = *texts[3];
    app.acImage2 = *texts[4];
    return app;
}

void logUnread(const ListKind& kind, const std::string& why) { engine::logLine(std::string("http fail: ") + kind.requestTag + ": " + why); }

}  // namespace

AppManager* AppManager::getInstance() {
    return tovoInstance<AppManager>();
}

namespace {
// A picture appears here only after onResponseCallbackApp has decoded and kept it, so a list of
// apps without pictures counts as nothing to show.
bool anyWithPicture(const std::vector<APP_TYPE>& apps) {
    for (const APP_TYPE& app : apps)
        if (app.appPicture) return true;
    return false;
}
}  // namespace

bool AppManager::hasMoreGamesToShow() const { return anyWithPicture(getXinApps()) || anyWithPicture(getHuoBaoApps()); }
bool AppManager::hasExitAppsToShow() const { return anyWithPicture(getTuiChuApps()); }

void AppManager::reset() {
    // Replies to requests sent before now are dropped when they arrive.
    ++generation_;
    for (int list = 0; list < kListCount; ++list) listOf(list).clear();
    serviceRoot_.clear();
    requestedPictures_.clear();
    pictureBytes_ = 0;
    pictureBudget_ = kPictureBudgetBytes;
    // Called last, so listeners that look at the lists find them already empty. The listeners
    // themselves stay registered.
    notifyPictures();
}

// Returns the vector itself, not a copy: callers clear it, append to it and change its apps in
// place.
std::vector<APP_TYPE>& AppManager::listOf(int list) {
    switch (list) {
        case kTuiChu: return tuiChuApps_;
        case kXin: return xinApps_;
        case kHuoBao: return huoBaoApps_;
        default: return chaPinApps_;
    }
}

// Leaves exactly one slash at the joint: the roots "host", "host/" and "host//" with
// "port/api/activityList" all give "host/port/api/activityList".
std::string AppManager::getServiceUrl(const std::string& pathAndQuery) const {
    std::string root = serviceRoot_;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + "/" + pathAndQuery;
}

void AppManager::addTuiChuAppHttp() { requestList(kTuiChu); }
void AppManager::addXinAppHttp() { requestList(kXin); }
void AppManager::addHuoBaoAppHttp() { requestList(kHuoBao); }
void AppManager::addChaPinAppHttp() { requestList(kChaPin); }

void AppManager::requestList(int list) {
    if (serviceRoot_.empty()) return;  // no service named: the game stays offline
    engine::HttpClient* client = engine::HttpClient::getInstance();
    engine::HttpRequest request;
    request.url = getServiceUrl(kLists[list].path);
    request.tag = kLists[list].requestTag;
    // The generation is copied when the request is made and compared with the member when the
    // reply comes. If it was 3 at sending and reset has made it 4, the reply is dropped.
    request.onReply = [this, client, generation = generation_](const engine::HttpResponse& r) {
        if (generation == generation_) onResponseCallback(client, r);
    };
    request.maxBodyBytes = kMaxListBytes;
    client->send(std::move(request));
}

void AppManager::onResponseCallback(engine::HttpClient*, const engine::HttpResponse& response) {
    // The client has written "http fail: ..." for an unsuccessful reply.
    if (!response.succeeded) return;
    // The tag alone says which list a reply belongs to; list ends at kListCount when no row has
    // it, and the reply is ignored.
    int list = 0;
    while (list < kListCount && response.tag != kLists[list].requestTag) ++list;
    if (list == kListCount) return;
    const ListKind& kind = kLists[list];
    // An exception costs only the rest of this reply: apps already appended stay in the list, and
    // addPngHttp still runs below.
    try {
        const std::optional<engine::json::Value> doc = engine::json::parse(response.bodyText());
        const engine::json::Value* data = doc ? engine::json::getObject(*doc, "data") : nullptr;
        const engine::json::Value* apps = data ? engine::json::getArray(*data, "apps") : nullptr;
        if (!doc) {
            logUnread(kind, "the reply is not JSON");
        } else if (!apps) {
            logUnread(kind, "the reply has no \"data\" object with an \"apps\" array");
        } else {
            int skipped = 0;
            std::size_t unkept = 0;
            for (const engine::json::Value& element : *apps) {
                // The cap counts what the list already holds, including apps from an earlier
                // reply. Elements past it are counted without being read, so a faulty one there is
                // not reported as skipped.
                if (listOf(list).size() >= kMostApps[list]) {
                    ++unkept;
                    continue;
                }
                std::optional<APP_TYPE> app = readApp(element);
                if (!app) {
                    ++skipped;
                    continue;
                }
                engine::logLine(std::string("http ") + kind.logName + " name:" + printable(app->appName) +
                                "\niamge:" + printable(app->appImage) + "\nimage1:" + printable(app->acImage1) +
                                "\nimage2:" + printable(app->acImage2));
                // Moved only after the log line above, which still needs the app's texts.
                listOf(list).push_back(std::move(*app));
            }
            if (skipped > 0)
                logUnread(kind, std::to_string(skipped) + " apps left out (a member missing or of another type)");
            if (unkept > 0)
                engine::logDebug(std::string("http ") + kind.logName + ": " + std::to_string(unkept) +
                                 " more apps than the panel shows, not kept");
        }
    } catch (const std::exception& e) {
        logUnread(kind, std::string("the reply could not be read: ") + e.what());
    }
    // Tried after each list reply, as the four may arrive in any order; addPngHttp itself decides
    // whether it is time.
    addPngHttp();
}

void AppManager::addPngHttp() {
    // One empty list holds back the pictures of all four, so a list that failed or came without
    // usable apps means no downloads.
    for (int list = 0; list < kListCount; ++list)
        if (listOf(list).empty()) return;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    for (int list = 0; list < kListCount; ++list) {
        for (const APP_TYPE& app : listOf(list)) {
            engine::HttpRequest request;
            // The list kChaPin uses another image than the others, and onResponseCallbackApp makes
            // the same distinction when it chooses between acPicture and appPicture. Change both
            // together.
            request.url = list == kChaPin ? app.acImage2 : app.appImage;
            // In the list with the prefix "xin_", an app named "Abc" gets the tag "xin_Abc". Two
            // apps of one name in a list share one download, and the tag stays in the set after a
            // failure, so that picture is not asked for again before a reset.
            request.tag = kLists[list].picturePrefix + app.appName;
            // Every list reply after the fourth comes here again: each picture is asked for once.
            if (!requestedPictures_.insert(request.tag).second) continue;
            request.onReply = [this, client, generation = generation_](const engine::HttpResponse& r) {
                if (generation == generation_) onResponseCallbackApp(client, r);
            };
            request.maxBodyBytes = kMaxPictureBytes;
            client->send(std::move(request));
        }
    }
}

void AppManager::onResponseCallbackApp(engine::HttpClient*, const engine::HttpResponse& response) {
    if (!response.succeeded) return;  // logged by the client
    engine::Image::Limits limits;
    limits.maxBytes = kMaxPictureBytes;
    limits.maxPixels = kMaxPicturePixels;
    std::string error;
    std::shared_ptr<const engine::Image> picture;
    try {
        std::optional<engine::Image> image =
            engine::Image::decodeMemory(response.body.data(), response.body.size(), limits, &error);
        if (image) {
            engine::Image kept = image->scaledToFit(kMostPictureSide);
            // The size counted is that of the shrunk pixels, not of the download. With a budget of
            // 100 and 90 held, a picture of 10 still fits and one of 11 is left out.
            if (pictureBytes_ + kept.getDataSize() <= pictureBudget_)
                picture = std::make_shared<const engine::Image>(std::move(kept));
            else
                error = "left out: the pictures held would pass " + std::to_string(pictureBudget_) + " bytes";
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!picture) {
        engine::logLine("http fail: picture " + printable(response.tag) + ": " + error);
        return;
    }
    // Apps of one name share the picture; a tag that names no app changes nothing.
    bool kept = false;
    for (int list = 0; list < kListCount; ++list) {
        for (APP_TYPE& app : listOf(list)) {
            if (response.tag != kLists[list].picturePrefix + app.appName) continue;
            std::shared_ptr<const engine::Image>& slot = list == kChaPin ? app.acPicture : app.appPicture;
            // The old picture's bytes are given back only by its last holder. If two apps share
            // one of 50 bytes, the first slot sees two owners and subtracts nothing; the second
            // sees one and subtracts 50.
            if (slot && slot.use_count() == 1) pictureBytes_ -= slot->getDataSize();
            slot = picture;
            kept = true;
        }
    }
    // Added once however many apps took the picture, since they share one copy in memory.
    if (kept) pictureBytes_ += picture->getDataSize();
    notifyPictures();
}

// Returns the id that removePicturesListener needs. Ids count upwards and are not handed out again
// after a removal.
int AppManager::addPicturesListener(std::function<void()> listener) {
    picturesListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}
void AppManager::removePicturesListener(int id) { picturesListeners_.erase(id); }

void AppManager::notifyPictures() {
    // A listener may add or remove listeners (a dialog rebuilding its card): call a copy.
    const auto listeners = picturesListeners_;
    // The check against the live map skips a listener that an earlier one removed during this
    // round. One added during the round is not in the copy and waits for the next call.
    for (const auto& [id, listener] : listeners)
        if (picturesListeners_.count(id)) listener();
}
