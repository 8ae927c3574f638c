#pragma once
// Names each case of a parameterised table after its row's `name`, so that test listings
// read as words and are the same in every build.
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace plectora::testsupport {

struct CaseName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        std::string name(info.param.name);
        for (char& c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
        return name;
    }
};

} // namespace plectora::testsupport
