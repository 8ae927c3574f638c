#pragma once
// Whole-pattern operations as test parameters, named after their menu entries.
#include "view/mainmodel.h"
#include <ostream>
#include <string>

namespace plectora {

struct NamedOperation {
    const char* name;
    void (*run)(MainModel&);
};

inline void PrintTo(const NamedOperation& op, std::ostream* os) {
    *os << op.name;
}

} // namespace plectora
