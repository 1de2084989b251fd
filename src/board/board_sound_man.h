#pragma once
// The board's sounds played through the sound manager. Header only: whoever includes it links
// bb_framework_services.
#include <string>

#include "board/board_sound.h"
#include "framework/services/sound_man.h"

namespace bb {

class BoardSoundMan final : public IBoardSound {
  public:
    void PlaySound(std::string_view name, float delay, float pitch) override {
        SoundMan::Instance().Play(SFXPath::GetPath(name), delay, pitch);
    }
};

}  // namespace bb
