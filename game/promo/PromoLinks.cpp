/*
 * Passes an app's web link to the host through the parents' gate.
 */
#include "game/promo/PromoLinks.h"

#include "engine/base/Log.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoSDKManager.h"
#include "host/Links.h"

void promoOpenAppLink(const std::string& link) {
    if (!host::isWebLink(link)) {
        engine::logLine("not opening the app link '" + host::printableLink(link) + "': only http and https links are opened");
        return;
    }
    // Captures a copy, so the answer may come after the caller's string is gone.
    TovoParentsGate::ask([link] { TovoSDKManager::onApp(link); });
}
