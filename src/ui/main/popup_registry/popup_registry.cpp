/*
 * Keeps a table of popup factories by address and opens popups from it through the UI manager.
 * Modules must register before anyone opens their address. A second table counts open requests,
 * and OpenThen builds on Open by hooking the popup's close handler.
 */
#include "ui/main/popup_registry/popup_registry.h"

#include <map>

#include "platform/log/log.h"

namespace bb {

namespace {

// Function-local statics are built on first use, so a registration made during static
// initialisation finds a live map. The transparent std::less<> allows lookup by string_view
// without building a string.
std::map<std::string, UIMan::PopupFactory, std::less<>>& Factories() {
    static std::map<std::string, UIMan::PopupFactory, std::less<>> factories;
    return factories;
}

std::map<std::string, int, std::less<>>& Requests() {
    static std::map<std::string, int, std::less<>> requests;
    return requests;
}

}  // namespace

int PopupRegistry::OpenRequests(std::string_view address) {
    auto it = Requests().find(address);
    return it == Requests().end() ? 0 : it->second;
}

void PopupRegistry::Register(const std::string& address, UIMan::PopupFactory factory) {
    // The copy for this table comes first, because the next line moves the factory away.
    Factories()[address] = factory;
    UIMan::Instance().RegisterPopupFactory(address, std::move(factory));
}

bool PopupRegistry::Has(std::string_view address) {
    return Factories().find(address) != Factories().end();
}

std::shared_ptr<PopupBase> PopupRegistry::Open(std::string_view address) {
    // Counted before the lookup, so failed requests count too.
    ++Requests()[std::string(address)];
    auto it = Factories().find(address);
    if (it == Factories().end() || !it->second) {
        log::Warning("<color=orange>--- No popup registered for {}</color>", address);
        return nullptr;
    }
    return UIMan::Instance().OpenPopupWith(address, it->second);
}

std::shared_ptr<PopupBase> PopupRegistry::OpenThen(std::string_view address,
                                                   std::function<void()> onClosed,
                                                   bool continueOnFailure) {
    auto popup = Open(address);
    if (!popup) {
        if (continueOnFailure && onClosed)
            onClosed();
        return nullptr;
    }
    // The handler already on the popup is kept and runs first, ahead of onClosed.
    auto previous = std::move(popup->FinishCloseHandle);
    popup->FinishCloseHandle = [previous = std::move(previous), onClosed = std::move(onClosed)] {
        if (previous)
            previous();
        if (onClosed)
            onClosed();
    };
    return popup;
}

}  // namespace bb
