/* Preloaded into the game by first_frame.sh: at the first SDL_RenderPresent it writes the
 * wall-clock time to $CONE_FIRST_FRAME_FILE and ends the process, so the script can time
 * exec -> first presented frame without the game knowing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("CONE_FIRST_FRAME_FILE");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (out) {
        fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        fclose(out);
    }
    _exit(0);
}
