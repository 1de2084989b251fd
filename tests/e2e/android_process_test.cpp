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

TEST(AndroidProcess, PlaysALevelOnTheJavaSdk) {
#ifndef BB_DESKTOP_JVM
    GTEST_SKIP() << "built without a JDK";
#else
    char pattern[] = "/tmp/bb_e2e_android_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // A balance the offline stub never shows, and the VM checking every JNI call.
    setenv("BALLBLOOM_JVM_OPTIONS", "-Xcheck:jni -Dballbloom.standin.balance=256.64", 1);
    const std::string stderrFile = (dir / "stderr.txt").string();
    {
        ScriptProcess p({"--headless", "--sdk", "android", "--seed", "11", "--data-dir",
                         (dir / "data").string(), "--script", "-"},
                        stderrFile);
        const auto money = [&] {
            return TextNamed(Must(p, "tree window_main_view/user_money_info")["tree"], "txt_money");
        };
        Must(p, "until popup:popup_guide_money 10");
        Must(p, "click popup_guide_money/btn_play");
        Must(p, "until tappable 10");
        EXPECT_EQ(money(), "256.64元");
        for (int i = 0; i < 200 && p.Ask("state")["playing"].get<bool>(); ++i) {
            const Json hint = Must(p, "hint")["hint"];
            if (!hint.empty())
                Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
            p.Ask("until tappable 5");
        }
        Must(p, "until playing 30");
        EXPECT_EQ(p.Ask("state")["level"], 2);
        EXPECT_EQ(money(), "256.64元");
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    std::stringstream log;
    log << std::ifstream(stderrFile).rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("Java VM started"), std::string::npos);
    // The level's offer asked with the source id Java publishes, answered by Java's thread.
    EXPECT_NE(text.find("<color=orange>--------- GetRedPacketConfig: 1001</color>"),
              std::string::npos);
    EXPECT_NE(text.find("\"configId\":\"standin-offer-1\""), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << "the VM reported JNI misuse";
    EXPECT_EQ(text.find("--- Android: "), std::string::npos) << "no JNI failure";
    unsetenv("BALLBLOOM_JVM_OPTIONS");
    std::filesystem::remove_all(dir);
#endif
}
