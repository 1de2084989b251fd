#pragma once
// Kinds of the timed money popup; each picks its text and whether the red packet flies.
#include <cstdint>

namespace bb {

enum class PopupMoneyType : std::int32_t {
    Common = 0,  // after a rewarded video
    Guide = 1,   // needs one integer parameter: the balls still to merge
    Money = 2,   // a level reward
    HuanChong = 20,
    Task = 21,
};

}  // namespace bb
