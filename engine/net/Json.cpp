#include "engine/net/Json.h"

#include <limits>
#include <set>
#include <vector>

namespace engine::json {

std::optional<Value> parse(std::string_view text) {
    // The parser keeps the last of repeated member names; the callback drops the later
    // ones instead. Keys arrive one level deeper than their object's start, and the
    // parser skips the end event of a dropped object, so the names seen are kept per depth.
    std::vector<std::set<std::string>> seen;
    auto keepFirst = [&seen](int depth, Value::parse_event_t event, Value& parsed) {
        const auto level = static_cast<std::size_t>(depth);
        if (event == Value::parse_event_t::object_start) {
            seen.resize(level + 1);
            seen[level].clear();
        } else if (event == Value::parse_event_t::key && level >= 1 && level <= seen.size()) {
            return seen[level - 1].insert(parsed.get<std::string>()).second;
        }
        return true;
    };
    Value doc = Value::parse(text.begin(), text.end(), keepFirst, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

const Value* member(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Value* getObject(const Value& object, std::string_view key) {
    const Value* v = member(object, key);
    return v && v->is_object() ? v : nullptr;
}

const Value* getArray(const Value& object, std::string_view key) {
    const Value* v = member(object, key);
    return v && v->is_array() ? v : nullptr;
}

std::optional<int> getInt(const Value& object, std::string_view key) {
    const Value* v = member(object, key);
    if (!v) return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<std::string> getString(const Value& object, std::string_view key) {
    const Value* v = member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

}  // namespace engine::json
