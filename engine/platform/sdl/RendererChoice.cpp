/*
 * Picks SDL's software or OpenGL renderer from what the machine offers. Probing gathers the facts,
 * and the choice reads nothing but those facts and the wanted name, so it also works on a probe
 * filled by hand. The driver name check is for later, once OpenGL runs.
 */
#include "engine/platform/sdl/RendererChoice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine::sdl {

RendererProbe probeRenderer() {
    RendererProbe probe;
    std::error_code error;
    // The error code keeps a missing /dev/dri from throwing: the range is then empty and no node
    // is found.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string path = entry.path().string();
        if (entry.path().filename().string().rfind("renderD", 0) != 0) continue;
        // Opening is the test: a node can be listed and still refuse this process, and then it
        // must not count.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        probe.renderNodes.push_back(path);
    }
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"))
        probe.softwareForced = *forced != '\0' && std::string(forced) != "0" && std::string(forced) != "false";
    return probe;
}

RendererKind chooseRenderer(const std::string& wanted, const RendererProbe& probe, std::string* why) {
    auto say = [&](const std::string& text) {
        if (why) *why = text;
    };
    if (wanted == "software") {
        say("software renderer: asked for");
        return RendererKind::Software;
    }
    if (wanted == "opengl") {
        say("OpenGL renderer: asked for");
        return RendererKind::OpenGL;
    }
    if (probe.softwareForced) {
        say("software renderer: LIBGL_ALWAYS_SOFTWARE makes OpenGL software");
        return RendererKind::Software;
    }
    if (probe.renderNodes.empty()) {
        say("software renderer: no GPU render node, OpenGL would be software");
        return RendererKind::Software;
    }
    say("OpenGL renderer: a GPU at " + probe.renderNodes.front());
    return RendererKind::OpenGL;
}

bool isSoftwareOpenGL(const std::string& glRenderer) {
    std::string lower = glRenderer;
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // it does not accept.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace engine::sdl
