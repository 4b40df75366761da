#pragma once
// A small XML reader for the game's own documents (the particle files): elements and their
// text, nothing else kept. It takes the XML declaration, comments, processing instructions,
// a DOCTYPE, CDATA sections and the predefined and numeric character references; attributes
// are checked and dropped. Malformed input is refused with what is wrong and its line.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct XmlElement {
    std::string name;
    // The character data directly inside the element, pieces between children joined.
    std::string text;
    std::vector<std::unique_ptr<XmlElement>> children;
};

struct XmlError {
    std::string what;
    int line = 1;
};

// Elements nested deeper than this are refused, so a hostile file cannot exhaust the stack
// of whoever walks the tree.
inline constexpr int kMaxXmlDepth = 256;

// The root element, or the error.
std::optional<XmlElement> parseXml(std::string_view text, XmlError* error);

}  // namespace engine
