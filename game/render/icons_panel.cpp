#include "game/render/icons_panel.h"

#include <algorithm>
#include <iterator>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/common/xml_value_reader.h"
#include "game/common/gui_helpers.h"
#include "game/common/game_timers.h"

namespace tarn {

CIconsPanel::CIconsPanel() : m_Timer(AttachChildOf(L"game")) {
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->Pause(false);
        m_Timer->SetK(1.0f);
    }
    const brio::core::CSettingsGroup& icons = GetConstantsSettings().GetChild(L"icons");
    m_HideDelay = GetXmlFloat(icons.GetChild(L"delays"), L"hide_delay");
    m_ShowDelay = GetXmlFloat(icons.GetChild(L"delays"), L"show_delay");
    m_MoveDownSpeed = GetXmlFloat(icons.GetChild(L"speeds"), L"move_down_speed");
}

CIconsPanel::~CIconsPanel() {
    if (m_Timer) m_Timer->Destroy();
}

float CIconsPanel::Now() const { return m_Timer ? m_Timer->GetTime() : 0.0f; }

bool CIconsPanel::IsExpired(const CIconObject& icon, float now) const {
    return icon.IsLeaving() && now - icon.GetStamp() > m_HideDelay;
}

std::vector<IconPtr> CIconsPanel::GetShownIcons() const {
    std::vector<IconPtr> shown;
    std::copy_if(m_Icons.begin(), m_Icons.end(), std::back_inserter(shown), [](const IconPtr& icon) { return !icon->IsLeaving(); });
    return shown;
}

void CIconsPanel::AddIcon(const IconPtr& icon) {
    if (!icon || std::find(m_Icons.begin(), m_Icons.end(), icon) != m_Icons.end()) return;
    m_Icons.push_back(icon);
    icon->SetStamp(Now());
}

void CIconsPanel::AddTimedIcon(const IconPtr& icon, float ms) {
    if (!icon || ms <= 0) return;
    const float now = Now();
    for (const IconPtr& shown : m_Icons)
        if (!shown->IsLeaving() && shown->GetExpiry() >= 0 && shown->GetBonusId() == icon->GetBonusId()) {
            shown->SetExpiry(shown->GetExpiry() + ms);
            shown->SetValue((shown->GetExpiry() - now) / 1000);
            return;
        }
    icon->SetExpiry(now + ms);
    icon->SetValue(ms / 1000);
    AddIcon(icon);
}

void CIconsPanel::RemoveIcon(const IconPtr& icon) {
    if (!icon) return;
    icon->RaiseFlag(CIconObject::FlagLeaving);
    icon->SetStamp(Now());
}

void CIconsPanel::Update() {
    const float now = Now();
    for (const IconPtr& icon : m_Icons) {
        if (icon->IsLeaving() || icon->GetExpiry() < 0) continue;
        if (now >= icon->GetExpiry())
            RemoveIcon(icon);
        else
            icon->SetValue((icon->GetExpiry() - now) / 1000);
    }
    // Faded icons at the top of the column go at once.
    for (auto it = m_Icons.rbegin(); it != m_Icons.rend() && IsExpired(**it, now); ++it)
        (*it)->RaiseFlag(CIconObject::FlagDead);
    // Below a shown icon only the oldest faded one collapses, the newer ones sliding down with it.
    auto oldest = std::find_if(m_Icons.begin(), m_Icons.end(), [&](const IconPtr& icon) { return IsExpired(*icon, now); });
    if (oldest != m_Icons.end()) {
        const float delta = m_Timer ? m_Timer->GetFrameDelta() : 0.0f;
        const float height = (*oldest)->GetSlotHeight() - m_MoveDownSpeed * delta / 1000.0f;
        if (height < 0)
            (*oldest)->RaiseFlag(CIconObject::FlagDead);
        else
            (*oldest)->SetSlotHeight(height);
    }
    m_Icons.erase(std::remove_if(m_Icons.begin(), m_Icons.end(), [](const IconPtr& icon) { return icon->IsDead(); }),
                  m_Icons.end());
}

void CIconsPanel::Draw(brio::graphics::CRenderer& renderer, float x, float y, float a) {
    renderer.PushState();
    const brio::graphics::CRendererStateGuard pop(&renderer);
    renderer.SetColor(brio::graphics::Color(254, 254, 254, static_cast<int>(a)));
    const float now = Now();
    float acc = 0;
    for (const IconPtr& icon : m_Icons) {
        renderer.PushState();
        const brio::graphics::CRendererStateGuard popIcon(&renderer);
        const float age = now - icon->GetStamp();
        float shift = 0;
        if (icon->IsLeaving()) {
            const float alpha = age < m_HideDelay ? (1 - age / m_HideDelay) * a : 0.0f;
            renderer.SetColor(brio::graphics::Color(255, 255, 255, static_cast<int>(alpha)));
        } else if (age < m_ShowDelay) {
            shift = (1 - age / m_ShowDelay) * icon->GetWidth();
        }
        acc += icon->GetSlotHeight();
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(x - shift, y - acc));
        renderer.SetClipPoly(RectPoly(shift, 0, shift + icon->GetWidth(), icon->GetHeight()));
        icon->Draw(renderer);
    }
}

}  // namespace tarn
