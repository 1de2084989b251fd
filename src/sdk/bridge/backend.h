#pragma once
// Which backend the SDK facades forward to. The offline stub is the default of desktop builds,
// the Android backend that of device builds; the command line may pick another before the
// bridge is initialised. None runs the facades without any backend (every query answers its
// documented default).
#include <optional>
#include <string_view>

namespace bb {

enum class SdkBackend { Stub, IOS, Android, None };

SdkBackend SelectedSdkBackend();
void SelectSdkBackend(SdkBackend backend);

// "stub", "ios", "android" or "none". Unknown names give none.
std::optional<SdkBackend> ParseSdkBackend(std::string_view name);
// Selects by name; false (one log line, selection unchanged) for an unknown name or a backend
// this build does not have.
bool SelectSdkBackend(std::string_view name);
// The backends this build carries.
bool SdkBackendAvailable(SdkBackend backend);

const char* SdkBackendName(SdkBackend backend);

}  // namespace bb
