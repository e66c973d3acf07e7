#pragma once
// Helpers shared by the virtual panel's tests.

#include <gtest/gtest.h>

#include <string>

#include "sim/FaultInjector.h"

namespace quorin::sim::test {

// Names a parameterised case after its `name` field.
struct ParamName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
        return param.param.name;
    }
};

inline FaultOptions Faults(void (*change)(FaultOptions&)) {
    FaultOptions options;
    change(options);
    return options;
}

}  // namespace quorin::sim::test
