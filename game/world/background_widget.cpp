#include "game/world/background_widget.h"

#include "engine/anim/animated_object.h"
#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/widget_registration.h"

namespace tarn {

RegisterBackgroundWidget::RegisterBackgroundWidget() {
    RegisterWidgetType<CBackgroundWidget>(L"background_not_edit_widget");
}

CBackgroundWidget::CBackgroundWidget() = default;

CBackgroundWidget::~CBackgroundWidget() = default;

void CBackgroundWidget::SetBackgroundId(const std::wstring& id) {
    if (id == m_BackgroundId) return;
    brio::core::CApplication* application = brio::core::GetApplication();
    const brio::core::CSettingsGroup* group =
        application ? application->GetSettings().GetChildByAttributeRef(L"background", L"name", id, true)
                    : nullptr;
    if (!group) {
        m_Background.reset();
        return;
    }
    m_BackgroundId = id;
    m_Background.reset();
    if (id.empty()) return;
    m_Background = std::make_unique<CBackground>(m_ParentTimer);
    m_Background->Load(group);
}

void CBackgroundWidget::Play() {
    if (m_Background) m_Background->Play();
    RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    m_Stopped = false;
}

bool CBackgroundWidget::Stop() {
    if (m_Stopped) return false;
    if (m_Background) m_Background->Stop();
    AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    m_Stopped = true;
    return true;
}

void CBackgroundWidget::Pause() {
    if (m_Background) m_Background->Pause();
}

void CBackgroundWidget::Reset() {
    if (m_Background) m_Background->Reset();
}

void CBackgroundWidget::SetParentTimer(brio::core::CTimer* timer) {
    m_ParentTimer = timer;
    if (m_Background)
        m_Background->GetTimer()->SetParent(timer ? timer : brio::misc::anim::GetAnimationRootTimer());
}

void CBackgroundWidget::Load(const brio::core::CSettingsGroup& description,
                             const brio::core::CSettingsGroup& templates) {
    CWidget::Load(description, templates);
    SetBackgroundId(description.GetValue(L"background"));
}

void CBackgroundWidget::DoUpdate() {
    if (m_Background) m_Background->Update();
}

void CBackgroundWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (m_Background && renderer) m_Background->Draw(*renderer);
    CWidget::DoDraw(renderer);
}

}  // namespace tarn
