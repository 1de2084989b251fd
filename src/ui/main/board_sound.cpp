/*
 * Resolves a clip name to its address and passes delay and pitch on unchanged, through one shared,
 * stateless instance.
 */
#include "ui/main/board_sound.h"

#include "framework/services/sound_man.h"

namespace bb {

void SoundManBoardSound::PlaySound(std::string_view name, float delay, float pitch) {
    SoundMan::Instance().Play(SFXPath::GetPath(name), delay, pitch);
}

SoundManBoardSound& SoundManBoardSound::Shared() {
    static SoundManBoardSound sound;
    return sound;
}

}  // namespace bb
