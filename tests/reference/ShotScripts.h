#pragma once
// The scenario that leads to a reference moment: tests/reference/shots/NAME.scn, one file
// per screenshot a screen's entry names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace golden {

inline std::string shotPath(const std::string& name) {
    const char* source = std::getenv("CONE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/reference/shots/" + name + ".scn";
}

// The file's text; "" when it holds no command (the moment of arrival itself). A missing
// file fails the calling test: a screenshot named in the table must have its play.
inline std::string shotScript(const std::string& name) {
    std::ifstream in(shotPath(name));
    if (!in) {
        ADD_FAILURE() << shotPath(name) << " is missing";
        return "";
    }
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') return text.str();
    }
    return "";
}

}  // namespace golden
