#pragma once
// The red packet manager: takes the SDK's red packet offers and answers from the reward hub.
// Only its registration exists so far: offers and answers are logged and dropped.
#include <memory>

#include "framework/core/singleton.h"
#include "sdk/records/records.h"

namespace bb {

class RedPacketMan : public GSingleton<RedPacketMan> {
    friend class GSingleton<RedPacketMan>;

  public:
    // Registers the handlers with the reward hub while the business switch is on; with it
    // off nothing is ever handled.
    void Init();
    bool IsInitialised() const { return _busi; }

    void GetRedpacketConfig(std::shared_ptr<RedPacketConfig> config);
    void GetRedPacketReward(const RedPacketRewardData& data);

  private:
    RedPacketMan() = default;
    void InitBusi();
    bool _busi = false;
};

}  // namespace bb
