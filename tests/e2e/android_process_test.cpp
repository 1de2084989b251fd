// The program on the Android backends: `--sdk android` starts the embedded VM with the SDK
// stand-ins, and a level is played with the balance, switches and offers that Java answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script_process.h"

using bb::e2e::ScriptProcess;
using Json = nlohmann::json;

namespace {

std::string TextNamed(const Json& node, const std::string& name) {
    if (node["name"] == name && node.contains("text"))
        return node["text"].get<std::string>();
    for (const auto& child : node["children"]) {
        if (auto text = TextNamed(child, name); !text.empty())
            return text;
    }
    return {};
}

Json Must(ScriptProcess& p, const std::string& command) {
    Json answer = p.Ask(command);
    EXPECT_TRUE(answer.is_object() && !answer.contains("error"))
        << command << " -> " << answer.dump();
    return answer;
}

}  // namespace

#ifdef BB_DESKTOP_JVM

class AndroidProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/bb_e2e_android_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        unsetenv("BALLBLOOM_JVM_OPTIONS");
        unsetenv("BALLBLOOM_CLASSPATH");
        std::filesystem::remove_all(dir);
    }
    std::vector<std::string> Args() const {
        return {
            "--headless", "--sdk", "android", "--seed", "11", "--data-dir", (dir / "data").string(),
            "--script",   "-"};
    }
    std::string StderrFile() const { return (dir / "stderr.txt").string(); }
    std::string Stderr() const {
        std::stringstream text;
        text << std::ifstream(StderrFile()).rdbuf();
        return text.str();
    }
    static std::string Money(ScriptProcess& p) {
        return TextNamed(Must(p, "tree window_main_view/user_money_info")["tree"], "txt_money");
    }
    static void StartPlaying(ScriptProcess& p) {
        Must(p, "until popup:popup_guide_money 10");
        Must(p, "click popup_guide_money/btn_play");
        Must(p, "until tappable 10");
    }

    std::filesystem::path dir;
};

TEST_F(AndroidProcess, PlaysALevelOnTheJavaSdk) {
    // A balance the offline stub never shows, and the VM checking every JNI call.
    setenv("BALLBLOOM_JVM_OPTIONS", "-Xcheck:jni -Dballbloom.standin.balance=256.64", 1);
    {
        ScriptProcess p(Args(), StderrFile());
        StartPlaying(p);
        EXPECT_EQ(Money(p), "256.64元");
        for (int i = 0; i < 200 && p.Ask("state")["playing"].get<bool>(); ++i) {
            const Json hint = Must(p, "hint")["hint"];
            if (!hint.empty())
                Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
            p.Ask("until tappable 5");
        }
        Must(p, "until playing 30");
        EXPECT_EQ(p.Ask("state")["level"], 2);
        EXPECT_EQ(Money(p), "256.64元");
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    const std::string text = Stderr();
    EXPECT_NE(text.find("Java VM started"), std::string::npos);
    // The level's offer asked with the source id Java publishes, answered by Java's thread.
    EXPECT_NE(text.find("<color=orange>--------- GetRedPacketConfig: 1001</color>"),
              std::string::npos);
    EXPECT_NE(text.find("\"configId\":\"standin-offer-1\""), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << "the VM reported JNI misuse";
    EXPECT_EQ(text.find("--- Android: "), std::string::npos) << "no JNI failure";
}

TEST_F(AndroidProcess, WithoutTheSdkClassesTheGamePlaysWithTheRewardLayerOff) {
    setenv("BALLBLOOM_JVM_OPTIONS", "-Xcheck:jni", 1);
    setenv("BALLBLOOM_CLASSPATH", (dir / "nothing-here").c_str(), 1);
    {
        ScriptProcess p(Args(), StderrFile());
        StartPlaying(p);
        Must(p, "tap hint");
        Must(p, "seconds 3");
        const Json s = p.Ask("state");
        EXPECT_TRUE(s["playing"].get<bool>());
        EXPECT_GT(s["score"].get<int>(), 0);
        EXPECT_FALSE(
            Must(p, "tree window_main_view/user_money_info")["tree"]["visible"].get<bool>())
            << "no balance without the business SDK";
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    const std::string text = Stderr();
    EXPECT_NE(text.find("com.ballbloom.bridge.GameMessenger is missing"), std::string::npos);
    EXPECT_NE(text.find("--- Android::[isBusiOpen]"), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << "the VM reported JNI misuse";
}

#endif
