#pragma once
// The page's address as the game's options: ?mute=1, ?seed=N, ?start-scene=N,
// ?app-list-url=URL, ?script=PATH and ?verbose=1 mean what --mute, --seed, --start-scene,
// --app-list-url, --script and --verbose mean on the command line, checked by the same parser.
// Other parameters are the page's business and are left alone.
#include <string>

#include "app/Options.h"

// `query` is the address's search part, with or without its leading "?".
ParseResult parseUrlOptions(const std::string& query);

// A script's PATH must name a file of the page's own site: a relative path without a
// scheme, without "//" in front, without ".." steps. Empty when it does; the reason otherwise.
std::string checkSitePath(const std::string& path);
