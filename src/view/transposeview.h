#pragma once
// The Transpose dialog without a toolkit: the amount and what its field shows.
#include <cstdint>
#include <string>

namespace plectora {

struct TransposeDialogModel {
    std::int8_t transposeby = 0;
    std::string edittext = "0"; // the amount the arrows set, or what was typed
};

} // namespace plectora
