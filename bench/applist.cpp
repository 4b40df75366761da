// The app list against a service that answers with many apps and big pictures: what the
// game keeps of the lists, how many pictures it downloads, the decoded bytes it holds and
// the process's peak memory once everything has arrived, the game started as a player
// starts it (the title asks for the lists).
//   bench/bench_applist [APPS_PER_LIST] [PICTURE_SIDE]   (default 1000 apps, 1024 x 1024)
// The service is tests/fixtures/appservice on 127.0.0.1 (python3). Each run is a process
// of its own, since the peak is the process's. Options of the benchmark runner are ignored.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSession.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListService.h"

namespace {

long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct Held {
    std::size_t apps = 0;
    std::size_t pictures = 0;  // distinct decoded pictures
    std::size_t bytes = 0;
};

Held held(const std::vector<const std::vector<APP_TYPE>*>& lists) {
    Held h;
    std::set<const engine::Image*> seen;
    for (const auto* list : lists) {
        h.apps += list->size();
        for (const APP_TYPE& app : *list)
            for (const auto& picture : {app.appPicture, app.acPicture})
                if (picture && seen.insert(picture.get()).second) h.bytes += picture->getDataSize();
    }
    h.pictures = seen.size();
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> numbers;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') numbers.push_back(std::atol(argv[i]));
    const long apps = numbers.size() > 0 ? numbers[0] : 1000;
    const long side = numbers.size() > 1 ? numbers[1] : 1024;
    // The fixture folder beside this source, unless told.
    const std::string fixtures = (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures").string();
    setenv("CONE_FIXTURES", fixtures.c_str(), 0);

    bench::session();
    const long startMb = peakRssMb();
    AppListService service;
    if (!service.running()) {
        std::fprintf(stderr, "bench_applist: the app list service did not start (is python3 installed?)\n");
        return 1;
    }
    const std::string counts = std::to_string(apps);
    const std::string root = service.root("exit=" + counts + ",new=" + counts + ",hot=" + counts + ",ad=" + counts +
                                          ",side=" + std::to_string(side));

    const auto began = std::chrono::steady_clock::now();
    AppManager* manager = AppManager::getInstance();
    manager->setServiceRoot(root);
    // As a player starts the game: the title asks for the four lists when it first shows.
    bench::play("wait 2\nexpect scene 2\n");
    engine::HttpClient* http = engine::HttpClient::getInstance();
    // The service's log of requests is read as it goes: a full pipe would stall the service.
    while (http->hasWork()) {
        service.requests();
        engine::Director::getInstance()->tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const std::vector<const std::vector<APP_TYPE>*> lists = {&manager->getTuiChuApps(), &manager->getXinApps(),
                                                             &manager->getHuoBaoApps(), &manager->getChaPinApps()};
    const Held h = held(lists);
    std::size_t downloads = 0;
    for (const std::string& path : service.requests())
        if (path.find("/pic/") != std::string::npos) ++downloads;
    std::printf("app list: %ld apps per list, pictures %ldx%ld\n", apps, side, side);
    std::printf("  kept: exit %zu, new %zu, hot %zu, interstitial %zu apps\n", lists[0]->size(), lists[1]->size(),
                lists[2]->size(), lists[3]->size());
    std::printf("  pictures downloaded %zu, held %zu, decoded %.1f MB\n", downloads, h.pictures, h.bytes / 1048576.0);
    std::printf("  peak memory %ld MB (%ld MB before the lists), %.1f s\n", peakRssMb(), startMb, seconds);
    manager->reset();
    http->shutdown();
    bench::endSession();
    return 0;
}
