#pragma once
// The game's sound effects, synthesized once per run and shared by every scene.
#include "platform/audio/AudioClip.h"

namespace zumlo::GameSounds {

AudioClipPtr Click();              // soft button tap
AudioClipPtr Slide();              // shapes sliding into the tray
AudioClipPtr PickUp();             // a shape lifted from the tray
AudioClipPtr Place();              // a shape set down on the board
AudioClipPtr Error();              // a shape that does not fit
AudioClipPtr GameOver();           // the fall at the end of a game
AudioClipPtr LineClear(int step);  // step 0..4: a chime that rises with the combo
AudioClipPtr BestScore();          // the fanfare of a new best score

}  // namespace zumlo::GameSounds
