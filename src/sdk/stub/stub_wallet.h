#pragma once
// What the offline stub keeps between runs, as the SDK's server keeps an account: the stub's
// settings that differ from the values it starts with (the balance, the day's completed levels,
// the withdrawal state, the flower count, the lucky draw, whatever a tester changed) and the
// offers it made that were not paid yet. One JSON file in the data directory:
//   {"version": 1, "settings": {"DebugUserMoney": "103.25", ...},
//    "offers": [{"id": "stub-offer-3", "fen": 187}, ...], "offerSerial": 3}
// The serial numbers the offers' ids: kept, so that a restarted stub never gives a new offer the
// id of one it made before (a claim names its offer by id).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/money/money.h"

namespace bb {

struct StubWallet {
    static constexpr int kVersion = 1;
    // More open offers than a player can leave behind; the oldest go first.
    static constexpr std::size_t kMaxOffers = 32;
    static constexpr std::size_t kMaxSettingBytes = 4096;

    std::vector<std::pair<std::string, std::string>> settings;  // name -> value as text
    std::vector<std::pair<std::string, money::Fen>> offers;     // oldest first
    std::uint64_t offerSerial = 0;                              // the last offer's number

    bool operator==(const StubWallet&) const = default;
};

// The wallet in `bytes`, or none for anything that is not a whole, valid wallet (not JSON,
// another version, a setting that is no text or too long, an offer amount that is no money,
// too many offers). `why` says what was wrong.
std::optional<StubWallet> ParseStubWallet(std::string_view bytes, std::string* why = nullptr);
std::string SerializeStubWallet(const StubWallet& wallet);

}  // namespace bb
