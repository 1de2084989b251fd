/*
 * Holds canned SDK answers as raw JSON text: first messages wrapped in "action" and "jsonData",
 * then bare documents without an action. Each constant is a view over a string literal, so it
 * stays valid for the whole program. Including the header matters, because its extern declarations
 * give these const objects external linkage. Line breaks inside a literal are part of the text and
 * must fall between JSON tokens, never inside a JSON string. A closing parenthesis directly
 * followed by a double quote would end the literal early.
 */
#include "sdk/stub/stub_samples.h"

namespace bb::stub_samples {

// The payload is a bare array, without the code and msg fields of the other configs. Entries 5 to
// 8 repeat the types and values of 1 to 4, so only rewardId tells them apart.
const std::string_view JSON_LUCKYDRAW_CONFIG = R"({"action":"luckydraw_config","jsonData":[
{"expireTimeStamp":0,"info":"现金红包","rewardExpire":0,"rewardId":1,"rewardType":1,"rewardValue":"0.3"},
{"expireTimeStamp":0,"info":"提现额度","rewardExpire":0,"rewardId":2,"rewardType":2,"rewardValue":"50"},
{"expireTimeStamp":0,"info":"现金红包","rewardExpire":0,"rewardId":3,"rewardType":1,"rewardValue":"0"},
{"expireTimeStamp":0,"info":"提现额度","rewardExpire":0,"rewardId":4,"rewardType":2,"rewardValue":"400"},
{"expireTimeStamp":0,"info":"现金红包","rewardExpire":0,"rewardId":5,"rewardType":1,"rewardValue":"0.3"},
{"expireTimeStamp":0,"info":"提现额度","rewardExpire":0,"rewardId":6,"rewardType":2,"rewardValue":"50"},
{"expireTimeStamp":0,"info":"现金红包","rewardExpire":0,"rewardId":7,"rewardType":1,"rewardValue":"0"},
{"expireTimeStamp":0,"info":"提现额度","rewardExpire":0,"rewardId":8,"rewardType":2,"rewardValue":"400"}]})";

// Carries its own type and value: rewardId 8 comes here with type 1 and "410.00", while entry 8 of
// the config above has type 2 and "400". The amount has to be read from this message, not looked
// up by id.
const std::string_view JSON_LICKY_RESULT =
    R"({"action":"lucky_result","jsonData":{"code":"0","msg":"恭喜中奖","rewardId":8,"rewardType":1,"rewardValue":"410.00"}})";

// In the three type 3 entries daysUp, totalDdays and the day count inside tipBar1 agree (7, 15,
// 30), so change them together. Balances are text, while the counters are numbers.
const std::string_view JSON_WITHDRAW_CONFIG = R"({"action":"withdraw_config","jsonData":{
"code":"0","msg":"success","timeStamp":1640145600000,
"data":{"dayCount":0,"daysLogin":0,"level":0,"nextLevelTitleCount":10,"serverLogin":true,
"tipBarList":["1. 每日可提现一次","2. 通关越多额度越高","3. 提现金额实时到账","4. 需绑定微信账号","5. 每个账号限领一次新人红包","6. 最终解释权归本游戏所有"],
"withdrawConfigs":[
{"id":1,"balance":"0.3","redBeans":0,"type":1,"residue":1,"daysUp":0,"tipBar1":"新人专享","totalDdays":0,"totalLevel":0,"daysLogin":0,"expireTime":0},
{"id":2,"balance":"0","redBeans":0,"type":2,"residue":0,"daysUp":0,"tipBar1":"","totalDdays":0,"totalLevel":0,"daysLogin":0,"expireTime":0},
{"id":3,"balance":"500","redBeans":0,"type":3,"residue":-1,"daysUp":7,"tipBar1":"连续登录7天","totalDdays":7,"totalLevel":100,"daysLogin":0,"expireTime":0},
{"id":4,"balance":"1000","redBeans":0,"type":3,"residue":-1,"daysUp":15,"tipBar1":"连续登录15天","totalDdays":15,"totalLevel":300,"daysLogin":0,"expireTime":0},
{"id":5,"balance":"2000","redBeans":0,"type":3,"residue":-1,"daysUp":30,"tipBar1":"连续登录30天","totalDdays":30,"totalLevel":600,"daysLogin":0,"expireTime":0}]}}})";

const std::string_view JSON_WITHDRAW_RESULT =
    R"({"action":"withdraw","jsonData":{"code":"0","msg":"领取成功","refresh":true}})";

// Here data is directly the array of records, whereas in the withdraw config it is an object that
// holds its array one level deeper.
const std::string_view JSON_WITHDRAW_RECORD =
    R"({"action":"withdraw_record","jsonData":{"code":"0","msg":"","data":[
{"id":1,"amount":"0.3","date":"2021-12-22 12:00:00","status":1,"info":"提现成功","msg":""},
{"id":2,"amount":"0.5","date":"2021-12-22 12:00:00","status":1,"info":"提现成功","msg":""}]}})";

// The offer sits one level deeper, under "config", and its value is a JSON number, not text like
// the balances above.
const std::string_view JSON_REDPACKET_CONFIG =
    R"({"action":"redpacket_config","jsonData":{"code":"0","msg":"","config":{
"configId":"sample-config-0001","value":1.87,"antiMode":false,"level":0,"huanChongStatus":false,
"source":1001,"realSource":1,"showRedUI":true,"hasExtraRewardv2":true,
"index":0,"isFullVideo":false,"isMoveDown":false,"nextLevelTitleCount":10,"times":1,"type":1,"withdrawmode":0}}})";

// The amount is a number as well and differs from the offer's value (2.95 against 1.87), so the
// two samples are not one matching transaction.
const std::string_view JSON_REDPACKET_REWARD =
    R"({"action":"redpacket_got","jsonData":{"code":"0","msg":"领取成功","amount":2.95,"realSource":1,"huanChongStatus":false}})";

const std::string_view JSON_SYNTHETIC_COUNT = R"({"action":"synthetic_count","jsonData":""})";

// The root is an array and both entries are identical, so neither the deadline nor the value can
// serve as a unique key.
const std::string_view JSON_LUCKWITHDRAW_CONFIG =
    R"([{"expireTimeStamp":1642513444000,"rewardValue":"203"},{"expireTimeStamp":1642513444000,"rewardValue":"203"}])";

// The code is "100" here, not the "0" of the messages above. Task ids stay distinct across both
// lists (1 to 5 and 11 to 15).
const std::string_view JSON_TASK_CONFIG_OLD = R"({"code":"100","msg":"","data":{
"taskList":[
{"taskId":1,"amount":"0.3","status":0,"taskTag":1,"tagNum":5,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":2,"amount":"0.5","status":0,"taskTag":1,"tagNum":10,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":3,"amount":"1","status":0,"taskTag":2,"tagNum":20,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":4,"amount":"2","status":0,"taskTag":2,"tagNum":50,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":5,"amount":"5","status":0,"taskTag":3,"tagNum":100,"alreadyNum":0,"alreadyAllNum":0}],
"achievementList":[
{"taskId":11,"amount":"0.3","status":0,"taskTag":4,"tagNum":1,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":12,"amount":"0.5","status":0,"taskTag":4,"tagNum":3,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":13,"amount":"1","status":0,"taskTag":4,"tagNum":7,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":14,"amount":"2","status":0,"taskTag":4,"tagNum":15,"alreadyNum":0,"alreadyAllNum":0},
{"taskId":15,"amount":"5","status":0,"taskTag":4,"tagNum":30,"alreadyNum":0,"alreadyAllNum":0}]}})";

const std::string_view JSON_POP_TASK_CONFIG =
    R"({"taskId":1,"amount":"0.3","status":2,"extNum":1024,"tagNum":3,"rewardType":1,"nextExtNum":2048})";

// Shares its keys and timings with the fruit text below; just the phase and the two values, which
// are text, differ.
const std::string_view JSON_GUIDTEXT_WITHDRAW =
    R"({"phase":0,"firstValue":"66.5","secondValue":"300","showTime":30,"intervalTime":90})";

const std::string_view JSON_GUIDTEXT_FRUIT =
    R"({"phase":1,"firstValue":"5","secondValue":"0.3","showTime":30,"intervalTime":90})";

const std::string_view JSON_ROTARY_TABLE_CONFIG = R"({"dailyLimit":10,"luckyDrawList":[
{"rewardType":1,"rewardValue":"0.3"},{"rewardType":2,"rewardValue":"50"},{"rewardType":3,"rewardValue":"1"},
{"rewardType":1,"rewardValue":"0.5"},{"rewardType":4,"rewardValue":"2"},{"rewardType":5,"rewardValue":"100"}]})";

// Four type and tag pairs repeat in order. The list has eleven entries (4 + 4 + 3) while allDays
// is 10, so take the length from the list itself.
const std::string_view JSON_SIGNIN_CONFIG = R"({"code":"0","msg":"","allDays":10,"rewardConfList":[
{"rewardType":0,"targetTag":0},{"rewardType":1,"targetTag":0},{"rewardType":0,"targetTag":1},
{"rewardType":1,"targetTag":1},{"rewardType":0,"targetTag":0},{"rewardType":1,"targetTag":0},
{"rewardType":0,"targetTag":1},{"rewardType":1,"targetTag":1},{"rewardType":0,"targetTag":0},
{"rewardType":1,"targetTag":0},{"rewardType":0,"targetTag":1}]})";

}  // namespace bb::stub_samples
