// The app list client against the real local service, through the real HTTP client:
// the four lists, the pictures, and every fault the service can be told to make.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/net/HttpClient.h"
#include "game/frame/TovoScreenManager.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListFixture.h"

namespace {

using Lists = std::vector<const std::vector<APP_TYPE>*>;

// Pointers to the manager's own lists, in the order exit, new, hot, interstitial. The sizes
// expected throughout, such as {4, 5, 12, 2}, and AppManager::kMostApps follow the same order.
Lists allLists() {
    AppManager* m = AppManager::getInstance();
    return {&m->getTuiChuApps(), &m->getXinApps(), &m->getHuoBaoApps(), &m->getChaPinApps()};
}

std::vector<std::size_t> sizes() {
    std::vector<std::size_t> out;
    for (const auto* list : allLists()) out.push_back(list->size());
    return out;
}

// Counts apps, not pictures: one that holds both still counts once.
int appsWithPictures() {
    int count = 0;
    for (const auto* list : allLists())
        for (const APP_TYPE& app : *list) count += (app.appPicture || app.acPicture) ? 1 : 0;
    return count;
}

class AppManagerTest : public AppListFixture {};

TEST_F(AppManagerTest, TheFirstTitleFetchesTheFourListsOnceAndReturningDoesNot) {
    // Set before the scene changes, since entering the title is what sends the requests.
    AppManager::getInstance()->setServiceRoot(service.root());
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    waitNetwork();
    const std::vector<std::string> seen = service.requests();
    // At least four, as the pictures are fetched within the same wait. They start only once all
    // four lists hold an app, so the first four requests are the lists.
    ASSERT_GE(seen.size(), 4u);
    // Sent in the order exit, new, hot, interstitial; they travel side by side, so the
    // service may read them in any order.
    const std::set<std::string> lists(seen.begin(), seen.begin() + 4);
    // A set ignores the order, yet a list asked for twice would still show: the four entries would
    // shrink to three.
    EXPECT_EQ(lists, (std::set<std::string>{"/port/api/appList?type=1", "/port/api/appList?type=2",
                                            "/port/api/appList?type=5", "/port/api/activityList"}));
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{4, 5, 12, 2}));

    // Counts lists and pictures together, so a second fetch of either would raise it.
    const std::size_t before = service.requests().size();
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    waitNetwork();
    EXPECT_EQ(service.requests().size(), before);
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{4, 5, 12, 2})) << "nothing fetched twice";
}

TEST_F(AppManagerTest, WithoutAServiceNothingIsSent) {
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    // Asked before the wait, while a request just started would still be pending.
    EXPECT_FALSE(engine::HttpClient::getInstance()->hasWork());
    waitNetwork();
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{0, 0, 0, 0}));
}

// A game started afresh must not be refilled by the replies of the one before.
TEST_F(AppManagerTest, AResetDropsTheRepliesStillOnTheirWay) {
    AppManager* apps = AppManager::getInstance();
    apps->setServiceRoot(service.root());
    apps->addTuiChuAppHttp();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addChaPinAppHttp();
    // Called with four requests under way. They still reach the service, hence the count of 4
    // below, but their replies fill no list, so the pictures that depend on full lists are never
    // requested.
    apps->reset();
    waitNetwork();
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{0, 0, 0, 0}));
    EXPECT_EQ(service.requests().size(), 4u) << "no picture is asked for";
}

TEST_F(AppManagerTest, AppsKeepTheirReplyOrderAndEveryMemberAndEachIsLogged) {
    // Capturing begins before the fetch because the lines are logged as the replies are handled.
    testing::internal::CaptureStderr();
    fetchAll(service.root());
    const std::string log = testing::internal::GetCapturedStderr();
    const auto& hot = AppManager::getInstance()->getHuoBaoApps();
    ASSERT_EQ(hot.size(), 12u);
    // The port belongs to the running service, so the expected addresses are built from it rather
    // than written out.
    const std::string base = "http://127.0.0.1:" + std::to_string(service.port());
    EXPECT_EQ(hot[0].appId, 500);
    EXPECT_EQ(hot[0].appName, "Candy Train");
    EXPECT_EQ(hot[1].appName, "Ocean Friends");
    EXPECT_EQ(hot[0].appLink, "https://apps.example.com/hot/0");
    EXPECT_EQ(hot[0].appImage, base + "/pic/hot/0.png");
    EXPECT_EQ(hot[0].acImage1, base + "/pic/hot/0-wide.png");
    EXPECT_EQ(hot[0].acImage2, base + "/pic/hot/0.png");
    // One string for the whole entry: the order of its members, its line breaks and its exact
    // spelling are all pinned here.
    EXPECT_NE(log.find("http huobao_app name:Candy Train\niamge:" + base + "/pic/hot/0.png\nimage1:" + base +
                       "/pic/hot/0-wide.png\nimage2:" + base + "/pic/hot/0.png\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("http tuichu_app name:Pancake Party\n"), std::string::npos);
    EXPECT_NE(log.find("http xin_app name:Puppy Salon\n"), std::string::npos);
    EXPECT_NE(log.find("http chapin_app name:Smoothie Bar\n"), std::string::npos);
    // Every fault case further down expects a line in the log, most of them with this prefix; a
    // good run must have none.
    EXPECT_EQ(log.find("http fail"), std::string::npos) << log;
}

TEST_F(AppManagerTest, PicturesWaitUntilAllFourListsHoldAnApp) {
    AppManager* apps = AppManager::getInstance();
    apps->setServiceRoot(service.root());
    apps->addTuiChuAppHttp();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    waitNetwork();
    // Three lists are filled by now, and that alone must not start a download.
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_EQ(appsWithPictures(), 0);

    apps->addChaPinAppHttp();
    waitNetwork();
    // One request for each app, 23 in all, although an app carries up to three picture addresses.
    EXPECT_EQ(pictureRequests().size(), 4u + 5u + 12u + 2u);
    EXPECT_EQ(appsWithPictures(), 4 + 5 + 12 + 2);
    for (const APP_TYPE& app : apps->getChaPinApps()) {
        ASSERT_TRUE(app.acPicture);
        EXPECT_FALSE(app.appPicture) << "the interstitial list downloads its large picture only";
        EXPECT_EQ(app.acPicture->getWidth(), 128);
    }
}

TEST_F(AppManagerTest, AListReplyAfterTheDownloadsStartedAddsNoAppPastThePanelAndNoPictureTwice) {
    // The new list answers with three apps at a time, leaving room for two more under its limit of
    // five.
    fetchAll(service.root("new=3"));
    const std::size_t pictures = pictureRequests().size();
    AppManager::getInstance()->addXinAppHttp();
    waitNetwork();
    const auto& fresh = AppManager::getInstance()->getXinApps();
    // 3 + 3 would be 6; the limit cuts it to 5, so indexes 3 and 4 repeat indexes 0 and 1 and the
    // second reply's third app is dropped.
    ASSERT_EQ(fresh.size(), 5u) << "a list is appended to, up to what its panel shows";
    EXPECT_EQ(fresh[3].appName, fresh[0].appName) << "the second reply's first two apps";
    EXPECT_EQ(pictureRequests().size(), pictures) << "their pictures were asked for already";
}

// A service answering 300 apps per list grew the game past 3 GB, 1,000 with 1024 x 1024
// pictures to 16 GB: every app was kept and every picture downloaded and kept.
TEST_F(AppManagerTest, EachListKeepsWhatItsPanelShowsAndOnlyTheirPicturesAreDownloaded) {
    testing::internal::CaptureStderr();
    fetchAll(service.root("exit=200,new=200,hot=200,ad=200"));
    // The log is thrown away, but the capture has to be ended: GoogleTest allows only one at a
    // time, and the next test to start one would abort.
    testing::internal::GetCapturedStderr();
    // Read from the class, so the test follows when a panel's limit is changed.
    const std::vector<std::size_t> most(std::begin(AppManager::kMostApps), std::end(AppManager::kMostApps));
    EXPECT_EQ(sizes(), most);
    std::size_t kept = 0;
    for (std::size_t n : most) kept += n;
    // The requests match the apps kept, not the 800 offered: an app cut from a list costs no
    // download.
    EXPECT_EQ(pictureRequests().size(), kept);
    EXPECT_EQ(appsWithPictures(), static_cast<int>(kept));
}

// One entry for each app in list order, null where it has no picture. The shared pointers also
// keep the images alive, so an equal address in a later comparison means the same image and not a
// new one in reused memory.
std::vector<std::shared_ptr<const engine::Image>> everyPicture() {
    std::vector<std::shared_ptr<const engine::Image>> out;
    for (const auto* list : allLists())
        for (const APP_TYPE& app : *list) out.push_back(app.appPicture ? app.appPicture : app.acPicture);
    return out;
}

// Real PNG bytes, made by writing an image and reading the file back. Its 4 pixel side sets it
// apart from the 128 pixel pictures of the service.
std::vector<std::uint8_t> smallPng() {
    const std::string path = testing::TempDir() + "/promo-small.png";
    EXPECT_TRUE(engine::Image(4, 4).writeFile(path));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AppManagerTest, APictureWhoseTagNamesNoAppChangesNothing) {
    // One hot app is left without a picture, an open place that a loosely matched tag could fill
    // by mistake.
    fetchAll(service.root("pic-hot-2=404"));
    const auto before = everyPicture();
    // A reference into the manager's vector: adding apps to the hot list while it is in use could
    // leave it dangling.
    const APP_TYPE& hot2 = AppManager::getInstance()->getHuoBaoApps()[2];
    ASSERT_FALSE(hot2.appPicture) << "the hot app whose picture failed";

    engine::HttpResponse reply;
    reply.succeeded = true;
    reply.responseCode = 200;
    // The reply is good in every other respect, so the tag alone can be the reason it changes
    // nothing.
    reply.body = smallPng();
    // A name changed between two replies, another list's prefix, a near miss, a list's own tag.
    for (const std::string& tag : {std::string("huobao_Nobody"), "xin_" + hot2.appName, "huobao_" + hot2.appName + " ",
                                  std::string("http_huobao_app")}) {
        reply.tag = tag;
        AppManager::getInstance()->onResponseCallbackApp(engine::HttpClient::getInstance(), reply);
    }
    // Compares pointers, not pixels: even an identical picture put in place of another would fail.
    EXPECT_EQ(everyPicture(), before);

    // The counterpart to the loop: the same reply under the right tag is accepted, which proves
    // the refusals were not caused by the body.
    reply.tag = "huobao_" + hot2.appName;  // and the right tag does land
    AppManager::getInstance()->onResponseCallbackApp(engine::HttpClient::getInstance(), reply);
    ASSERT_TRUE(AppManager::getInstance()->getHuoBaoApps()[2].appPicture);
    EXPECT_EQ(AppManager::getInstance()->getHuoBaoApps()[2].appPicture->getWidth(), 4);
}

// What the service does wrong, what each list holds afterwards, how many apps end with a
// picture and what the log says.
struct FaultCase {
    const char* name;
    const char* settings;  // nullptr: the service is unreachable
    // In the order of allLists().
    std::vector<std::size_t> sizes;
    int pictures;
    // A part of the log that must appear; the rest of the log is free.
    const char* logHas;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// 23, one picture for each app the service offers by default.
constexpr int kAll = 4 + 5 + 12 + 2;

// 1024 x 1024 is 1048576 pixels, exactly the limit named in the fault table, so such a picture is
// still decoded. Unshrunk, 23 of them at 4 bytes a pixel would take 92 MiB.
TEST_F(AppManagerTest, BigPicturesAreShrunkToASlotsSizeAndHeldWithinTheBudget) {
    fetchAll(service.root("side=1024"));
    EXPECT_EQ(appsWithPictures(), kAll);
    for (const auto& picture : everyPicture()) {
        // Asserted, since a missing picture would be dereferenced here and again in the sum below.
        ASSERT_TRUE(picture);
        EXPECT_LE(std::max(picture->getWidth(), picture->getHeight()), AppManager::kMostPictureSide);
    }
    std::size_t bytes = 0;
    for (const auto& picture : everyPicture()) bytes += picture->getDataSize();
    // The manager's own total must agree with the pictures really held, because the budget is
    // judged by that total.
    EXPECT_EQ(AppManager::getInstance()->getPictureBytes(), bytes);
    EXPECT_LE(bytes, AppManager::kPictureBudgetBytes);
}

TEST_F(AppManagerTest, APictureThatWouldPassTheBudgetIsLeftOutAndLogged) {
    // Room for the exit and new lists' icons (128 x 128, 64 KiB each) and three more.
    const std::size_t icon = 128 * 128 * 4;
    // 12 x 65536 = 786432 bytes, set before anything is fetched. The budget is inclusive: the
    // twelfth icon brings the total exactly to it and is kept, the thirteenth would pass it.
    AppManager::getInstance()->setPictureBudget((4 + 5 + 3) * icon);
    testing::internal::CaptureStderr();
    fetchAll(service.root());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(appsWithPictures(), 4 + 5 + 3);
    EXPECT_EQ(AppManager::getInstance()->getPictureBytes(), (4 + 5 + 3) * icon);
    // Counts the matches, each search starting one character past the last hit; 23 - 12 gives the
    // 11 lines expected.
    std::size_t lines = 0;
    for (std::size_t at = log.find("left out: the pictures held would pass"); at != std::string::npos;
         at = log.find("left out: the pictures held would pass", at + 1))
        ++lines;
    EXPECT_EQ(lines, static_cast<std::size_t>(kAll - 12)) << "one line for each picture left out";
}

// These two must stay above kFaults: they are built at start-up in the order they are defined, and
// the table copies them.
const std::vector<std::size_t> kFull{4, 5, 12, 2};
const std::vector<std::size_t> kNoHot{4, 5, 0, 2};

// A fault that empties the hot list brings the pictures to 0 for all lists, since downloads wait
// until each of the four holds an app. WrongTypesAreLeftOut keeps one hot app, so they do start: 4
// + 5 + 1 + 2 = 12. Faults of the pictures themselves leave the lists full, and a fault of a
// single picture costs only that one, 22 of 23.
const FaultCase kFaults[] = {
    {"Unreachable", nullptr, {0, 0, 0, 0}, 0, "http fail: "},
    {"ServerError", "hot=broken", kNoHot, 0, "http fail: HTTP 500"},
    {"NotJson", "hot=notjson", kNoHot, 0, "http fail: http_huobao_app: the reply is not JSON"},
    {"RootIsAnArray", "hot=rootarray", kNoHot, 0, "http fail: http_huobao_app: the reply has no \"data\""},
    {"DataIsAnArray", "hot=dataarray", kNoHot, 0, "http fail: http_huobao_app: the reply has no \"data\""},
    {"AppsIsAnObject", "hot=appsobject", kNoHot, 0, "has no \"data\" object with an \"apps\" array"},
    {"NoData", "hot=nodata", kNoHot, 0, "has no \"data\" object"},
    {"NoApps", "hot=noapps", kNoHot, 0, "has no \"data\" object"},
    {"WrongTypesAreLeftOut", "hot=wrongtypes", {4, 5, 1, 2}, 4 + 5 + 1 + 2,
     "http fail: http_huobao_app: 6 apps left out (a member missing or of another type)"},
    {"BodyPastTheLimit", "hot=big", kNoHot, 0, "http fail: response body over the limit of 1048576 bytes"},
    {"SlowDripEndsAtItsTimeOut", "hot=drip", kNoHot, 0, "http fail: Operation timed out"},
    {"RedirectToFile", "hot=tofile", kNoHot, 0, "file"},
    {"RedirectNamingNowhere", "hot=nolocation", kNoHot, 0, "http fail: HTTP 302 redirect without a Location"},
    {"NoAnswer", "hot=close", kNoHot, 0, "http fail: "},
    {"PictureIsHtml", "pic=html", kFull, 0, "http fail: picture huobao_Candy Train: not a PNG or JPEG picture"},
    {"PictureClaimsAHugeSize", "pic=huge", kFull, 0, "60000x60000 pixels is over the limit of 1048576 pixels"},
    {"PicturePastItsLimit", "pic=big", kFull, 0, "http fail: response body over the limit of 2097152 bytes"},
    {"PictureRedirectToFile", "pic=tofile", kFull, 0, "file"},
    {"PictureUrlIsAFile", "pic=url-file", kFull, 0, "http fail: refused URL scheme 'file'"},
    {"PictureUrlIsFtp", "pic=url-ftp", kFull, 0, "http fail: refused URL scheme 'ftp'"},
    {"OneSlowPictureHoldsNoOther", "pic-hot-0=drip", kFull, kAll - 1, "http fail: Operation timed out"},
    {"OneMissingPicture", "pic-exit-1=404", kFull, kAll - 1, "http fail: HTTP 404"},
};

class AppManagerFaultTest : public AppListFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(AppManagerFaultTest, LeavesTheListsAsTheyWereAndSaysWhy) {
    const FaultCase& c = GetParam();
    std::string root = service.root(c.settings ? c.settings : "");
    if (!c.settings) {
        // A port that was just free: nothing listens there.
        AppListService gone;
        // Its root is only of use if it really had a port. The service ends with this block,
        // before fetchAll runs, so the address is well formed and nobody answers.
        ASSERT_TRUE(gone.running());
        root = gone.root();
    }
    testing::internal::CaptureStderr();
    fetchAll(root);
    const std::string log = testing::internal::GetCapturedStderr();
    // The sizes show that one list's fault leaves the other three untouched.
    EXPECT_EQ(sizes(), c.sizes);
    EXPECT_EQ(appsWithPictures(), c.pictures);
    EXPECT_NE(log.find(c.logHas), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Faults, AppManagerFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

struct UrlCase {
    const char* name;
    const char* root;
    const char* url;
};

// Only a string is built here, so the clean game is enough and no service is started.
class ServiceUrlTest : public CleanGameTest, public testing::WithParamInterface<UrlCase> {};

// A root with or without a slash at its end must give the same address, with exactly one slash
// before the path.
TEST_P(ServiceUrlTest, IsTheRootASlashAndThePath) {
    AppManager::getInstance()->setServiceRoot(GetParam().root);
    EXPECT_EQ(AppManager::getInstance()->getServiceUrl("port/api/appList?type=5"), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, ServiceUrlTest,
    testing::Values(UrlCase{"Host", "http://apps.example.com", "http://apps.example.com/port/api/appList?type=5"},
                    UrlCase{"HostAndSlash", "http://apps.example.com/", "http://apps.example.com/port/api/appList?type=5"},
                    UrlCase{"Https", "https://apps.example.com:8443", "https://apps.example.com:8443/port/api/appList?type=5"},
                    UrlCase{"BasePath", "https://example.com/cone", "https://example.com/cone/port/api/appList?type=5"},
                    UrlCase{"BasePathAndSlash", "https://example.com/cone/", "https://example.com/cone/port/api/appList?type=5"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

}  // namespace
