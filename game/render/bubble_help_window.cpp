#include "game/render/bubble_help_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

/// Space kept between two bubbles moved apart.
constexpr float BubbleGap = 4.0f;

}  // namespace

CBubbleHelpWindow::CBubbleHelpWindow(float targetX, float targetY, float targetWidth, float targetHeight)
    : m_TargetX(targetX), m_TargetY(targetY), m_TargetWidth(targetWidth), m_TargetHeight(targetHeight) {
    brio::core::CApplication* app = brio::core::GetApplication();
    if (brio::gui::CBaseWindow* host = app ? app->GetTopWindow().get() : nullptr) {
        m_HostWindow = host;
        m_HostAlive = brio::misc::CWeakRef(*host);
        if (auto* game = dynamic_cast<IGamePause*>(host)) m_Pause = game->TakePause();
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
    // The arrow at the window's corner that faces the target, turned towards it.
    auto arrowAt = [&](bool leftOfTarget, bool aboveTarget) {
        return brio::misc::Vector<float>(leftOfTarget ? g + w : -g, aboveTarget ? g + h : -g);
    };
    const float x = right ? m_TargetX - w - aw - m_TargetWidth * 0.5f - b - g
                          : aw + m_TargetX + m_TargetWidth * 0.5f + b + g;
    const float y = lower ? m_TargetY - h - ah - m_TargetHeight * 0.5f - b - g
                          : ah + m_TargetY + m_TargetHeight * 0.5f + b + g;
    const brio::misc::Vector<float> placed = PlaceApart({x, y}, arrowAt(right, lower));
    // Moved onto the screen or off another bubble, the window may stand elsewhere round its target.
    const bool moved = placed.x != x || placed.y != y;
    const bool leftOfTarget = moved ? placed.x + w / 2 < m_TargetX : right;
    const bool aboveTarget = moved ? placed.y + h / 2 < m_TargetY : lower;
    const float angle = aboveTarget ? (leftOfTarget ? 360.0f : 450.0f) : (leftOfTarget ? 270.0f : 180.0f);
    const brio::misc::Vector<float> at = placed - HostOrigin();
    SetOffset(at.x, at.y);
    const brio::misc::Vector<float> arrow = arrowAt(leftOfTarget, aboveTarget);
    m_Arrow->SetOffset(arrow.x, arrow.y);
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
    m_Pause.Release();
}

void CBubbleHelpWindow::OnLeftParent() { m_Pause.Release(); }

brio::misc::Vector<float> CBubbleHelpWindow::HostOrigin() const {
    // The host becomes the parent: a host that is itself a child window (a bubble over a bubble) lies
    // away from the screen's corner.
    brio::misc::Vector<float> origin;
    for (const brio::gui::CBaseWindow* window = GetHostWindow(); window; window = window->GetParentWindow())
        origin = origin + window->GetOffset();
    return origin;
}

namespace {

/// The window's rectangle at `at` with room for its arrow at `arrowAt` inside it, turned any way
/// about its own origin.
brio::misc::Rect<float> WithArrow(const brio::misc::Vector<float>& at, const brio::misc::Vector<float>& size,
                                  const brio::misc::Vector<float>& arrowAt, float arrowSize) {
    const brio::misc::Rect<float> window(at.x, at.y, size.x, size.y);
    if (arrowSize <= 0) return window;
    const brio::misc::Vector<float> arrow = at + arrowAt;
    return window.GetUnion(
        brio::misc::Rect<float>(arrow.x - arrowSize, arrow.y - arrowSize, 2 * arrowSize, 2 * arrowSize));
}

}  // namespace

brio::misc::Rect<float> CBubbleHelpWindow::GetScreenRect() const {
    const float arrowSize = m_Arrow ? std::max(m_Arrow->GetSize().x, m_Arrow->GetSize().y) : 0.0f;
    return WithArrow(HostOrigin() + GetOffset(), GetSize(),
                     m_Arrow ? m_Arrow->GetOffset() : brio::misc::Vector<float>(), arrowSize);
}

brio::misc::Vector<float> CBubbleHelpWindow::PlaceApart(brio::misc::Vector<float> at,
                                                        const brio::misc::Vector<float>& arrowAt) const {
    const brio::misc::Vector<float> size = GetSize();
    const float arrowSize = m_Arrow ? std::max(m_Arrow->GetSize().x, m_Arrow->GetSize().y) : 0.0f;
    const brio::misc::Vector<int> screen = GuiSourceResolution();
    auto onScreen = [&](brio::misc::Vector<float> p) {
        p.x = std::max(0.0f, std::min(p.x, static_cast<float>(screen.x) - size.x));
        p.y = std::max(0.0f, std::min(p.y, static_cast<float>(screen.y) - size.y));
        return p;
    };
    std::vector<brio::misc::Rect<float>> others;
    for (const brio::gui::CBaseWindow* window = GetHostWindow(); window; window = window->GetParentWindow())
        if (const auto* bubble = dynamic_cast<const CBubbleHelpWindow*>(window);
            bubble && !bubble->IsAnswered())
            others.push_back(bubble->GetScreenRect());
    auto clear = [&](const brio::misc::Vector<float>& p) {
        const brio::misc::Rect<float> rect = WithArrow(p, size, arrowAt, arrowSize);
        return std::none_of(others.begin(), others.end(),
                            [&](const auto& other) { return rect.IsIntersects(other); });
    };
    const brio::misc::Vector<float> start = onScreen(at);
    if (clear(start)) return start;
    // Beside each bubble below, on each of its four sides; the nearest that is clear wins.
    const brio::misc::Rect<float> own = WithArrow(start, size, arrowAt, arrowSize);
    const brio::misc::Vector<float> lead = {start.x - own.x, start.y - own.y};
    brio::misc::Vector<float> best = start;
    float bestDistance = -1;
    for (const brio::misc::Rect<float>& other : others) {
        const brio::misc::Vector<float> candidates[] = {
            {start.x, other.y + other.height + BubbleGap + lead.y},
            {start.x, other.y - own.height - BubbleGap + lead.y},
            {other.x + other.width + BubbleGap + lead.x, start.y},
            {other.x - own.width - BubbleGap + lead.x, start.y},
        };
        for (const brio::misc::Vector<float>& candidate : candidates) {
            const brio::misc::Vector<float> p = onScreen(candidate);
            if (!clear(p)) continue;
            const float distance = (p - start).ModSqr();
            if (bestDistance < 0 || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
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
