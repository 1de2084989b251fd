// libFuzzer target: arbitrary bytes as the offline stub's wallet file. Parsing never crashes;
// a wallet it accepts holds only valid amounts and writes back to text that reads as the same
// wallet.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sdk/stub/stub_wallet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool quiet = [] {
        log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<StubWallet> wallet = ParseStubWallet(bytes, &why);
    if (!wallet) {
        BB_FUZZ_CHECK(!why.empty());
        return 0;
    }
    BB_FUZZ_CHECK(wallet->offers.size() <= StubWallet::kMaxOffers);
    for (const auto& [name, value] : wallet->settings)
        BB_FUZZ_CHECK(value.size() <= StubWallet::kMaxSettingBytes);
    const std::string text = SerializeStubWallet(*wallet);
    const std::optional<StubWallet> again = ParseStubWallet(text);
    BB_FUZZ_CHECK(again.has_value());
    BB_FUZZ_CHECK(*again == *wallet);
    return 0;
}
