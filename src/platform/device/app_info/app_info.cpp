/*
 * Answers with values fixed at compile time: two build macros and one literal.
 */
#include "platform/device/app_info/app_info.h"

namespace bb::app_info {

std::string VersionName() {
    return BB_APP_VERSION;
}

std::string BundleId() {
    return "io.ballbloom.game";
}

bool IsDebugBuild() {
#ifdef BB_DEBUG
    return true;
#else
    return false;
#endif
}

}  // namespace bb::app_info
