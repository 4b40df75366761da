#include "engine/platform/sdl/AlsaMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace {

// alsa-lib's error handler type (alsa/error.h), written out: the game does not build
// against ALSA, it reaches the library SDL loaded.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void logAlsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512] = {};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("audio: ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
                          (function ? function : "?") + ") " + text;
    if (err != 0) message += std::string(": ") + std::strerror(err < 0 ? -err : err);
    engine::logDebug(message);
}

}  // namespace

namespace engine {

void sendAlsaMessagesToTheDebugLog() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    // Only the copy SDL has loaded already: the handler must sit in the library it uses.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(logAlsaMessage);
    // SDL's own reference keeps the library loaded while it plays.
    dlclose(alsa);
}

}  // namespace engine
