/*
 * Declares plain structs that the JSON templates fill member by member. Each field list makes a
 * member's spelling its JSON key and its initializer the value kept when that key is absent or
 * null. Records derived from JsonDataBase read the base's keys first, from the same object, and
 * then their own. Nested records and vectors are read recursively, so one value of the wrong kind
 * deep inside fails the whole read.
 */
#pragma once
// Records of further SDK documents (withdrawals, tasks, sign-in, prize tables). The game's
// current flows read none of them; they fix the formats a consumer must use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/records/records.h"

namespace bb {

struct LuckydrawData {
    int rewardId = 0;
    std::string info;
    int rewardType = 0;
    // A bare JSON number is accepted here too: 5 reads as "5".
    std::string rewardValue;
    int expireTimeStamp = 0;
    // The vector maps from a document whose top value is an array.
    static std::optional<std::vector<LuckydrawData>> GetLuckydrawList(std::string_view json);
    BB_JSON_FIELDS(LuckydrawData, rewardId, info, rewardType, rewardValue, expireTimeStamp)
};

struct LuckyWithdrawConfig {
    // A value such as 1700000000000 does not fit an int and would be refused as out of range,
    // hence 64 bits.
    std::int64_t expireTimeStamp = 0;  // Unix milliseconds
    std::string rewardValue;
    static std::optional<std::vector<LuckyWithdrawConfig>> ParseList(std::string_view json);
    BB_JSON_FIELDS(LuckyWithdrawConfig, expireTimeStamp, rewardValue)
};

// The reward keys sit beside the base's keys, not under a nested "data" object.
struct RotaryRewardData : JsonDataBase {
    int rewardType = 0;
    std::string rewardValue;
    static std::optional<RotaryRewardData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(RotaryRewardData, JsonDataBase, rewardType, rewardValue)
};

struct WithdrawItem {
    int id = 0;
    std::string balance;
    // Written back in its shortest form, so 0.1 stays 0.1.
    float redBeans = 0;
    int type = 0;
    int residue = 0;  // withdrawals left; -1 means unlimited
    int daysUp = 0;
    std::string tipBar1;
    // The spelling is the key: under another name the document's value would be skipped and this
    // would stay 0.
    int totalDdays = 0;
    int totalLevel = 0;
    int daysLogin = 0;
    std::int64_t expireTime = 0;
    // Tests for nonzero rather than positive so that the unlimited -1 passes. An absent `residue`
    // stays 0 and gives false; days, level and expiry are not consulted.
    bool CanWithdraw() const { return residue != 0; }
    BB_JSON_FIELDS(WithdrawItem, id, balance, redBeans, type, residue, daysUp, tipBar1, totalDdays,
                   totalLevel, daysLogin, expireTime)
};

struct WithdrawConfig {
    int daysLogin = 0;
    int dayCount = 0;
    int level = 0;
    int nextlevelTitleCount = 0;
    std::vector<std::string> tipBarList;
    bool serverLogin = false;
    std::vector<WithdrawItem> withdrawConfigs;
    // Every tip line followed by "\r\n", in order.
    std::string GetTipBar() const;
    BB_JSON_FIELDS(WithdrawConfig, daysLogin, dayCount, level, nextlevelTitleCount, tipBarList,
                   serverLogin, withdrawConfigs)
};

// The payload lies under "data". If that key is missing or null the read still succeeds with a
// default config, so success alone does not show that any items arrived.
struct WithdrawData : JsonDataBase {
    WithdrawConfig data;
    static std::optional<WithdrawData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(WithdrawData, JsonDataBase, data)
};

struct WithdrawResult : JsonDataBase {
    // Also reads from 0 or 1 and from "true" or "false" text.
    bool refresh = false;
    static std::optional<WithdrawResult> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(WithdrawResult, JsonDataBase, refresh)
};

struct WithdrawRecodeItem {
    int id = 0;
    std::string amount;
    // Kept as text; reading does not check the format.
    std::string date;  // "yyyy-MM-dd HH:mm:ss"
    int status = 0;
    std::string info;
    std::string msg;
    BB_JSON_FIELDS(WithdrawRecodeItem, id, amount, date, status, info, msg)
};

struct WithdrawRecodeData : JsonDataBase {
    std::vector<WithdrawRecodeItem> data;
    static std::optional<WithdrawRecodeData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(WithdrawRecodeData, JsonDataBase, data)
};

struct TaskItemData {
    int taskId = 0;
    std::string amount;
    int status = 0;
    int taskTag = 0;
    int tagNum = 0;
    int alreadyNum = 0;
    int alreadyAllNum = 0;
    BB_JSON_FIELDS(TaskItemData, taskId, amount, status, taskTag, tagNum, alreadyNum, alreadyAllNum)
};

// Both lists share one element type. A bad status in the third achievement of a TaskData is
// reported at "data.achievementList[2].status", and the task list is then not delivered either.
struct TaskListData {
    std::vector<TaskItemData> taskList;
    std::vector<TaskItemData> achievementList;
    BB_JSON_FIELDS(TaskListData, taskList, achievementList)
};

struct TaskData : JsonDataBase {
    TaskListData data;
    static std::optional<TaskData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(TaskData, JsonDataBase, data)
};

struct TaskRewardData : JsonDataBase {
    std::string amount;
    static std::optional<TaskRewardData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(TaskRewardData, JsonDataBase, amount)
};

// The numbers are the codes found in PopTaskData::status, so they must not be renumbered.
enum class PopTaskStatus { Normal = 0, Claimed = 1, CanClaim = 2 };

struct PopTaskData {
    int taskId = 0;
    std::string amount;
    // Kept as the raw int so that an unknown code survives being written back: 7 stays 7 here
    // while Status() reports Normal.
    int status = 0;
    int extNum = 0;
    int tagNum = 0;
    int rewardType = 0;
    int nextExtNum = 0;
    // An absent `rewardType` stays 0 and gives false.
    bool IsWithdrawTask() const { return rewardType == 1; }
    // 1 is Claimed, 2 CanClaim, anything else Normal.
    PopTaskStatus Status() const;
    static std::optional<PopTaskData> Parse(std::string_view json);
    BB_JSON_FIELDS(PopTaskData, taskId, amount, status, extNum, tagNum, rewardType, nextExtNum)
};

struct SigninRewardConfig {
    int rewardType = 0;
    int targetTag = 0;
    BB_JSON_FIELDS(SigninRewardConfig, rewardType, targetTag)
};

struct SigninData : JsonDataBase {
    int allDays = 0;
    // Keeps the document's order; an absent list stays empty.
    std::vector<SigninRewardConfig> rewardConfList;
    static std::optional<SigninData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(SigninData, JsonDataBase, allDays, rewardConfList)
};

struct SignInRewardData : JsonDataBase {
    // Text keeps its digits, so "0.30" stays "0.30", but the bare number 0.30 becomes "0.3".
    std::string amount;
    static std::optional<SignInRewardData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(SignInRewardData, JsonDataBase, amount)
};

}  // namespace bb
