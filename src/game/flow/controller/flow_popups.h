#pragma once
// The one-off popups the level lifecycle opens, reached through makers that start-up installs
// (the popups live in their own module). A maker that is not installed counts as a popup that
// could not open: the lifecycle logs it and goes on.
#include <functional>

namespace bb {

struct FlowPopups {
    using Callback = std::function<void()>;
    // The first-run guide; `onPopupClose` starts the first level. False when it did not open.
    std::function<bool(Callback onPopupClose)> guideMoney;
    // The first completed flower; `onPopupClose` runs once it has closed.
    std::function<bool(Callback onPopupClose)> firstFlower;
    // The first-withdrawal prompt.
    std::function<bool()> firstWithdrawClaim;

    static FlowPopups& Installed();
    static void Install(FlowPopups popups) { Installed() = std::move(popups); }
};

}  // namespace bb
