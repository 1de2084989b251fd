/*
 * Keeps the process-wide table from event name to a shared handler list and runs those handlers on
 * a send. Bind and Release leave a published list untouched: they copy it, change the copy and
 * swap the pointer in the table, so a send already walking the old list is undisturbed. An empty
 * name throws before the table is touched.
 */
#include "framework/core/event_bus.h"

#include <algorithm>
#include <stdexcept>

namespace bb {
namespace {

void RequireName(std::string_view eventName) {
    if (eventName.empty()) {
        throw std::invalid_argument("GEvent: empty event name");
    }
}

}  // namespace

GEvent::Table& GEvent::MutableTable() {
    // Never destroyed: handlers may be released from static destructors at exit.
    static Table* table = [] {
        auto* t = new Table();
        t->reserve(50);
        return t;
    }();
    return *table;
}

const GEvent::Table& GEvent::EventTable() {
    return MutableTable();
}

void GEvent::Bind(std::string_view eventName, EventHandler callback) {
    RequireName(eventName);
    Table& table = MutableTable();
    auto it = table.find(std::string(eventName));
    if (it == table.end()) {
        // With a null callback the list stays empty, so Has returns true for the name although
        // Send has nothing to run.
        auto list = std::make_shared<HandlerList>();
        if (callback) {
            list->push_back(std::move(callback));
        }
        table.emplace(std::string(eventName), std::move(list));
        return;
    }
    if (!callback) {
        return;
    }
    auto list = std::make_shared<HandlerList>(*it->second);
    list->push_back(std::move(callback));
    it->second = std::move(list);
}

void GEvent::Release(std::string_view eventName, const EventHandler& callback) {
    RequireName(eventName);
    Table& table = MutableTable();
    auto it = table.find(std::string(eventName));
    if (it == table.end()) {
        return;
    }
    const HandlerList& current = *it->second;
    auto last = std::find(current.rbegin(), current.rend(), callback);
    if (last != current.rend()) {
        auto list = std::make_shared<HandlerList>(current);
        // The distance from a reverse iterator to rend is the forward index plus one: for handlers
        // A, B, A and callback A it is 3, so index 2 is erased.
        list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
        it->second = std::move(list);
    }
    // Read through the entry again, because the swap may have freed the list that current refers
    // to. The test also runs when nothing matched, so an entry made by a null Bind goes on its
    // first Release.
    if (it->second->empty()) {
        table.erase(it);
    }
}

bool GEvent::Has(std::string_view eventName) {
    RequireName(eventName);
    const Table& table = MutableTable();
    return table.find(std::string(eventName)) != table.end();
}

void GEvent::Send(std::string_view eventName, const EventPayload& data) {
    RequireName(eventName);
    const Table& table = MutableTable();
    auto it = table.find(std::string(eventName));
    if (it == table.end()) {
        return;
    }
    // Hold the snapshot: handlers may replace or erase the entry while we walk it.
    std::shared_ptr<const HandlerList> snapshot = it->second;
    for (const EventHandler& handler : *snapshot) {
        handler(data);
    }
}

}  // namespace bb
