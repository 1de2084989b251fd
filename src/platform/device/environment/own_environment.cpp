/*
 * Sets environment variables for this process and records each name it set, so that the list for
 * started programs can be copied from the live environment without them.
 */
#include "platform/device/environment/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace bb::environment {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_ours;  // "NAME=" of each variable set here

}  // namespace

bool SetForThisProcess(const std::string& name, const std::string& value) {
    // A variable that is present but empty still counts as set, so a second call for the same name
    // returns false and records nothing.
    if (name.empty() || name.find('=') != std::string::npos || std::getenv(name.c_str()))
        return false;
    if (setenv(name.c_str(), value.c_str(), 0) != 0)
        return false;
    const std::lock_guard lock(g_mutex);
    g_ours.push_back(name + "=");
    return true;
}

std::vector<std::string> ForStartedPrograms() {
    const std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        bool ours = false;
        // The stored "=" makes the whole name match: "XCOMPOSEFILE=" does not drop
        // "XCOMPOSEFILE2=x".
        for (const std::string& prefix : g_ours)
            ours = ours || std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0;
        if (!ours)
            out.emplace_back(*entry);
    }
    return out;
}

void LeaveOutComposeTable() {
    SetForThisProcess("XCOMPOSEFILE", "/dev/null");
}

}  // namespace bb::environment
