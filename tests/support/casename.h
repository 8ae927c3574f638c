#pragma once
// Names each case of a parameterised table after its row's `name`, or after the value itself
// for a table of plain numbers or texts, so that test listings read as words and are the
// same in every build.
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace plectora::testsupport {

struct CaseName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        std::string name;
        if constexpr (std::is_arithmetic_v<Row>)
            name = std::to_string(info.param);
        else if constexpr (std::is_convertible_v<Row, std::string>)
            name = info.param;
        else
            name = info.param.name;
        for (char& c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
        return name;
    }
};

} // namespace plectora::testsupport
