#pragma once
// The board's sounds played through the sound manager. Header only: whoever includes it links
// bb_framework_services.
#include <string>

#include "framework/services/sound_man.h"
#include "game/board/board_sound.h"

namespace bb {

class BoardSoundMan final : public IBoardSound {
  public:
    void PlaySound(std::string_view name, float delay, float pitch) override {
        SoundMan::Instance().Play(SFXPath::GetPath(name), delay, pitch);
    }
};

}  // namespace bb
