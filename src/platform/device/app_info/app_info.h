#pragma once
// Facts about this build of the app.
#include <string>

namespace bb::app_info {

// The app's version text ("0.1.0"), from the project version.
std::string VersionName();
// The app's identifier.
std::string BundleId();
// True in debug builds.
bool IsDebugBuild();

}  // namespace bb::app_info
