/*
 * Turns the query string into the argument list a command line would have given and hands it to
 * parseOptions, so values are judged there. Names it does not know are dropped without an error.
 * checkSitePath is a separate step, which the caller runs on the script's path.
 */
#include "app/UrlOptions.h"

#include <vector>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a space, "%XX" a byte; a broken escape stays as written.
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // An escape needs both digits inside the text, so "%4" at the end is copied as it is.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, the slash.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

ParseResult parseUrlOptions(const std::string& query) {
    std::vector<std::string> args;
    std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        // The pair is split before decoding, so an encoded "&" or "=" stays part of the value.
        const std::size_t equals = pair.find('=');
        const std::string name = decode(pair.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : decode(pair.substr(equals + 1));
        if (name == "mute" || name == "verbose") {
            // A bare "mute" has an empty value and switches the flag on.
            if (value != "0" && value != "false") args.push_back("--" + name);
        } else if (name == "seed" || name == "start-scene" || name == "app-list-url" || name == "script") {
            args.push_back("--" + name);
            args.push_back(value);
        }
    }
    return parseOptions(args);
}

std::string checkSitePath(const std::string& path) {
    if (path.empty()) return "the script's path is empty";
    if (path[0] == '/' || path[0] == '\\') return "the script must be a path on this site, not " + path;
    if (path.find(':') != std::string::npos) return "the script must be a path on this site, not a URL: " + path;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Whole steps are compared: "a/../b" is refused, while "a..b" passes.
        if (path.compare(start, end - start, "..") == 0) return "the script's path may not step out with '..': " + path;
        start = end + 1;
    }
    return "";
}
