#include "game/render/icon_object.h"

#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/common/game_timers.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

CIconObject::CIconObject() = default;

bool CIconObject::Load(const brio::core::CSettingsGroup& group) {
    m_BonusId = group.GetValue(L"bonus_id");
    const brio::core::CSettingsGroup& root = GetSettingsRoot();
    std::wstring bonusTexture, backTexture;
    std::wstring fontName =
        GetConstantsSettings().GetChild(L"icons").GetChild(L"fonts").GetValue(L"icon_value_font");
    if (const brio::core::CSettingsGroup* bonus =
            root.GetChild(L"Bonuses").GetChildByAttributeRef(L"bonus", L"id", m_BonusId)) {
        bonusTexture = bonus->GetValue(L"image");
        if (const brio::core::CSettingsGroup* plate = GetGUITemplatesSettings().GetChildByAttributeRef(
                L"bonus_icon_template", L"id", bonus->GetValue(L"icon_template"))) {
            plate->ReadValue(L"back_image", backTexture);
            plate->ReadValue(L"text_font", fontName);
            plate->ReadValue(L"text_offset_x", m_TextOffsetX);
            plate->ReadValue(L"text_offset_y", m_TextOffsetY);
            plate->ReadValue(L"bonus_image_offset_x", m_BonusImageOffsetX);
            plate->ReadValue(L"bonus_image_offset_y", m_BonusImageOffsetY);
            plate->ReadValue(L"text_color", m_TextColor);
        }
    }
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    m_Font = resources && !fontName.empty() ? resources->GetFont(fontName) : nullptr;
    m_BonusImage.SetTexture(bonusTexture, true);
    m_BackImage.SetTexture(backTexture, true);
    // The back plate animates with the bonus clock.
    m_BackImage.ResetTimer(AttachChildOf(BonusMainTimerId));
    const float backHeight = m_BackImage.GetRect().height;
    if (m_BackImage.GetTexture() && backHeight > 0) {
        m_Width = m_BackImage.GetRect().width;
        m_Height = backHeight;
        m_SlotHeight = backHeight;
    }
    const std::wstring& kind = group.GetValue(L"icon_pararm_type");
    m_Kind = kind == L"time" ? KindTime : kind == L"count" ? KindCount : KindNone;
    return true;
}

std::wstring CIconObject::GetText() const {
    switch (m_Kind) {
        case KindTime:
            return L":" + std::to_wstring(static_cast<int>(m_Value) + 1);
        case KindCount:
            return L"x" + std::to_wstring(static_cast<int>(m_Value));
        default:
            return std::wstring();
    }
}

void CIconObject::Draw(brio::graphics::CRenderer& renderer) const {
    m_BackImage.Draw(&renderer);
    const brio::misc::Rect<float>& own = m_BonusImage.GetRect();
    m_BonusImage.Draw(&renderer, brio::misc::Rect<float>(m_BonusImageOffsetX, m_BonusImageOffsetY, own.width, own.height));
    if (IsDebugRender()) {
        const brio::graphics::Color white(255, 255, 255, 255);
        renderer.RenderLine({0, 0}, {m_Width, 0}, white);
        renderer.RenderLine({m_Width, 0}, {m_Width, m_Height}, white);
        renderer.RenderLine({m_Width, m_Height}, {0, m_Height}, white);
    }
    const std::wstring text = GetText();
    if (!m_Font || text.empty()) return;
    // Alignment 2 on both axes: the text starts at the point.
    renderer.RenderString(m_Font, text, m_TextOffsetX, m_TextOffsetY, 2, 2, 1.0f, m_TextColor,
                          brio::graphics::Color(0, 0, 0, 0));
}

}  // namespace tarn
