#pragma once
// Links to promoted apps come from the network. Only web pages are handed to the host;
// anything else (file:, javascript:, a bare word the opener could read as an option) is
// refused with one log line (host/Links.h says which pass).
#include <string>

// Asks the host to open the app's page, behind the parents' gate, when the link is a web page.
void promoOpenAppLink(const std::string& link);
