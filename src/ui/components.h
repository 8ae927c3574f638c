#pragma once
// The main window's components in their numbered order.
#include <array>
#include <optional>
#include <string_view>

namespace plectora {

constexpr int componentcount = 158;

// Component k of the main window is componentnames()[k].
const std::array<std::string_view, componentcount>& componentnames();
std::optional<int> componentnumber(std::string_view name);

} // namespace plectora
