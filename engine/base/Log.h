#pragma once
// One line per message on stderr. Debug lines appear only when verbose logging is on.
#include <string>

namespace engine {

void logLine(const std::string& line);
void logDebug(const std::string& line);
void setVerboseLogging(bool on);
bool isVerboseLogging();

}  // namespace engine
