#pragma once
// GEvent: one process-wide publish/subscribe table from event name to an ordered handler list.
// Main thread only, no lock. A dispatch runs on the list as it was when the send began, so
// binds and releases made by handlers take effect from the next send. The bus catches nothing:
// a handler's exception leaves Send and the remaining handlers of that dispatch do not run.
#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/core/events.h"

namespace bb {

using EventPayload = std::any;

// A handler with an identity: two handlers are the same when they call the same function on
// the same object. Built from (object, member function), from a free function, or from an
// explicit (owner, key) pair for lambdas. A default-constructed handler is null.
class EventHandler {
  public:
    using Function = std::function<void(const EventPayload&)>;

    EventHandler() = default;
    EventHandler(std::nullptr_t) {}

    // obj->method(payload). The object is identified as the C the method is called on.
    template <class T, class C>
    requires std::derived_from<T, C> EventHandler(T* obj, void (C::*method)(const EventPayload&))
        : _owner(static_cast<C*>(obj)), _tag(&kTag<decltype(method)>) {
        StoreKey(method);
        C* target = obj;
        _fn = [target, method](const EventPayload& data) { (target->*method)(data); };
    }
    // obj->method(), payload ignored.
    template <class T, class C>
    requires std::derived_from<T, C> EventHandler(T* obj, void (C::*method)())
        : _owner(static_cast<C*>(obj)), _tag(&kTag<decltype(method)>) {
        StoreKey(method);
        C* target = obj;
        _fn = [target, method](const EventPayload&) { (target->*method)(); };
    }
    // A free function; identity is the function.
    EventHandler(void (*fn)(const EventPayload&)) : _tag(&kTag<decltype(fn)>) {
        StoreKey(fn);
        _fn = fn;
    }
    // A callable whose identity is (owner, key): bind and release with equal pairs.
    EventHandler(const void* owner, std::string key, Function fn)
        : _owner(owner), _name(std::move(key)), _fn(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(_fn); }
    void operator()(const EventPayload& data) const { _fn(data); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        if (!a._fn || !b._fn) {
            return !a._fn && !b._fn;
        }
        return a._owner == b._owner && a._tag == b._tag && a._key == b._key && a._name == b._name;
    }

  private:
    template <class M>
    static inline const char kTag = 0;

    template <class M>
    void StoreKey(const M& m) {
        static_assert(sizeof(M) <= sizeof(_key) && std::is_trivially_copyable_v<M>);
        std::memcpy(_key.data(), &m, sizeof(M));
    }

    const void* _owner = nullptr;
    const void* _tag = nullptr;  // distinguishes the kind of function stored in _key
    std::array<unsigned char, 16> _key{};
    std::string _name;
    Function _fn;
};

// Text of a bus key: an Events member gives its name, a string itself, an integer its digits.
inline std::string EventKeyText(Events evt) {
    return EventName(evt);
}
inline std::string EventKeyText(std::string_view name) {
    return std::string(name);
}
template <std::integral I>
std::string EventKeyText(I value) {
    return std::to_string(value);
}

template <class K>
concept EventKey = requires(const K& k) {
    { EventKeyText(k) } -> std::convertible_to<std::string>;
};

class GEvent {
  public:
    using HandlerList = std::vector<EventHandler>;
    // Lists are shared immutable snapshots: a dispatch keeps the one it started with.
    using Table = std::unordered_map<std::string, std::shared_ptr<const HandlerList>>;

    // The table, created on first use with room for 50 names. An empty name is a caller error
    // (std::invalid_argument) in every operation below.
    static const Table& EventTable();

    // Appends `callback`; a null callback only creates the entry when the name has none.
    static void Bind(std::string_view eventName, EventHandler callback);
    // Removes the last occurrence of `callback`; the entry goes when its list is left empty.
    static void Release(std::string_view eventName, const EventHandler& callback);
    static bool Has(std::string_view eventName);
    static void Send(std::string_view eventName, const EventPayload& data = {});

    static void Bind(Events evt, EventHandler callback) {
        Bind(EventName(evt), std::move(callback));
    }
    static void Release(Events evt, const EventHandler& callback) {
        Release(EventName(evt), callback);
    }
    static bool Has(Events evt) { return Has(EventName(evt)); }

    // Typed key: an Events member is sent under its name, other keys under their text.
    template <EventKey K>
    requires(!std::convertible_to<K, std::string_view>) static void Send(
        const K& evt, const EventPayload& data = {}) {
        Send(std::string_view(EventKeyText(evt)), data);
    }

  private:
    static Table& MutableTable();
};

}  // namespace bb
