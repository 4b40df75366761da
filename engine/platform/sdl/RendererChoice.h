#pragma once
// Which SDL renderer a window gets. A 2D game on a software OpenGL (Mesa's llvmpipe or
// softpipe, SwiftShader) pays 100-350 ms to create the context and gains nothing over
// SDL's own software renderer, which also copies our pictures 1:1 from their drawn size.
//
// "auto" decides before any OpenGL context exists: without a GPU render node
// (/dev/dri/renderD*) that this process may open, or with LIBGL_ALWAYS_SOFTWARE set, OpenGL
// could only be software, so the window gets the software renderer; otherwise OpenGL. Once
// an OpenGL renderer runs, the driver's name is checked: a software one is swapped for SDL's
// software renderer at once (a machine whose GPU node cannot draw for this display).
#include <string>
#include <vector>

namespace engine::sdl {

enum class RendererKind { Software, OpenGL };

struct RendererProbe {
    std::vector<std::string> renderNodes;  // paths of GPU render nodes this process can open
    bool softwareForced = false;           // LIBGL_ALWAYS_SOFTWARE is set to a true value
};

// The machine as it is now.
RendererProbe probeRenderer();
// "software", "opengl" or "auto" (anything else counts as auto); `why` says how it was chosen.
RendererKind chooseRenderer(const std::string& wanted, const RendererProbe& probe, std::string* why = nullptr);
// Whether an OpenGL driver's renderer string names a CPU rasteriser.
bool isSoftwareOpenGL(const std::string& glRenderer);

}  // namespace engine::sdl
