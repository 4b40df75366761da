#pragma once
// Names a parameterised case after what its PrintTo says of it, so that a case reads as
// "cover_cuts_top_and_bottom" in the output, never as "/3" with a byte dump.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct NamedAfterPrintTo {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name = ::testing::PrintToString(info.param);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name.empty() ? std::to_string(info.index) : name;
    }
};
