#include "engine/platform/web/WebSettingsStore.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/net/Json.h"

namespace {

// Reading or writing localStorage throws where the browser refuses it (a SecurityError) and
// writing throws when the origin's quota is full (a QuotaExceededError). Each answer is a
// text written into `out` (its UTF-8 length is returned; a longer one is asked again with
// room for it): a first character of '=' then the value, '-' for nothing kept, '!' then
// the browser's reason.
// clang-format off
EM_JS(int, cone_storage_read, (const char* key, char* out, int room), {
    var answer;
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        answer = value === null ? "-" : "=" + value;
    } catch (e) {
        answer = "!" + (e && e.name ? e.name : String(e));
    }
    stringToUTF8(answer, out, room);
    return lengthBytesUTF8(answer);
});
EM_JS(int, cone_storage_write, (const char* key, const char* value, char* out, int room), {
    var answer = "-";
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
        answer = "!" + (e && e.name ? e.name : String(e));
    }
    stringToUTF8(answer, out, room);
    return lengthBytesUTF8(answer);
});
// clang-format on

std::string readAnswer(const std::string& key) {
    std::string out(256, '\0');
    int length = cone_storage_read(key.c_str(), out.data(), static_cast<int>(out.size()));
    if (length >= static_cast<int>(out.size())) {
        out.assign(static_cast<std::size_t>(length) + 1, '\0');
        length = cone_storage_read(key.c_str(), out.data(), static_cast<int>(out.size()));
    }
    out.resize(static_cast<std::size_t>(std::min<int>(length, static_cast<int>(out.size()) - 1)));
    return out;
}

std::string writeAnswer(const std::string& key, const std::string& value) {
    std::string out(256, '\0');
    const int length = cone_storage_write(key.c_str(), value.c_str(), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(std::min<int>(length, static_cast<int>(out.size()) - 1)));
    return out;
}

}  // namespace

namespace engine::web {

void WebSettingsStore::reportOnce(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    logLine("settings: the browser's storage " + what + "; the game plays on with the defaults");
}

SettingsMap WebSettingsStore::load() {
    const std::string answer = readAnswer(key_);
    SettingsMap values;
    if (answer.empty() || answer[0] == '-') return values;
    if (answer[0] == '!') {
        reportOnce("cannot be read (" + answer.substr(1) + ")");
        return values;
    }
    const std::optional<json::Value> document = json::parse(answer.substr(1));
    if (!document || !document->is_object()) {
        // Written by another build or by hand: read as nothing, replaced on the next save.
        reportOnce("held damaged settings, which are ignored");
        return values;
    }
    for (const auto& [name, value] : document->items()) {
        if (value.is_string()) values[name] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number()) values[name] = value.dump();
    }
    return values;
}

bool WebSettingsStore::save(const SettingsMap& values, std::string* error) {
    json::Value document = json::Value::object();
    for (const auto& [name, value] : values) document[name] = value;
    const std::string answer = writeAnswer(key_, document.dump());
    if (answer.empty() || answer[0] != '!') return true;
    const std::string reason = answer.substr(1) == "QuotaExceededError" ? "is full" : "refuses to keep them (" + answer.substr(1) + ")";
    if (error) *error = "the browser's storage " + reason;
    return false;
}

}  // namespace engine::web
