#pragma once
// What both of HttpClient's transports share: the scheme rule, the body limit, error texts.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::http {

// Error texts and schemes as one printable line.
inline std::string oneLine(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    for (char& c : text)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
    return text;
}

inline long toMillis(double seconds) {
    return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000.0));
}

inline std::size_t bodyLimit(const HttpRequest& request, const HttpClient::Settings& settings) {
    if (request.maxBodyBytes == 0) return settings.maxBodyBytes;
    return std::min(request.maxBodyBytes, settings.maxBodyBytes);
}

inline std::string overLimitText(std::size_t limit) {
    return "response body over the limit of " + std::to_string(limit) + " bytes";
}

}  // namespace engine::http
