#include "engine/gui/gui_sound.h"

#include "engine/core/application.h"
#include "engine/sound/audio_manager.h"

namespace brio::gui {

void PlayGuiSound(const std::wstring& id) {
    if (id.empty()) return;
    sound::CAudioManager* audio = sound::GetApplicationAudioManager();
    if (audio)
        audio->Play(id, sound::Unchanged, sound::Unchanged, sound::UnchangedInt, sound::UnchangedInt,
                    sound::Unchanged);
}

}  // namespace brio::gui
