/*
 * Plays the sound named by SoundName through the audio manager on each pointer entry.
 */
#include "game/match/UISelectionSound.h"

#include "game/effects/AudioManager.h"

namespace Assets::Scripts {

void UISelectionSound::OnPointerEnter(const runtime::ui::PointerEventData&) {
    AudioManager::PlayAudioEffect(SoundName, false, true, 1, 1);
}

}  // namespace Assets::Scripts
