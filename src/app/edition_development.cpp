// The developers' game: the debug panel over the game, the debug options in the automation and
// the Android backends on a desktop Java VM.
#include "app/edition.h"

#include "app/automation/debug/option_commands.h"
#include "app/options.h"
#include "debug/panel/debug_panel.h"
#include "debug/panel/panel_window.h"
#include "sdk/bridge/backend.h"
#ifdef BB_DESKTOP_JVM
#include "sdk/android/jvm/embedded_jvm.h"
#endif

namespace bb::app {

Edition ThisEdition() {
    return Edition::Development;
}

void BeginEdition() {
#ifdef BB_DESKTOP_JVM
    // The Android backends reach the SDK classes through a VM; on the desktop we bring one.
    // Without it they stay uninstalled and the game runs on their defaults.
    if (SelectedSdkBackend() == SdkBackend::Android)
        jni::StartEmbeddedJvm(jni::DesktopJvmOptions());
#endif
}

void InstallDebugTools(const Options& options) {
    DebugPanel::Instance().Install();
    DebugPanel::Instance().Show(options.debugPanel);
}

std::shared_ptr<void> AttachDebugTools(GameWindow& window) {
    return std::make_shared<DebugPanelWindow>(window);
}

void AddEditionCommands(automation::ScriptDriver& driver) {
    automation::AddOptionCommands(driver);
}

}  // namespace bb::app
