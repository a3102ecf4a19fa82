#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each test of a table after the title of its row, so that a test
// reads "Suite/Fixture.Test/<title>": the last argument of
// INSTANTIATE_TEST_SUITE_P. Such titles hold letters, digits and '_' only.
struct NamedByTitle
{
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return info.param.title;
    }
};
