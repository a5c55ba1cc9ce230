#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace zumlo {

class AudioSource;

// The short sound effects of play and of the buttons, each at its own fixed volume, all through one
// source. Every Play_ operation stays silent unless the stored "Volume" is 1.
class AudioClip_Manager : public SharedBehaviour<AudioClip_Manager, ClaimAt::Start> {
public:
    static inline AudioClip_Manager* _instance = nullptr;

    AudioClipPtr btn_Clip;
    AudioClipPtr slideShape_Clip;
    AudioClipPtr pickUp_Clip;
    AudioClipPtr placeShape_Clip;
    AudioClipPtr placeError_Clip;
    AudioClipPtr gameover_Clip;
    AudioClipPtr deleteLine_Clip;
    AudioClipPtr deleteLine_Clip1;
    AudioClipPtr deleteLine_Clip2;
    AudioClipPtr deleteLine_Clip3;
    AudioClipPtr deleteLine_Clip4;
    AudioClipPtr BestScore_Clip;
    AudioSource* audioSource = nullptr;

    static constexpr float kBtnVolume = 0.1f;
    static constexpr float kSlideShapeVolume = 0.5f;
    static constexpr float kPickUpVolume = 0.07f;
    static constexpr float kPlaceShapeVolume = 0.05f;
    static constexpr float kPlaceErrorVolume = 0.15f;
    static constexpr float kDeleteLineVolume = 0.2f;
    static constexpr float kGameOverVolume = 0.4f;
    static constexpr float kBestScoreVolume = 0.2f;
    static constexpr float kDelayedHalf = 0.01f;

    void Play_Btn_Sound();
    void Play_slideShape_Sound();
    void Play_PickUpShape_Sound();
    void Play_PlaceShape_Sound();
    void Play_PlaceError_Sound();
    void Play_DeleteLine_Sound(int multiplier);
    void Play_GameOver_Sound();
    void Play_BestScore_Sound();
    void Invoke_slideShape_Sound();
    void Invoke_PlaceShape_Sound();
    void PlaySingleSound(const AudioClipPtr& sound, float _volume);
    void PlaySingleSound(const AudioClipPtr& sound);

    // The line-clear clip for a combo multiplier: 1..4 pick the first four, anything else the fifth.
    const AudioClipPtr& DeleteLineClipFor(int multiplier) const;

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
