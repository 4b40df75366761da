// The phone host against a real Java virtual machine: the test helper classes in
// tests/jni/java record what reaches them.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoSDKManager.h"
#include "host/jni/JavaStrings.h"
#include "host/jni/JniHost.h"

// Under the sanitizers the JVM handles its own SIGSEGV (null checks, safepoint polls); its
// leaks at exit are among the system libraries' in tests/sanitizers/lsan.supp.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }

namespace {

// Runs the phone host inside a real virtual machine and compares what the Java helpers recorded
// with what the game sent. The environment creates the machine once and leaves it in gVm, which
// env() and the hosts share. A typical test installs a host for one helper class, calls
// TovoSDKManager and reads the result back from the Java journal, which the fixture clears
// beforehand. The last tests check the string conversions alone, without the machine.
JavaVM* gVm = nullptr;

// One VM per process: a JVM cannot be created again once destroyed.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option keeps a bare pointer into this string, so the string must live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + CONE_JNI_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // the game's process keeps its own signals
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JNIEnv* env = nullptr;
        // Creating the machine also attaches the calling thread, so env() works on the test thread
        // from here on. The local env is not kept, as env() asks for it again.
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        engine::sdl::installImageCodec();
    }
};
// The initialiser registers the environment before main starts the tests. Googletest takes
// ownership of the object, so nothing here deletes it.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Gives the JNIEnv of the calling thread, which is valid on that thread alone. On a thread that is
// not attached the result is null.
JNIEnv* env() {
    void* e = nullptr;
    gVm->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

// Calls a static method of cone.test.Journal.
std::string journalString(const char* method) {
    JNIEnv* e = env();
    jclass journal = e->FindClass("cone/test/Journal");
    jmethodID m = e->GetStaticMethodID(journal, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(journal, m));
    std::string result = host::jni::fromJavaString(e, text);
    // The test thread does not return into Java between calls, so local references are not freed
    // by themselves. Without these deletes the journal's own strings would pile up.
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(journal);
    return result;
}
int journalInt(const char* method) {
    JNIEnv* e = env();
    jclass journal = e->FindClass("cone/test/Journal");
    const int n = e->CallStaticIntMethod(journal, e->GetStaticMethodID(journal, method, "()I"));
    e->DeleteLocalRef(journal);
    return n;
}

// Returns a local reference that the caller has to delete.
jobject systemClassLoader(JNIEnv* e) {
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    jmethodID get = e->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = e->CallStaticObjectMethod(loaderClass, get);
    e->DeleteLocalRef(loaderClass);
    return loader;
}

// The UTF-16 units of a string as the journal writes them.
std::string units(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        // Four hex digits and the terminator fit the buffer, since a unit is at most ffff. "ab"
        // becomes "0061 0062", and U+1F366 becomes its surrogate pair "d83c df66".
        std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(c));
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gVm, nullptr);
        JNIEnv* e = env();
        jclass journal = e->FindClass("cone/test/Journal");
        // The journal is static and the machine outlives each test, so lines from the test before
        // would otherwise show up in this one.
        e->CallStaticVoidMethod(journal, e->GetStaticMethodID(journal, "clear", "()V"));
        e->DeleteLocalRef(journal);
    }
    // Looks for a pending exception while the test's host is still installed, then removes the
    // host so that the next test starts without one.
    void TearDown() override {
        EXPECT_FALSE(env()->ExceptionCheck()) << "an exception was left pending";
        host::installHost(nullptr);
    }
    void useHost(const char* helperClass) {
        JNIEnv* e = env();
        jobject loader = systemClassLoader(e);
        host::installHost(std::make_unique<host::JniHost>(gVm, helperClass, loader));
        // The reference dies as soon as the host is built, so a host that needs the loader later
        // must hold a reference of its own.
        e->DeleteLocalRef(loader);
    }
};

// The accented letter takes two bytes in UTF-8, and the last character lies beyond the 16-bit
// range. JNI's modified UTF-8 encodes that last one differently from standard UTF-8, so a plain
// byte hand-over would garble it.
const std::string kStrangeLink = "https://example.com/app?name=Cr\u00e8me \U0001F366";

TEST_F(JniHostTest, EveryBridgeCallArrivesWithItsArguments) {
    useHost("cone.test.RecordingHost");
    TovoSDKManager::showBanner();
    TovoSDKManager::hideBanner();
    TovoSDKManager::showInterstial();
    TovoSDKManager::showCommon();
    TovoSDKManager::onCommon();
    TovoSDKManager::onYinSiZhengCe();
    TovoSDKManager::onApp("ab");
    TovoSDKManager::savePrintScreen();
    TovoSDKManager::sendEmailPrintScreen();
    TovoSDKManager::onExit();
    EXPECT_EQ(journalString("lines"),
              "showBanner\nhideBanner\nshowInterstitial\nshowCommon\nonCommon\nonYinSiZhengCe\nonApp 0061 "
              "0062\nsavePrintScreen\nsendEmailPrintScreen\nonExit");
}

TEST_F(JniHostTest, ALinkBeyondAsciiArrivesAsTheSameCharacters) {
    useHost("cone.test.RecordingHost");
    TovoSDKManager::onApp(kStrangeLink);
    EXPECT_EQ(journalString("lines"), "onApp " + units(u"https://example.com/app?name=Cr\u00e8me \U0001F366"));
}

TEST_F(JniHostTest, ThePicturePathComesBackIntactAndTheScreenshotIsWrittenThere) {
    useHost("cone.test.RecordingHost");
    const std::string path = TovoSDKManager::getSDPictures();
    // The machine runs inside this process, so the Java side and getpid() see the same process id.
    // It also keeps parallel runs from sharing a file.
    EXPECT_EQ(path, std::filesystem::temp_directory_path().string() + "/cone-jni-" + std::to_string(getpid()) +
                        "-cr\u00e8me-\U0001F366.png");
    engine::Image picture(4, 3);
    std::string error;
    ASSERT_TRUE(picture.writeFile(path, &error)) << error;
    auto back = engine::Image::decodeFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->getWidth(), 4);
    std::filesystem::remove(path);
}

TEST_F(JniHostTest, MissingMethodsAndClassesAreSkippedAndTheBannerFlagStillChanges) {
    useHost("cone.test.PartialHost");
    // Starts from false so that the check two lines below proves showBanner changed the flag
    // although no Java method took the call.
    TovoData::getInstance()->setBannerVisible(false);
    TovoSDKManager::showBanner();
    EXPECT_TRUE(TovoData::getInstance()->getBannerVisible());
    TovoSDKManager::onApp("link");  // offered only with another descriptor
    EXPECT_EQ(TovoSDKManager::getSDPictures(), "");
    // A method the class does offer still gets through after the skipped ones, and its line is the
    // sole one in the journal.
    TovoSDKManager::onExit();
    EXPECT_EQ(journalString("lines"), "partial onExit");

    useHost("cone.test.NoSuchHost");
    TovoSDKManager::hideBanner();
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible());
    host::installHost(std::make_unique<host::JniHost>(gVm, "cone.test.NoSuchHost"));  // FindClass, no loader
    // Passes by returning normally. A failed class lookup raises a Java exception, and TearDown
    // would report it if the host left it pending.
    TovoSDKManager::onExit();
}

TEST_F(JniHostTest, AThrowingMethodLeavesNothingPendingAndTheGameGoesOn) {
    useHost("cone.test.ThrowingHost");
    TovoSDKManager::showBanner();
    // Most JNI calls are not allowed while an exception is pending, so the host has to clear it
    // before the next bridge call.
    EXPECT_FALSE(env()->ExceptionCheck());
    TovoSDKManager::onApp(kStrangeLink);
    EXPECT_EQ(TovoSDKManager::getSDPictures(), "");
    EXPECT_FALSE(env()->ExceptionCheck());
    useHost("cone.test.RecordingHost");
    TovoSDKManager::onExit();
    EXPECT_EQ(journalString("lines"), "onExit");
}

TEST_F(JniHostTest, TenThousandCallsKeepNoStringTheyCrossedWithReachable) {
    useHost("cone.test.RecordingHost");
    // Each round sends one string into Java and brings one back, so 5000 rounds give the 10000
    // tracked strings expected below.
    for (int i = 0; i < 5000; ++i) {
        TovoSDKManager::onApp(kStrangeLink);
        TovoSDKManager::getSDPictures();
    }
    EXPECT_EQ(journalInt("tracked"), 10000);
    // A local reference the host forgot would keep its string alive on this attached thread.
    EXPECT_EQ(journalInt("stillReachable"), 0);
}

TEST_F(JniHostTest, AThreadThatWasNotAttachedIsAttachedOnceAndDetachedAtTheEnd) {
    // Both variables start with the value the test does not expect. A failed ASSERT leaves just
    // the lambda, and the checks after the join then fail too.
    bool attachedDuring = false;
    jint afterwards = JNI_OK;
    std::thread game([&] {
        {
            host::JniHost jniHost(gVm, "cone.test.RecordingHost");
            auto method = jniHost.findStaticMethod("onCommon", "()V");
            ASSERT_TRUE(method);
            (*method)({});
            void* e = nullptr;
            attachedDuring = gVm->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK;
        }
        // The inner block has ended, so the host and the method it returned are already destroyed
        // when the thread asks again.
        void* e = nullptr;
        afterwards = gVm->GetEnv(&e, JNI_VERSION_1_6);
    });
    // The results are read after the join, which makes the other thread's writes visible here.
    game.join();
    EXPECT_TRUE(attachedDuring);
    EXPECT_EQ(afterwards, JNI_EDETACHED);
    EXPECT_EQ(journalString("lines"), "onCommon");
}

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }
class JavaStringsTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(JavaStringsTest, Utf8AndUtf16ConvertBothWays) {
    EXPECT_EQ(host::jni::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(host::jni::utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}
// The row with a NUL passes its length of 3, because a string built from the bare literal would
// end after "a".
INSTANTIATE_TEST_SUITE_P(Texts, JavaStringsTest,
                         ::testing::Values(Utf8Case{"ascii", "abc", u"abc"},
                                           Utf8Case{"accents", "cr\u00e8me br\u00fbl\u00e9e", u"cr\u00e8me br\u00fbl\u00e9e"},
                                           Utf8Case{"beyond_the_first_plane", "\U0001F366", u"\U0001F366"},
                                           Utf8Case{"a_nul_inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.what); });

TEST(JavaStrings, MalformedTextBecomesReplacementCharacters) {
    EXPECT_EQ(host::jni::utf8ToUtf16("a\xC3"), u"a\uFFFD");              // cut short
    // These two bytes would decode to "/" (U+002F), which fits in one byte. The longer form is
    // refused, and both bytes are replaced separately.
    EXPECT_EQ(host::jni::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");      // overlong
    // The three bytes spell U+D800, half of a surrogate pair, which UTF-8 does not permit. Again
    // there is one replacement per byte.
    EXPECT_EQ(host::jni::utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(host::jni::utf16ToUtf8(std::u16string(1, u'\xD800')), "\uFFFD");
}

}  // namespace
