#include "game/render/bubble_help_window.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/gui/image_widget.h"
#include "game/common/game_utils.h"
#include "game/common/gui_helpers.h"

namespace tarn {

CBubbleHelpWindow::CBubbleHelpWindow(float targetX, float targetY, float targetWidth, float targetHeight)
    : m_TargetX(targetX), m_TargetY(targetY), m_TargetWidth(targetWidth), m_TargetHeight(targetHeight) {
    brio::core::CApplication* app = brio::core::GetApplication();
    if (brio::gui::CBaseWindow* host = app ? app->GetTopWindow().get() : nullptr) {
        m_HostWindow = host;
        m_HostAlive = brio::misc::CWeakRef(*host);
    }
}

CBubbleHelpWindow::~CBubbleHelpWindow() = default;

void CBubbleHelpWindow::Load(const brio::core::CSettingsGroup& description,
                             const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    if (m_Arrow) m_Arrow->AddFlags(brio::gui::FlagDead);
    const brio::core::CSettingsGroup& settings = GetConstantsSettings().GetChild(L"bubble_help");
    m_Arrow = new brio::gui::CImageWidget(settings.GetValue(L"arrow_image"), std::wstring(), 0, 0);
    AddWidget(m_Arrow);
    m_Arrow->SetOffset(0, 0);

    const float b = TemplateFloat(settings, L"arrow_bonus_size");
    const float g = TemplateFloat(settings, L"window_arrow_size");
    const float w = GetSize().x, h = GetSize().y;
    const float aw = m_Arrow->GetSize().x, ah = m_Arrow->GetSize().y;
    const brio::misc::Vector<int> screen = GuiSourceResolution();
    const bool right = m_TargetX > static_cast<float>(screen.x / 2);
    const bool lower = m_TargetY > static_cast<float>(screen.y / 2);
    float x, arrowX, y, arrowY, angle;
    if (right) {
        x = m_TargetX - w - aw - m_TargetWidth * 0.5f - b - g;
        arrowX = g + w;
    } else {
        x = aw + m_TargetX + m_TargetWidth * 0.5f + b + g;
        arrowX = -g;
    }
    if (lower) {
        y = m_TargetY - h - ah - m_TargetHeight * 0.5f - b - g;
        arrowY = g + h;
        angle = right ? 360.0f : 450.0f;
    } else {
        y = ah + m_TargetY + m_TargetHeight * 0.5f + b + g;
        arrowY = -g;
        angle = right ? 270.0f : 180.0f;
    }
    SetOffset(x, y);
    m_Arrow->SetOffset(arrowX, arrowY);
    const float radians = DegreesToRadians(angle);
    const float c = std::cos(radians), s = std::sin(radians);
    m_Arrow->SetRotation(brio::misc::Matrix<float>(c, s, 0, -s, c, 0, 0, 0, 1));
    SetCanDrag(false);
}

void CBubbleHelpWindow::SetOffset(float x, float y) {
    const brio::misc::Vector<float> old = GetOffset();
    CWindow::SetOffset(x, y);
    if (m_Arrow) {
        const brio::misc::Vector<float> at = m_Arrow->GetOffset();
        m_Arrow->SetOffset(at.x - (x - old.x), at.y - (y - old.y));
    }
}

void CBubbleHelpWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    const bool button =
        event == L"pressed" && sender && (sender->GetId() == L"ok_button" || sender->GetId() == L"ok");
    if (!button && event != L"key_down_enter" && event != L"key_down_escape") return;
    AddFlags(brio::gui::FlagDead);
    if (m_Arrow) m_Arrow->AddFlags(brio::gui::FlagHidden);
}

}  // namespace tarn
