#pragma once
// The sounds the board and the praise word play, by clip name. The sound manager implements
// this; a board without one is silent.
#include <string_view>

namespace bb {

struct BoardSounds {
    static constexpr std::string_view Merge = "fx_merge";
    static constexpr std::string_view FXCool = "fx_cool";
    static constexpr std::string_view FXGreat = "fx_great";
    static constexpr std::string_view FXExcellent = "fx_excellent";
};

class IBoardSound {
  public:
    virtual ~IBoardSound() = default;
    // One-shot voice starting `delay` seconds from now.
    virtual void PlaySound(std::string_view name, float delay, float pitch) = 0;
};

}  // namespace bb
