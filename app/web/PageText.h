#pragma once
// What the page knows that the program does not: its own address.
#include <string>

namespace page {
// The address's search part ("?a=b"), empty when none.
std::string query();
// The folder of the page's address ("http://host/game/"), where the site's files are.
std::string siteRoot();
}  // namespace page
