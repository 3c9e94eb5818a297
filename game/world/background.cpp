#include "game/world/background.h"

#include <algorithm>

#include "engine/anim/animated_object.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/gui/base_widget.h"
#include "game/world/background_image_object.h"
#include "game/world/background_particle_object.h"
#include "game/common/setting_flag.h"

namespace tarn {

CBackground::CBackground(brio::core::CTimer* parent)
    : m_Timer((parent ? parent : brio::misc::anim::GetAnimationRootTimer())->AttachTimer(std::wstring())) {}

CBackground::~CBackground() {
    Clear();
    m_Timer->Destroy();
}

void CBackground::Clear() {
    m_Objects.clear();
    m_Paths.clear();
}

void CBackground::Load(const brio::core::CSettingsGroup* group) {
    Clear();
    m_SettingId.clear();
    if (!group) return;
    m_SettingId = group->GetValue(L"setting");
    const brio::core::CSettingsGroup* paths = group->GetFirstChildRef();
    if (!paths) return;
    for (const auto& element : paths->GetChildren()) {
        m_Paths.push_back(std::make_unique<CPath>());
        m_Paths.back()->Load(*element);
    }
    if (const brio::core::CSettingsGroup* objects = paths->GetNextSiblingRef())
        for (const auto& element : objects->GetChildren()) LoadObject(*element);
}

void CBackground::LoadObject(const brio::core::CSettingsGroup& element) {
    const std::wstring& kind = element.GetId();
    const std::wstring& resId = element.GetValue(L"res_id");
    auto& log = brio::lua::GetLog();
    if (!element.GetChildRef(L"animation")) {
        log.LogFormat(brio::core::Error, "Background object \"%s\" has no animation: skipped",
                      brio::misc::ToNarrowString(resId).c_str());
        return;
    }
    CBackgroundObject::Ptr object;
    if (kind == L"image")
        object.reset(new CBackgroundImageObject(resId, m_Timer));
    else if (kind == L"particle_system")
        object.reset(new CBackgroundParticleObject(resId, m_Timer));
    if (!object) {
        log.LogFormat(brio::core::Error, "Unknown background object \"%s\": skipped",
                      brio::misc::ToNarrowString(kind).c_str());
        return;
    }
    object->Load(element);
    object->SetPath(FindPath(element.GetIntValue(L"path")));
    object->SetSnap(ReadFlag(element, L"snap"));
    object->StopAnimation();
    object->ResetAppliedTime();
    object->ApplyAnimationTime(0.0f);
    m_Objects.push_back(object);
}

CPath* CBackground::FindPath(std::int32_t id) const {
    for (const auto& path : m_Paths)
        if (path->GetId() == id) return path.get();
    return nullptr;
}

void CBackground::Play() {
    for (const auto& object : m_Objects) object->PlayAnimation();
}

void CBackground::Stop() {
    for (const auto& object : m_Objects) object->StopAnimation();
}

void CBackground::Pause() {
    for (const auto& object : m_Objects) object->PauseAnimation();
}

void CBackground::Reset() {
    for (const auto& object : m_Objects) {
        const bool playing = object->GetAnimation().GetPlayState() == AnimationPlaying;
        object->StopAnimation();
        if (playing) object->PlayAnimation();
    }
}

void CBackground::Update() {
    for (const auto& object : m_Objects) object->UpdateTree();
}

void CBackground::Draw(brio::graphics::CRenderer& renderer) {
    DrawObjects(renderer, true);
}

void CBackground::DrawSimple(brio::graphics::CRenderer& renderer) {
    DrawObjects(renderer, false);
}

void CBackground::DrawObjects(brio::graphics::CRenderer& renderer, bool withParticles) {
    std::vector<CBackgroundObject*> order;
    for (const auto& object : m_Objects)
        if (!(object->GetFlags() & brio::gui::FlagHidden) &&
            (withParticles || !dynamic_cast<CBackgroundParticleObject*>(object.get())))
            order.push_back(object.get());
    std::stable_sort(order.begin(), order.end(), [](const CBackgroundObject* a, const CBackgroundObject* b) {
        return a->GetLayer() < b->GetLayer();
    });
    for (CBackgroundObject* object : order) object->Render(&renderer);
}

}  // namespace tarn
