/*
 * Runs handlers registered under a text key and checks the rules for binding, sending and
 * releasing them. GEvent keeps a static table from key to ordered handler list: Bind appends, Send
 * calls the list with an optional payload, and Release removes by handler identity, dropping the
 * entry once nothing is left in it. Recorders write their calls into one log per test, so a single
 * comparison shows both who ran and in what order. Later tests change the table from inside a
 * running handler, nest sends and throw, to fix what a dispatch in progress may rely on.
 */
#include "framework/core/event_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bb {
namespace {

// Records every call as "<name>:<payload int or ->".
class Recorder {
  public:
    // The log is held by reference so that several recorders write one common sequence; it must
    // outlive them.
    Recorder(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

    void OnEvent(const EventPayload& data) {
        // The pointer form of any_cast returns null for an empty payload or another type instead
        // of throwing, and that null is logged as "-".
        const int* value = std::any_cast<int>(&data);
        _log.push_back(_name + ":" + (value ? std::to_string(*value) : "-"));
    }
    void OnOther(const EventPayload&) { _log.push_back(_name + ":other"); }
    // Builds a new handler on each call. Two results still compare equal, because object and
    // method are the same, and that lets a later Release find what an earlier Bind stored.
    EventHandler Handler() { return EventHandler(this, &Recorder::OnEvent); }

  private:
    std::string _name;
    std::vector<std::string>& _log;
};

using Log = std::vector<std::string>;

TEST(EventHandler, IdentityIsSameFunctionOnSameObject) {
    Log log;
    Recorder a("a", log), b("b", log);
    EXPECT_EQ(EventHandler(&a, &Recorder::OnEvent), EventHandler(&a, &Recorder::OnEvent));
    EXPECT_FALSE(EventHandler(&a, &Recorder::OnEvent) == EventHandler(&b, &Recorder::OnEvent));
    EXPECT_FALSE(EventHandler(&a, &Recorder::OnEvent) == EventHandler(&a, &Recorder::OnOther));
    // The same callable is passed throughout, so only the owner address and the text key can make
    // these handlers differ.
    EventHandler::Function f = [](const EventPayload&) {};
    EXPECT_EQ(EventHandler(&a, "k", f), EventHandler(&a, "k", f));
    EXPECT_FALSE(EventHandler(&a, "k", f) == EventHandler(&a, "j", f));
    EXPECT_FALSE(EventHandler(&a, "k", f) == EventHandler(&b, "k", f));
    EXPECT_EQ(EventHandler(), EventHandler(nullptr));
    EXPECT_FALSE(EventHandler() == a.Handler());
}

TEST(GEvent, HandlersRunInBindOrderAndDuplicatesRunPerAppearance) {
    Log log;
    Recorder a("a", log), b("b", log);
    GEvent::Bind("OnClickTile", a.Handler());
    GEvent::Bind("OnClickTile", b.Handler());
    GEvent::Bind("OnClickTile", a.Handler());
    GEvent::Send("OnClickTile", 7);
    EXPECT_EQ(log, (Log{"a:7", "b:7", "a:7"}));

    // Release removes the last occurrence: the order of the rest is kept.
    log.clear();
    GEvent::Release("OnClickTile", a.Handler());
    GEvent::Send("OnClickTile");
    EXPECT_EQ(log, (Log{"a:-", "b:-"}));

    log.clear();
    GEvent::Release("OnClickTile", a.Handler());
    GEvent::Send("OnClickTile");
    EXPECT_EQ(log, (Log{"b:-"}));
    EXPECT_TRUE(GEvent::Has("OnClickTile"));
    GEvent::Release("OnClickTile", b.Handler());
    EXPECT_FALSE(GEvent::Has("OnClickTile"));
}

TEST(GEvent, ReleasingTheOnlyHandlerRemovesTheEntry) {
    Log log;
    Recorder a("a", log), stranger("s", log);
    GEvent::Bind("X", a.Handler());
    // Same method but another object, so it does not match and a's handler stays bound.
    GEvent::Release("X", stranger.Handler());  // never bound: no change
    EXPECT_TRUE(GEvent::Has("X"));
    GEvent::Release("X", a.Handler());
    EXPECT_FALSE(GEvent::Has("X"));
    // Looks into the table itself to show that the key is erased, not merely left with an empty
    // list.
    EXPECT_EQ(GEvent::EventTable().count("X"), 0u);
    GEvent::Release("X", a.Handler());  // no entry: nothing
    GEvent::Send("X");
    EXPECT_TRUE(log.empty());
}

TEST(GEvent, NullHandlerCreatesAnEmptyEntry) {
    Log log;
    Recorder a("a", log);
    // Has reports that an entry exists, not that someone listens: binding null gives true although
    // a send has nothing to call.
    GEvent::Bind("Y", nullptr);
    EXPECT_TRUE(GEvent::Has("Y"));
    GEvent::Send("Y");  // nothing to call
    GEvent::Bind("Y", a.Handler());
    GEvent::Bind("Y", EventHandler());  // a null handler never joins a list
    GEvent::Send("Y", 1);
    EXPECT_EQ(log, (Log{"a:1"}));
    GEvent::Release("Y", a.Handler());
    EXPECT_FALSE(GEvent::Has("Y"));

    GEvent::Bind("Z", nullptr);
    // No handler matches here, yet the entry goes, because its list is empty after the call. Under
    // "X" above, an unmatched release left the entry alone since a handler remained.
    GEvent::Release("Z", a.Handler());
    EXPECT_FALSE(GEvent::Has("Z"));
}

TEST(GEvent, DispatchUsesTheListAsItWasWhenTheSendBegan) {
    Log log;
    Recorder late("late", log), other("other", log);
    // Declared before it is assigned because the lambda captures it by reference and must release
    // the finished handler. The owner &log serves only as an address for identity, together with
    // the key "self".
    EventHandler self;
    self = EventHandler(&log, "self", [&](const EventPayload&) {
        log.push_back("self");
        GEvent::Release("E", self);
        GEvent::Bind("E", late.Handler());
    });
    GEvent::Bind("E", self);
    GEvent::Bind("E", other.Handler());

    // The pass works on the starting list [self, other]. Meanwhile the table becomes [other,
    // late], which only the next send sees.
    GEvent::Send("E");
    EXPECT_EQ(log, (Log{"self", "other:-"}));  // released itself, others still ran; late not yet

    log.clear();
    GEvent::Send("E");
    EXPECT_EQ(log, (Log{"other:-", "late:-"}));
}

TEST(GEvent, ReleasingEveryHandlerDuringSendCompletesThatSend) {
    Log log;
    Recorder a("a", log), b("b", log);
    // Each Release takes out one occurrence, the last. From [a, b, clear, b] this leaves [b,
    // clear], while the running send still reaches the second b of its own list.
    EventHandler clearer(&log, "clear", [&](const EventPayload&) {
        GEvent::Release("Clear", a.Handler());
        GEvent::Release("Clear", b.Handler());
    });
    GEvent::Bind("Clear", a.Handler());
    GEvent::Bind("Clear", b.Handler());
    GEvent::Bind("Clear", clearer);
    GEvent::Bind("Clear", b.Handler());
    GEvent::Send("Clear", 3);
    EXPECT_EQ(log, (Log{"a:3", "b:3", "b:3"}));
    // Only clearer and one b are still in the table, so these two releases empty it.
    GEvent::Release("Clear", clearer);
    GEvent::Release("Clear", b.Handler());
    EXPECT_FALSE(GEvent::Has("Clear"));
}

TEST(GEvent, NestedSendRunsToCompletionInsideTheHandler) {
    Log log;
    Recorder inner("inner", log);
    GEvent::Bind("Inner", inner.Handler());
    // Sends are not queued: the inner one finishes before Send returns, so its entry lands between
    // begin and end.
    GEvent::Bind("Outer", EventHandler(&log, "outer", [&](const EventPayload&) {
                     log.push_back("outer-begin");
                     GEvent::Send("Inner", 2);
                     log.push_back("outer-end");
                 }));
    GEvent::Send("Outer");
    EXPECT_EQ(log, (Log{"outer-begin", "inner:2", "outer-end"}));
}

TEST(GEvent, EnumAndNameReachTheSameHandlers) {
    Log log;
    Recorder a("a", log);
    GEvent::Bind("UpdateFlower", a.Handler());
    // An enum key is turned into its member name first, so it meets handlers that were bound by
    // text.
    GEvent::Send(Events::UpdateFlower, 4);
    GEvent::Send("UpdateFlower", 5);
    GEvent::Send(std::string("UpdateFlower"), 6);
    EXPECT_EQ(log, (Log{"a:4", "a:5", "a:6"}));
    EXPECT_TRUE(GEvent::Has(Events::UpdateFlower));
    GEvent::Release(Events::UpdateFlower, a.Handler());
    EXPECT_FALSE(GEvent::Has("UpdateFlower"));

    GEvent::Bind("42", a.Handler());
    GEvent::Send(42, 1);  // any other key is sent under its text
    EXPECT_EQ(log.back(), "a:1");
}

TEST(Events, MembersAreKeyedByName) {
    const std::pair<Events, const char*> cases[] = {
        {Events::OpenWindow, "OpenWindow"},
        {Events::OpenPopup, "OpenPopup"},
        {Events::OnPopupMoneyClosed, "OnPopupMoneyClosed"},
        {Events::OnClickTile, "OnClickTile"},
        {Events::OnShowMergeInfo, "OnShowMergeInfo"},
        {Events::UpdateFlower, "UpdateFlower"},
        {static_cast<Events>(9), "9"},
    };
    // Value 9 has no named member and falls back to its number as text, so unknown values still
    // get a usable key.
    for (const auto& [evt, name] : cases) {
        EXPECT_EQ(EventName(evt), name);
    }
    // The number is fixed too, so inserting a member ahead of this one fails here.
    EXPECT_EQ(static_cast<int>(Events::UpdateFlower), 5);
}

TEST(GEvent, NamesAreCaseSensitive) {
    Log log;
    Recorder a("a", log);
    GEvent::Bind("OnClickTile", a.Handler());
    // A key in other letter case simply finds no entry; sending to it is a quiet no-op, not an
    // error.
    GEvent::Send("onclicktile");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(GEvent::Has("ONCLICKTILE"));
}

TEST(GEvent, ThrowingHandlerPropagatesAndStopsTheDispatch) {
    Log log;
    Recorder before("before", log), after("after", log);
    GEvent::Bind("T", before.Handler());
    // The exception leaves Send unchanged. Handlers ahead of this one have already run and are not
    // undone; those behind it are skipped.
    GEvent::Bind("T", EventHandler(&log, "boom",
                                   [](const EventPayload&) { throw std::runtime_error("boom"); }));
    GEvent::Bind("T", after.Handler());
    EXPECT_THROW(GEvent::Send("T", 1), std::runtime_error);
    EXPECT_EQ(log, (Log{"before:1"}));
    // The table is intact: the next send runs the same list again.
    log.clear();
    EXPECT_THROW(GEvent::Send("T", 2), std::runtime_error);
    EXPECT_EQ(log, (Log{"before:2"}));
}

// An empty key throws from all four calls, including Has, which does not just answer false.
TEST(GEvent, EmptyNameIsACallerError) {
    Log log;
    Recorder a("a", log);
    EXPECT_THROW(GEvent::Bind("", a.Handler()), std::invalid_argument);
    EXPECT_THROW(GEvent::Send(""), std::invalid_argument);
    EXPECT_THROW(GEvent::Has(""), std::invalid_argument);
    EXPECT_THROW(GEvent::Release("", a.Handler()), std::invalid_argument);
}

// A binder that keeps one handler per name, replacing on a later add, and releases what it
// recorded: the pattern UI elements follow.
class ElementLike {
  public:
    // A null handler is dropped before it reaches the table, so unlike a direct Bind with null it
    // creates no entry.
    void AddEvent(const std::string& name, EventHandler handler) {
        if (!handler) {
            return;
        }
        // The record is overwritten but the table only appends, so a replaced handler stays bound
        // with nothing here remembering it.
        _record[name] = handler;
        GEvent::Bind(name, handler);
    }
    void ReleaseAllEvents() {
        for (const auto& [name, handler] : _record) {
            GEvent::Release(name, handler);
        }
    }

  private:
    std::unordered_map<std::string, EventHandler> _record;
};

TEST(GEvent, ElementRecordReplacedUnderOneNameReleasesOnlyTheSecond) {
    Log log;
    Recorder first("first", log), second("second", log);
    ElementLike element;
    element.AddEvent("OnShowMergeInfo", first.Handler());
    element.AddEvent("OnShowMergeInfo", second.Handler());
    // The table holds [first, second] while the record holds only second, so one handler is
    // released and first still answers the next send.
    element.ReleaseAllEvents();
    GEvent::Send(Events::OnShowMergeInfo);
    EXPECT_EQ(log, (Log{"first:-"}));  // the first stays bound until its binder releases it
    GEvent::Release("OnShowMergeInfo", first.Handler());
    EXPECT_FALSE(GEvent::Has(Events::OnShowMergeInfo));
}

struct Base {
    std::vector<std::string>* log = nullptr;
    void OnBase(const EventPayload&) { log->push_back("base"); }
};
struct Derived : Base {
    void OnNoPayload() { log->push_back("derived"); }
};

TEST(EventHandler, WorksWithInheritedAndPayloadlessMethods) {
    Log log;
    Derived d;
    d.log = &log;
    // &Derived::OnBase has the type of a Base member pointer, so the constructor must accept a
    // method from a base of the object's class.
    GEvent::Bind("D", EventHandler(&d, &Derived::OnBase));
    // A method without parameters can be bound too; the payload is dropped when it is called.
    GEvent::Bind("D", EventHandler(&d, &Derived::OnNoPayload));
    GEvent::Send("D", 1);
    EXPECT_EQ(log, (Log{"base", "derived"}));
    // Bound through a Derived pointer and released through a Base pointer: identity must see the
    // same object and function in both.
    GEvent::Release("D", EventHandler(static_cast<Base*>(&d), &Base::OnBase));
    GEvent::Release("D", EventHandler(&d, &Derived::OnNoPayload));
    EXPECT_FALSE(GEvent::Has("D"));
}

}  // namespace
}  // namespace bb
