// Built into every sanitizer build (with the leak checker's suppressions): Mesa's DRI driver
// (swrast_dri.so under Xvfb, the GPU's own *_dri.so on a desktop) is never unloaded. SDL's
// window brings it in through libGLX_mesa, which unloads it again when the window closes;
// what the driver allocated is then referenced only from its own data, which is gone from
// the address space, so the leak checker saw it as leaked (240 bytes in 3 allocations under
// Xvfb, some 7 KB on a desktop), without a stack it could name to suppress. Kept loaded, its
// memory is reachable as it is in a normal run, and nothing of the game's is hidden.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void* handle) {
    using Close = int (*)(void*);
    static const Close real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const std::size_t length = std::strlen(map->l_name);
        const char* const kDriver = "_dri.so";
        if (length >= std::strlen(kDriver) && std::strcmp(map->l_name + length - std::strlen(kDriver), kDriver) == 0)
            return 0;
    }
    return real ? real(handle) : -1;
}
