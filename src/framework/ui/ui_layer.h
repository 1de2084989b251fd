#pragma once

namespace bb {

// UI layers, drawn in the order of their nodes in the UI root.
enum class UILayer { Content = 0, Popup = 1, Toast = 2, Top = 3, Tutorial = 4 };

}  // namespace bb
