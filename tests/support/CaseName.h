#pragma once

#include <gtest/gtest.h>

#include <string>

namespace velloran::test {

// Names each row of a table-driven test after its `name` field.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};

} // namespace velloran::test
