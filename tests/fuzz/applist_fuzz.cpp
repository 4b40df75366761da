// Replies of the app list service: whatever a list reply holds, its list keeps at most
// what its panel shows, each app whole; whatever a picture reply holds, it is refused with a
// logged reason or kept shrunk to a slot's size within the budget. The first byte picks the
// reply: 0-3 a list (exit, new, hot, interstitial), 4 a picture for a hot app. Only one list
// is ever filled, so the game never starts a download: nothing leaves the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "game/promo/AppManager.h"

namespace {

constexpr const char* kListTags[] = {"http_tuichu_app", "http_xin_app", "http_huobao_app", "http_chapin_app"};
constexpr const char* kOneHotApp =
    R"({"code":0,"data":{"apps":[{"app_id":1,"app_name":"a","app_link":"https://example.com/a",)"
    R"("app_image":"http://127.0.0.1:9/a.png","ac_image1":"","ac_image2":""}]}})";

engine::HttpResponse reply(const std::string& tag, const std::uint8_t* data, std::size_t size) {
    engine::HttpResponse r;
    r.succeeded = true;
    r.responseCode = 200;
    r.tag = tag;
    r.body.assign(data, data + size);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::sdl::installImageCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    AppManager* apps = AppManager::getInstance();
    engine::HttpClient* client = engine::HttpClient::getInstance();
    apps->reset();
    const int kind = data[0] % 5;
    if (kind < 4) {
        apps->onResponseCallback(client, reply(kListTags[kind], data + 1, size - 1));
    } else {
        const std::string list(kOneHotApp);
        apps->onResponseCallback(client, reply(kListTags[2], reinterpret_cast<const std::uint8_t*>(list.data()), list.size()));
        if (apps->getHuoBaoApps().size() != 1) std::abort();
        apps->onResponseCallbackApp(client, reply("huobao_a", data + 1, size - 1));
    }
    if (client->hasWork()) std::abort();  // a download was started: the harness went wrong
    const std::vector<APP_TYPE>* lists[] = {&apps->getTuiChuApps(), &apps->getXinApps(), &apps->getHuoBaoApps(),
                                            &apps->getChaPinApps()};
    std::size_t bytes = 0;
    for (int list = 0; list < 4; ++list) {
        if (lists[list]->size() > AppManager::kMostApps[list]) std::abort();
        for (const APP_TYPE& app : *lists[list])
            for (const auto& picture : {app.appPicture, app.acPicture}) {
                if (!picture) continue;
                if (std::max(picture->getWidth(), picture->getHeight()) > AppManager::kMostPictureSide) std::abort();
                bytes += picture->getDataSize();
            }
    }
    if (bytes != apps->getPictureBytes() || bytes > AppManager::kPictureBudgetBytes) std::abort();
    apps->reset();
    return 0;
}
