/*
 * Every getter and setter goes through Read and Store, so the preference store holds the only copy
 * of a switch and nothing is cached here. The barrage switch alone has listeners, kept in memory
 * for the life of the process; they hear of SetBulletScreenSwitch, not of the default that a first
 * read stores.
 */
#include "player/prefs/flow_prefs.h"

#include <utility>
#include <vector>

#include "platform/storage/prefs.h"

namespace bb {

namespace {

void Store(const char* key, bool on) {
    storage::Prefs& prefs = storage::Prefs::Instance();
    prefs.SetInt(key, on ? 1 : 0);
    prefs.Flush();
}

struct BulletListener {
    int id;
    std::function<void(bool)> call;
};

std::vector<BulletListener>& BulletListeners() {
    static std::vector<BulletListener> listeners;
    return listeners;
}

// Only exactly 1 is on: an absent key gives 0, and a stored 2 also reads as off.
bool Read(const char* key) {
    return storage::Prefs::Instance().GetInt(key, 0) == 1;
}

}  // namespace

bool FlowPrefs::BulletScreenSwitch() {
    // Read alone could not tell an absent key from a stored 0, and would turn the default off.
    if (!storage::Prefs::Instance().HasKey(K_BULLET_SWITCH)) {
        Store(K_BULLET_SWITCH, true);
        return true;
    }
    return Read(K_BULLET_SWITCH);
}

void FlowPrefs::SetBulletScreenSwitch(bool on) {
    Store(K_BULLET_SWITCH, on);
    // A listener removed by an earlier one in this round is still called; one added meanwhile
    // waits for the next change.
    const auto listeners = BulletListeners();  // a copy: a listener may remove itself
    for (const auto& listener : listeners) {
        if (listener.call)
            listener.call(on);
    }
}

// Ids count up from 1 and are not reused after a removal, so a stale id removes nothing.
int FlowPrefs::AddBulletSwitchListener(std::function<void(bool)> listener) {
    static int nextId = 1;
    BulletListeners().push_back({nextId, std::move(listener)});
    return nextId++;
}

void FlowPrefs::RemoveBulletSwitchListener(int id) {
    std::erase_if(BulletListeners(), [id](const BulletListener& l) { return l.id == id; });
}

bool FlowPrefs::HasShownGuideMoney() {
    return Read(K_HAS_SHOW_GUIDE_MONEY);
}

void FlowPrefs::SetHasShownGuideMoney(bool shown) {
    Store(K_HAS_SHOW_GUIDE_MONEY, shown);
}

bool FlowPrefs::HasShownFirstFlower() {
    return Read(K_HAS_SHOW_FIRST_FLOWER);
}

void FlowPrefs::SetHasShownFirstFlower(bool shown) {
    Store(K_HAS_SHOW_FIRST_FLOWER, shown);
}

}  // namespace bb
