#pragma once
// Which links a browser page opens for the game. Links come from the app list service over
// the network, so only web pages pass: http and https with a host, no other scheme (no
// javascript: or data: that would run in a tab), no spaces or control characters.
#include <string>

namespace host {

bool isWebLink(const std::string& link);

}  // namespace host
