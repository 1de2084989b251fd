/*
 * Turns the stub's wallet into JSON text and back. Reading is all or nothing: the first broken
 * rule ends it with no wallet and a reason, so a caller does not get a half-filled one. "version"
 * must be present, while a missing "settings", "offers" or "offerSerial" leaves that member at its
 * default. Both directions keep the order of the lists.
 */
#include "sdk/stub/stub_wallet.h"

#include <nlohmann/json.hpp>

namespace bb {
namespace {

// Lets a check refuse the wallet in one return statement; the reason is dropped when the caller
// passed no place for it.
std::optional<StubWallet> Fail(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<StubWallet> ParseStubWallet(std::string_view bytes, std::string* why) {
    // In the file's order, which is the order the settings are put back in.
    const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(bytes, nullptr, false);
    // With exceptions turned off in the parse, malformed text comes back as a discarded value.
    if (tree.is_discarded() || !tree.is_object())
        return Fail(why, "not a JSON object");
    const auto version = tree.find("version");
    if (version == tree.end() || !version->is_number_integer() ||
        version->get<long long>() != StubWallet::kVersion)
        return Fail(why, "unknown version");
    StubWallet wallet;
    if (const auto settings = tree.find("settings"); settings != tree.end()) {
        if (!settings->is_object())
            return Fail(why, "settings are no object");
        for (const auto& [name, value] : settings->items()) {
            if (!value.is_string() ||
                value.get_ref<const std::string&>().size() > StubWallet::kMaxSettingBytes)
                return Fail(why, "setting " + name.substr(0, 40) + " is no short text");
            wallet.settings.emplace_back(name, value.get<std::string>());
        }
    }
    if (const auto offers = tree.find("offers"); offers != tree.end()) {
        if (!offers->is_array() || offers->size() > StubWallet::kMaxOffers)
            return Fail(why, "offers are no short list");
        for (const nlohmann::ordered_json& offer : *offers) {
            if (!offer.is_object())
                return Fail(why, "an offer is no object");
            const auto id = offer.find("id");
            const auto fen = offer.find("fen");
            if (id == offer.end() || !id->is_string() || fen == offer.end() ||
                !fen->is_number_integer())
                return Fail(why, "an offer has no id or amount");
            const long long amount = fen->get<long long>();
            // Zero and kMaxFen itself both pass. An integer too big for a long long turns negative
            // in the conversion above, so it is refused here too.
            if (amount < 0 || amount > money::kMaxFen)
                return Fail(why, "an offer amount is no money");
            wallet.offers.emplace_back(id->get<std::string>(), amount);
        }
    }
    // Absent in the first wallets written: the open offers' ids then tell the last number.
    if (const auto serial = tree.find("offerSerial"); serial != tree.end()) {
        // The parser stores integers without a minus sign as unsigned: 3 passes, -1 and 3.5 do
        // not.
        if (!serial->is_number_unsigned())
            return Fail(why, "the offer serial is no count");
        wallet.offerSerial = serial->get<std::uint64_t>();
    }
    return wallet;
}

// Applies no limits itself: a wallet with 33 offers would be written, but ParseStubWallet would
// refuse it.
std::string SerializeStubWallet(const StubWallet& wallet) {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const auto& [name, value] : wallet.settings)
        settings[name] = value;
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    for (const auto& [id, fen] : wallet.offers)
        offers.push_back({{"id", id}, {"fen", fen}});
    const nlohmann::ordered_json tree = {{"version", StubWallet::kVersion},
                                         {"settings", settings},
                                         {"offers", offers},
                                         {"offerSerial", wallet.offerSerial}};
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw.
    return tree.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace bb
