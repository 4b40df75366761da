#pragma once
// XML property lists (the particle files): a small value tree of strings, numbers,
// booleans, byte data, arrays and dictionaries whose keys keep the file's order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    using Data = std::vector<std::uint8_t>;
    enum class Type { String, Integer, Real, Bool, Data, Array, Dict };

    PlistValue() = default;
    explicit PlistValue(std::string s) : value_(std::move(s)) {}
    explicit PlistValue(std::int64_t i) : value_(i) {}
    explicit PlistValue(double d) : value_(d) {}
    explicit PlistValue(bool b) : value_(b) {}
    explicit PlistValue(Data d) : value_(std::move(d)) {}
    explicit PlistValue(Array a) : value_(std::move(a)) {}
    explicit PlistValue(Dict d) : value_(std::move(d)) {}

    Type type() const { return static_cast<Type>(value_.index()); }

    // Each accessor answers only for its own type: a wrong type counts as absent.
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    std::optional<std::int64_t> integer() const;
    std::optional<double> number() const;  // an integer or a real
    std::optional<bool> boolean() const;
    const Data* data() const { return std::get_if<Data>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dict* dict() const { return std::get_if<Dict>(&value_); }

    // In a dictionary, the value of the first entry with this key; null otherwise.
    const PlistValue* find(std::string_view key) const;

private:
    // The order matches Type.
    std::variant<std::string, std::int64_t, double, bool, Data, Array, Dict> value_;
};

// `source` names the document in error texts.
std::optional<PlistValue> parsePropertyList(std::string_view xml, const std::string& source, std::string* error = nullptr);
// The name is found through FileUtils; an absolute path is read as is.
std::optional<PlistValue> readPropertyListFile(const std::string& name, std::string* error = nullptr);

}  // namespace engine
