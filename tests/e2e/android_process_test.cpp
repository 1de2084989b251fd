// The program on the Android backends: `--sdk android` starts the embedded VM with the SDK
// stand-ins, and a level is played and its red packet claimed with the balance, switches and
// offers that Java answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script_process.h"
#include "tree_search.h"

using bb::e2e::Must;
using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using Json = nlohmann::json;

namespace {}  // namespace

#ifdef BB_DESKTOP_JVM

class AndroidProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_e2e_android_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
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
    // Java answers from its own thread, so an answer may come after any number of frames:
    // run frames, giving that thread real time too, until `done` (at most about 5 s).
    template <class Done>
    static bool RunUntil(ScriptProcess& p, Done done) {
        for (int i = 0; i < 500; ++i) {
            if (done())
                return true;
            Must(p, "frames 6");
            usleep(10'000);
        }
        return done();
    }
    // Plays the first level with hint taps until Java's offer for it is open.
    static bool PlayToTheOffer(ScriptProcess& p) {
        for (int i = 0; i < 200 && p.Ask("state")["playing"].get<bool>(); ++i) {
            const Json hint = Must(p, "hint")["hint"];
            if (!hint.empty())
                Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
            p.Ask("until tappable 5");
        }
        return RunUntil(p, [&] {
            const Json popups = p.Ask("state")["popups"];
            return std::find(popups.begin(), popups.end(), "popup_combine_money") != popups.end();
        });
    }
    static void StartPlaying(ScriptProcess& p) {
        Must(p, "until popup:popup_guide_money 10");
        Must(p, "click popup_guide_money/btn_play");
        Must(p, "until tappable 10");
    }

    std::filesystem::path dir;
};

TEST_F(AndroidProcess, PlaysALevelAndClaimsItsOfferOnTheJavaSdk) {
    // A balance the offline stub never shows, and the VM checking every JNI call.
    setenv("BALLBLOOM_JVM_OPTIONS", "-Xcheck:jni -Dballbloom.standin.balance=256.64", 1);
    {
        ScriptProcess p(Args(), StderrFile());
        StartPlaying(p);
        EXPECT_EQ(Money(p), "256.64元");
        // Java's offer for the level, claimed plainly: Java raises its balance by 1.5 and says
        // so with "sync_amount"; the widget counts up to what Java then reports.
        ASSERT_TRUE(PlayToTheOffer(p));
        Must(p, "seconds 0.6");
        EXPECT_EQ(TextNamed(Must(p, "tree popup_combine_money")["tree"], "txt_money"), "1.87元");
        EXPECT_EQ(Money(p), "256.64元");
        Must(p, "click popup_combine_money/btn_receive");
        EXPECT_TRUE(RunUntil(p, [&] { return Money(p) == "258.14元"; })) << Money(p);
        const Json s = p.Ask("state");
        EXPECT_EQ(s["level"], 2);
        EXPECT_TRUE(s["playing"].get<bool>());
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    const std::string text = Stderr();
    EXPECT_NE(text.find("Java VM started"), std::string::npos);
    // The level's offer asked with the source id Java publishes, answered by Java's thread.
    EXPECT_NE(text.find("<color=orange>--------- GetRedPacketConfig: 1001</color>"),
              std::string::npos);
    EXPECT_NE(text.find("\"configId\":\"standin-offer-1\""), std::string::npos);
    EXPECT_NE(text.find("--- Android::[getUserAmount]"), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << "the VM reported JNI misuse";
    EXPECT_EQ(text.find("--- Android: "), std::string::npos) << "no JNI failure";
}

// The game quits right after a claim, its answers on their way from Java's thread: the VM is
// stopped in order before the game's own state goes, so the run ends cleanly (under the sanitizers
// too).
TEST_F(AndroidProcess, QuittingWhileJavaIsStillAnsweringEndsCleanly) {
    setenv("BALLBLOOM_JVM_OPTIONS", "-Xcheck:jni", 1);
    {
        ScriptProcess p(Args(), StderrFile());
        StartPlaying(p);
        ASSERT_TRUE(PlayToTheOffer(p));
        Must(p, "seconds 0.6");
        Must(p, "click popup_combine_money/btn_receive");
        Must(p, "seconds 0.5");  // the popup closes and the claim goes to Java
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    const std::string text = Stderr();
    EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << "the VM reported JNI misuse";
    EXPECT_EQ(text.find("--- Android: "), std::string::npos) << "nothing left inside at the end";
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
