// JSON replies come from the network: parsing never throws, and every accessor answers
// for every member of whatever was parsed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/Json.h"

namespace {

// Puts each key through all the accessors whatever type its value has, so mismatched types are
// tried as well as matching ones.
void walk(const engine::json::Value& v, int depth) {
    // Bounds this function's own recursion; values nested deeper are left unvisited.
    if (depth > 64) return;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            (void)engine::json::member(v, key);
            (void)engine::json::getObject(v, key);
            (void)engine::json::getArray(v, key);
            (void)engine::json::getInt(v, key);
            (void)engine::json::getString(v, key);
            walk(it.value(), depth + 1);
        }
    } else if (v.is_array()) {
        // Items need not be objects, so the lookup of "id" also meets numbers, strings and nulls.
        for (const auto& item : v) {
            (void)engine::json::getInt(item, "id");
            walk(item, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no terminating zero, so its length must travel with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::json::parse(text);
    if (doc) walk(*doc, 0);
    return 0;
}
