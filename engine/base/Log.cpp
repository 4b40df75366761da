/*
 * Writes messages to stderr; the text is passed as an argument, not as the format, so percent
 * signs print unchanged.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
bool& verbose() {
    static bool on = false;
    return on;
}
}  // namespace

void logLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
void logDebug(const std::string& line) {
    if (verbose()) logLine(line);
}
void setVerboseLogging(bool on) { verbose() = on; }
bool isVerboseLogging() { return verbose(); }

}  // namespace engine
