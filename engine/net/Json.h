#pragma once
// Reading JSON replies: a member of the wrong type counts as absent, so callers only
// ever see the well-formed case or nothing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

using Value = nlohmann::json;

// Absent when the text is not one JSON document. When an object repeats a member name,
// the first one wins.
std::optional<Value> parse(std::string_view text);

// The member of an object, or null when `object` is not an object or has no such member.
const Value* member(const Value& object, std::string_view key);
const Value* getObject(const Value& object, std::string_view key);
const Value* getArray(const Value& object, std::string_view key);
// A JSON integer that fits in 32 bits; a fraction, a text or a bigger number is absent.
std::optional<int> getInt(const Value& object, std::string_view key);
std::optional<std::string> getString(const Value& object, std::string_view key);

}  // namespace engine::json
