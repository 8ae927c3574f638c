#pragma once
// The mouse buttons that the handlers tell apart.

namespace plectora {

enum class MouseButton { left, right, middle };

} // namespace plectora
