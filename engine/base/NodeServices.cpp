/*
 * Keeps a non-owning pointer to the current services; asking for them while it is null prints a
 * message and aborts the program.
 */
#include "engine/base/NodeServices.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
NodeServices* installed = nullptr;
}  // namespace

NodeServices& NodeServices::get() {
    if (!installed) {
        std::fprintf(stderr, "engine: a node needs the director, and none has been made\n");
        std::abort();
    }
    return *installed;
}

void NodeServices::install(NodeServices* services) { installed = services; }

}  // namespace engine
