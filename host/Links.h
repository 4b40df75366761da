#pragma once
// Which links leave the game. Links come from the app list service over the network, so
// only web pages pass: http and https with a host, no other scheme (no javascript: or
// data: that would run in a tab, nothing an opener could read as an option), no spaces or
// control characters. The desktop also opens its own local pages (host/desktop/LinkPolicy.h).
#include <string>

namespace host {

// http:// or https:// (any case) followed by a host, in one word of at most 4096 bytes.
bool isWebLink(const std::string& link);
// One word of at most 4096 bytes: no spaces or control characters.
bool isPlainLinkText(const std::string& link);
bool startsWithNoCase(const std::string& text, const std::string& prefix);
// The link made safe to show on one log line.
std::string printableLink(const std::string& link);

}  // namespace host
