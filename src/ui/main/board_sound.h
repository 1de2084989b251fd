#pragma once
// The board's sounds through the sound manager: clip "name" is the address "sounds/name".
#include "board/board_sound.h"

namespace bb {

class SoundManBoardSound final : public IBoardSound {
  public:
    void PlaySound(std::string_view name, float delay, float pitch) override;
    static SoundManBoardSound& Shared();
};

}  // namespace bb
