#pragma once
// A test against the embedded VM. Each test runs in its own process, so each starts its own
// VM (with -Xcheck:jni: any misuse of JNI is reported by the VM, and the test fails on it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "sdk/android/jni_call.h"
#include "sdk/android/jvm/embedded_jvm.h"
#include "sdk/bridge/log.h"

namespace bb::testing {

class JvmTest : public ::testing::Test {
  protected:
    // The classes the VM sees; the stand-in jar unless a test wants a VM without them.
    virtual std::string ClassPath() const { return jni::StandInJar(); }

    void SetUp() override {
        log::SetConsoleEnabled(false);
        Log::Enabled = true;  // the bridge logger's lines are part of what is checked
        ASSERT_TRUE(jni::StartEmbeddedJvm({ClassPath(), true, {}}));
    }

    void TearDown() override {
        for (const std::string& line : jni::JvmOutput()) {
            EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
            EXPECT_EQ(line.find("FATAL"), std::string::npos) << line;
        }
    }

    // The calls the stand-ins recorded since the last look, one a line.
    std::vector<std::string> TakeCalls() {
        std::string all = StandIn().CallText("takeCalls", {}).value_or("");
        std::vector<std::string> calls;
        std::size_t start = 0;
        while (!all.empty() && start <= all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            calls.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return calls;
    }

    // Waits until the stand-ins' answers so far are queued for the game.
    void Settle() { StandIn().CallVoid("settle", {}); }

    static jni::StaticClass& StandIn() {
        static jni::StaticClass* standIn = [] {
            auto* c = new jni::StaticClass("com.ballbloom.standin.StandIn");
            c->Load();
            return c;
        }();
        return *standIn;
    }

    log::Capture logged;
};

}  // namespace bb::testing
