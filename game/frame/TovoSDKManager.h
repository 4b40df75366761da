#pragma once
// The game's calls to its host. Each one looks the host method up by name and descriptor
// and is skipped silently when the host does not offer it.
#include <string>

class TovoSDKManager {
public:
    TovoSDKManager() = delete;

    // The banner flag is updated even when the host has no banner.
    static void showBanner();
    static void hideBanner();
    static void showInterstial();
    static void showCommon();
    static void onCommon();
    static void onYinSiZhengCe();
    static void onExit();
    static void onApp(const std::string& link);

    // Where the screenshot file must be written; empty when the host cannot say.
    static std::string getSDPictures();
    static void savePrintScreen();
    static void sendEmailPrintScreen();
};
