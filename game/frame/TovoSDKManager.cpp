/*
 * Forwards the game's requests to the host through one helper, which finds a static method by name
 * and descriptor and calls it. The banner calls also record the wanted state in TovoData, where
 * the dialog layer reads it.
 */
#include "game/frame/TovoSDKManager.h"

#include "game/frame/TovoData.h"
#include "host/HostBridge.h"

namespace {

// Descriptors in JNI form: argument types in the brackets, return type after them, V for void.
constexpr const char* kVoid = "()V";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kToString = "()Ljava/lang/String;";

// Returns an empty string when there is no host or no such method, so a caller cannot tell that
// from an empty answer.
std::string callHost(const char* name, const char* descriptor, const host::HostArgs& args = {}) {
    host::Host* h = host::currentHost();
    if (!h) return {};
    std::optional<host::HostMethod> method = h->findStaticMethod(name, descriptor);
    if (!method || !*method) return {};
    return (*method)(args);
}

}  // namespace

void TovoSDKManager::showBanner() {
    TovoData::getInstance()->setBannerVisible(true);
    callHost("showBanner", kVoid);
}

void TovoSDKManager::hideBanner() {
    TovoData::getInstance()->setBannerVisible(false);
    callHost("hideBanner", kVoid);
}

void TovoSDKManager::showInterstial() { callHost("showInterstitial", kVoid); }
void TovoSDKManager::showCommon() { callHost("showCommon", kVoid); }
void TovoSDKManager::onCommon() { callHost("onCommon", kVoid); }
void TovoSDKManager::onYinSiZhengCe() { callHost("onYinSiZhengCe", kVoid); }
void TovoSDKManager::onExit() { callHost("onExit", kVoid); }
void TovoSDKManager::onApp(const std::string& link) { callHost("onApp", kStringToVoid, {link}); }

std::string TovoSDKManager::getSDPictures() { return callHost("getSDPictures", kToString); }
void TovoSDKManager::savePrintScreen() { callHost("savePrintScreen", kVoid); }
void TovoSDKManager::sendEmailPrintScreen() { callHost("sendEmailPrintScreen", kVoid); }
