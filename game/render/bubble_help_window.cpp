#include "game/render/bubble_help_window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "game/common/game_pause.h"
#include "game/common/game_utils.h"
#include "game/common/gui_helpers.h"

namespace tarn {

namespace {

void PauseHost(brio::gui::CBaseWindow* host, bool pause) {
    if (auto* game = dynamic_cast<IGamePause*>(host)) game->PauseGame(pause);
}

}  // namespace

CBubbleHelpWindow::CBubbleHelpWindow(float targetX, float targetY, float targetWidth, float targetHeight)
    : m_TargetX(targetX), m_TargetY(targetY), m_TargetWidth(targetWidth), m_TargetHeight(targetHeight) {
    brio::core::CApplication* app = brio::core::GetApplication();
    if (brio::gui::CBaseWindow* host = app ? app->GetTopWindow().get() : nullptr) {
        m_HostWindow = host;
        m_HostAlive = brio::misc::CWeakRef(*host);
        PauseHost(host, true);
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
    // The host becomes the parent: a host that is itself a child window (a bubble over a bubble) lies
    // away from the screen's corner.
    brio::misc::Vector<float> origin;
    for (const brio::gui::CBaseWindow* window = GetHostWindow(); window; window = window->GetParentWindow())
        origin = origin + window->GetOffset();
    SetOffset(x - origin.x, y - origin.y);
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
    if (m_Answered || (!button && event != L"key_down_enter" && event != L"key_down_escape")) return;
    m_Answered = true;
    AddFlags(brio::gui::FlagDead);
    if (m_Arrow) m_Arrow->AddFlags(brio::gui::FlagHidden);
    PauseHost(GetHostWindow(), false);
}

std::wstring BreakToLabelWidth(const brio::gui::CLabelWidget& label, const std::wstring& text) {
    const brio::graphics::CFont* font = label.GetFont();
    const float width = label.GetSize().x / label.GetFontScale();
    if (!font || width <= 0) return text;
    std::wstring out, line;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(L" \n", at), text.size());
        const std::wstring word = text.substr(at, end - at);
        const std::wstring joined = line.empty() ? word : line + L' ' + word;
        if (!line.empty() && font->GetStringWidth(joined) > width) {
            out += line + L'\n';
            line = word;
        } else {
            line = joined;
        }
        if (end < text.size() && text[end] == L'\n') {
            out += line + L'\n';
            line.clear();
        }
        at = end + 1;
    }
    return out + line;
}

}  // namespace tarn
