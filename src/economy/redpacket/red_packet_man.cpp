#include "economy/redpacket/red_packet_man.h"

#include "economy/vendor/vendor.h"
#include "platform/log/log.h"

namespace bb {

void RedPacketMan::Init() {
    if (Vendor::Instance().IsBusinessOpen())
        InitBusi();
}

void RedPacketMan::InitBusi() {
    _busi = true;
    Vendor& vendor = Vendor::Instance();
    vendor.SetGetRedpacketConfigHandle([](std::shared_ptr<RedPacketConfig> config) {
        Instance().GetRedpacketConfig(std::move(config));
    });
    vendor.SetGetRedPacketRewardHandle(
        [](const RedPacketRewardData& data) { Instance().GetRedPacketReward(data); });
}

void RedPacketMan::GetRedpacketConfig(std::shared_ptr<RedPacketConfig> config) {
    if (!config)
        return;
    log::Info("----- GetRedpacketConfig: {}", "Combine");
}

void RedPacketMan::GetRedPacketReward(const RedPacketRewardData&) {}

}  // namespace bb
