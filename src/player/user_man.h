#pragma once
// Owner of the player record in use, the in-memory timer records, and two slots the views
// fill (avatar, balance). Properties change the record without saving; Save writes it.
#include <memory>
#include <string>

#include "framework/core/singleton.h"
#include "framework/core/timer_data.h"
#include "platform/money/money.h"
#include "player/user_data.h"
#include "player/user_data_io.h"

namespace bb {

class Bitmap;

class UserMan : public GSingleton<UserMan>, public ITimerRecordStore {
  public:
    // Loads the stored record (or a fresh one) and empties the timer records.
    void Init();
    // Writes the current record; false when it could not (logged). Writes nothing in a run
    // whose stored save could not be read (ReadFailed), so it is not overwritten.
    bool Save();

    // How the stored save was found by Init.
    SaveReadState ReadState() const { return _readState; }
    // The stored save existed but could not be used: set aside or unreadable. The player
    // starts over with a fresh record.
    bool SaveUnreadable() const {
        return _readState == SaveReadState::SetAside || _readState == SaveReadState::ReadFailed;
    }
    // What was wrong with it (empty unless SaveUnreadable).
    const std::string& SaveReadError() const { return _readError; }

    const UserData& GetUserData() const { return _userData; }
    // Replaces the record in use (debug options, tests); not saved.
    void SetUserData(UserData data) { _userData = std::move(data); }

    int GameLevel() const { return _userData.level; }
    void SetGameLevel(int level) { _userData.level = level; }
    int Score() const { return _userData.score; }
    void SetScore(int score) { _userData.score = score; }
    int GoalScore() const { return _userData.goalScore; }
    void SetGoalScore(int goal) { _userData.goalScore = goal; }
    int GameState() const { return _userData.gameState; }
    void SetGameState(int state) { _userData.gameState = state; }
    float UserFlower() const { return _userData.flowerProgress; }
    void SetUserFlower(float progress) { _userData.flowerProgress = progress; }
    float TargetFlower() const { return _userData.targetFlowerProgress; }
    void SetTargetFlower(float progress) { _userData.targetFlowerProgress = progress; }

    // Timer records, by id; memory only, empty at every start.
    void AddTimerData(std::shared_ptr<TimerData> data) override;
    std::shared_ptr<TimerData> GetTimerData(const std::string& id) const override;
    std::size_t TimerDataCount() const override { return _timers.TimerDataCount(); }

    // The avatar once loaded; null when none (memory only).
    const std::shared_ptr<const Bitmap>& UserIcon() const { return _userIcon; }
    void SetUserIcon(std::shared_ptr<const Bitmap> icon) { _userIcon = std::move(icon); }
    // Balance in fen as the money popups read it; memory only, 0 at start.
    money::Fen UserMoney() const { return _userMoney; }
    void SetUserMoney(money::Fen fen) { _userMoney = fen; }

  private:
    friend class GSingleton<UserMan>;
    UserMan() = default;

    UserData _userData;
    SaveReadState _readState = SaveReadState::NoFile;
    std::string _readError;
    TimerRecordList _timers;
    std::shared_ptr<const Bitmap> _userIcon;
    money::Fen _userMoney = 0;
};

}  // namespace bb
