#pragma once
// Which backend the SDK facades forward to. The offline stub is the default of desktop builds,
// the Android backend that of device builds; the command line may pick another before the
// bridge is initialised. None runs the facades without any backend (every query answers its
// documented default).
#include <optional>
#include <string_view>
#include <type_traits>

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

// Names a facade's Android backend where the build carries it; elsewhere nothing, so builds
// without the JNI layer never see the class.
#ifdef BB_SDK_ANDROID
#define BB_ANDROID_BACKEND(Backend) [] { return &Backend::Instance(); }
#else
#define BB_ANDROID_BACKEND(Backend) nullptr
#endif

// The wrapper a facade forwards to: a test's override, else the selected backend's singleton
// (made on first use); none for None, or for Android in a build without it.
template <class Stub, class IOS, class Wrapper, class Android>
Wrapper* ChooseWrapper(Wrapper* override, Android android) {
    if (override != nullptr)
        return override;
    switch (SelectedSdkBackend()) {
        case SdkBackend::Stub:
            return &Stub::Instance();
        case SdkBackend::IOS:
            return &IOS::Instance();
        case SdkBackend::Android:
            if constexpr (std::is_null_pointer_v<Android>)
                return nullptr;
            else
                return android();
        case SdkBackend::None:
            return nullptr;
    }
    return nullptr;
}

}  // namespace bb
