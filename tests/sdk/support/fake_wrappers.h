/*
 * Stands in for the core, ad and business backends so that code using the interfaces can be tested
 * without an SDK. A test sets the public answer fields, hands the fake to the code under test,
 * then inspects the recorded lines in call order. Nothing is sent back on its own: requests that a
 * real backend answers later are only recorded, so a test must deliver such answers itself. The
 * lists are never cleared here, so they grow for as long as the object lives.
 */
#pragma once
// Test doubles of the three backend interfaces: answers come from public fields, and every
// request is recorded as one line ("GetRedPacketReward id true").
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/bridge/wrappers.h"

namespace bb::testing {

// Only Install and the two event calls are recorded; the queries leave no line. IsSdkInstalled
// answers true even before Install.
class FakeCoreWrapper : public ISdkWrapper {
  public:
    std::int64_t currentTime = 0;
    OptText userInfo;
    std::vector<std::string> calls;

    void Install() override { calls.push_back("Install"); }
    bool IsSdkInstalled() override { return true; }
    void TraceEvent(const std::string& name, const std::string& json) override {
        calls.push_back("TraceEvent " + name + " " + json);
    }
    void UmengEvent(const std::string& name, const std::string& json) override {
        calls.push_back("UmengEvent " + name + " " + json);
    }
    std::int64_t GetCurrentTime() override { return currentTime; }
    OptText GetUserInfo() override { return userInfo; }
};

class FakeAdWrapper : public IAdSDKWrapper {
  public:
    std::vector<std::string> calls;
    void Install() override { calls.push_back("Install"); }
    void ShowAd(AdType type, const std::string& source) override {
        // Starting from a std::string makes each + a string concatenation. An empty source leaves
        // a trailing space, which an expected line must include.
        calls.push_back(std::string("ShowAd ") + AdTypeName(type) + " " + source);
    }
    void ShowBanner(AdType type, const std::string& source) override {
        calls.push_back(std::string("ShowBanner ") + AdTypeName(type) + " " + source);
    }
    void HideBanner(AdType type, const std::string& source) override {
        calls.push_back(std::string("HideBanner ") + AdTypeName(type) + " " + source);
    }
};

class FakeBusiWrapper : public IBusiSdkWrapper {
  public:
    // Answers: a query named in the maps answers its own value, every other one the shared
    // value of its kind.
    int staticInt = 0;
    OptText text;       // every text query answers this
    bool flag = false;  // every switch answers this
    int number = 0;     // every counter answers this
    // Keys are exact method names, such as texts["GetUserIcon"]. A misspelt key is not reported:
    // the query just falls back to the shared value.
    std::map<std::string, OptText> texts;
    std::map<std::string, bool> flags;
    std::map<std::string, int> numbers;
    // Queries are recorded here as well as commands, so comparing the whole list also pins down
    // which questions were asked, and in what order.
    std::vector<std::string> calls;

    void Install() override { Record("Install"); }
    int GetStaticInt(const std::string& key) override {
        // The comma operator finishes the recording before the answer is read. Every key gets the
        // same staticInt, and the numbers map is not consulted.
        return Record("GetStaticInt " + key), staticInt;
    }
    OptText GetStaticString(const std::string& key) override {
        // The key appears in the recorded line but not in the lookup: asking for "X" records
        // "GetStaticString X" and looks up "GetStaticString", so one entry in texts covers all
        // keys.
        return Record("GetStaticString " + key), Answer(texts, "GetStaticString", text);
    }
    OptText GetUserMoney() override { return Text("GetUserMoney"); }
    bool IsBusinessOpen() override { return Flag("IsBusinessOpen"); }
    int GetSUCCCount() override { return Number("GetSUCCCount"); }
    int GetDailySUCCount() override { return Number("GetDailySUCCount"); }
    void GetRedPacketConfig(int sourceId) override {
        Record("GetRedPacketConfig " + std::to_string(sourceId));
    }
    void GetRedPacketReward(const std::string& configId, bool playVideo) override {
        // The flag is written as a word, so a claim for "id" with video is recorded as
        // "GetRedPacketReward id true".
        Record("GetRedPacketReward " + configId + (playVideo ? " true" : " false"));
    }
    void OpenWithdraw() override { Record("OpenWithdraw"); }
    void GetLuckyDrawConfig() override { Record("GetLuckyDrawConfig"); }
    OptText GetGuideText() override { return Text("GetGuideText"); }
    int GetFirstWithdraw() override { return Number("GetFirstWithdraw"); }
    OptText GetFirstWithdrawPrice() override { return Text("GetFirstWithdrawPrice"); }
    bool IsWXBind() override { return Flag("IsWXBind"); }
    // Binding is only recorded; IsWXBind keeps answering from the flags until the test changes
    // them.
    void WXBind() override { Record("WXBind"); }
    void WXUnbind() override { Record("WXUnbind"); }
    void OpenPrivacy() override { Record("OpenPrivacy"); }
    void OpenUserService() override { Record("OpenUserService"); }
    void OpenFeedback() override { Record("OpenFeedback"); }
    int GetScore() override { return Number("GetScore"); }
    int GetNextDrawScore() override { return Number("GetNextDrawScore"); }
    OptText GetLuckyData() override { return Text("GetLuckyData"); }
    int GetWithdrawSecondLimit() override { return Number("GetWithdrawSecondLimit"); }
    bool HasWithdraw() override { return Flag("HasWithdraw"); }
    OptText GetUserIcon() override { return Text("GetUserIcon"); }
    bool GetOWTip() override { return Flag("GetOWTip"); }
    int GetWithdraw3Limit() override { return Number("GetWithdraw3Limit"); }
    bool HasWithdraw3() override { return Flag("HasWithdraw3"); }
    bool GetOScore() override { return Flag("GetOScore"); }
    void PlayVoice(int source) override { Record("PlayVoice " + std::to_string(source)); }
    bool IsLuckyDrawEnable() override { return Flag("IsLuckyDrawEnable"); }
    bool GetMoreWd() override { return Flag("GetMoreWd"); }
    int Get2048Count() override { return Number("Get2048Count"); }
    // Does not raise what Get2048Count answers; a test that needs the count to move sets it
    // itself.
    void Report2048() override { Record("Report2048"); }
    void LuckDraw() override { Record("LuckDraw"); }
    bool HasDelete3() override { return Flag("HasDelete3"); }
    OptText GetYjxPro() override { return Text("GetYjxPro"); }
    bool IsVidadeOpen() override { return Flag("IsVidadeOpen"); }
    OptText GetVidadeAmount() override { return Text("GetVidadeAmount"); }
    void OpenVidade() override { Record("OpenVidade"); }
    void ShowVidadeView() override { Record("ShowVidadeView"); }
    bool IsOptimizePopupOpen() override { return Flag("IsOptimizePopupOpen"); }

    // Calls whose line begins with `prefix`.
    int CountCalls(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line. A prefix may cover
        // several methods: "HasWithdraw" also counts "HasWithdraw3". An empty prefix counts every
        // line.
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    // Presence in the map decides, not the value: an entry holding false, 0 or no text still wins
    // over the shared answer. T must be the same type in the map and in the shared field.
    template <class T>
    static T Answer(const std::map<std::string, T>& own, const char* name, const T& shared) {
        auto it = own.find(name);
        return it != own.end() ? it->second : shared;
    }
    // These three serve the queries without arguments: the method's name is both the recorded line
    // and the lookup key, so the two can't drift apart.
    OptText Text(const char* name) { return Record(name), Answer(texts, name, text); }
    bool Flag(const char* name) { return Record(name), Answer(flags, name, flag); }
    int Number(const char* name) { return Record(name), Answer(numbers, name, number); }
};

}  // namespace bb::testing
