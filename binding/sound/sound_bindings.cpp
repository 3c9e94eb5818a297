// Registration of the audio manager's script interface (brio.sound).
#include <string>

#include "binding/corvid/corvid.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/sound/audio_manager.h"

namespace brio::sound {

void RegisterBindings(lua::CLua& lua) {
    using M = CAudioManager;
    auto* cls = new corvid::impl::CustomClass<M>("CAudioManager");
    cls->DeclareMethod("PauseAll", &M::PauseAll)
        .DeclareMethod("GetGlobalVolume", &M::GetGlobalVolume)
        .DeclareMethod("SetGlobalVolume", &M::SetGlobalVolume)
        .DeclareMethod("SetVolume", static_cast<bool (M::*)(unsigned int, float, float, float)>(&M::SetVolume))
        .DeclareMethod("SetVolume",
                       static_cast<bool (M::*)(const std::wstring&, float, float, float)>(&M::SetVolume))
        .DeclareMethod("GetVolume", &M::GetVolume)
        .DeclareMethod("GetPriority", &M::GetPriority)
        .DeclareMethod("GetRepeatCount", &M::GetRepeatCount)
        .DeclareMethod("GetBalance", &M::GetBalance)
        .DeclareMethod("GetSpeed", &M::GetSpeed)
        .DeclareMethod("Play", static_cast<unsigned int (M::*)(const std::wstring&, float, float, int, int, float)>(
                                   &M::Play))
        .DeclareMethod("StopAll", &M::StopAll)
        .DeclareMethod("Stop", &M::Stop)
        .DeclareMethod("SetGroupVolume", &M::SetGroupVolume)
        .DeclareMethod("GetGroupVolume", &M::GetGroupVolume);
    lua.Insert(corvid::Namespace("brio")->AddNamespace(corvid::Namespace("sound")->AddClass(cls)));
}

}  // namespace brio::sound
