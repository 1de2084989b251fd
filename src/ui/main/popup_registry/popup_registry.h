#pragma once
// The game's popups by address: each popup module registers the element type it binds, and
// the game opens it by address alone, so callers need no link to the popup's module.
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/ui_man.h"

namespace bb {

class PopupRegistry {
  public:
    // Also hands the factory to the UI manager. A later registration replaces an earlier one.
    static void Register(const std::string& address, UIMan::PopupFactory factory);
    static bool Has(std::string_view address);
    // Opens the popup registered for `address` in the popup layer; null (one log line) when
    // nothing is registered or the view cannot be made.
    static std::shared_ptr<PopupBase> Open(std::string_view address);
    // How many times Open was asked for `address` (opened or not); for tests and diagnostics.
    static int OpenRequests(std::string_view address);
    // Opens it and runs `onClosed` once it has closed. When it cannot open, `onClosed` runs at
    // once if `continueOnFailure`, so a flow waiting on it goes on.
    static std::shared_ptr<PopupBase> OpenThen(std::string_view address,
                                               std::function<void()> onClosed,
                                               bool continueOnFailure);
};

}  // namespace bb
