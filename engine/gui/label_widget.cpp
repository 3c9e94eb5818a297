#include "engine/gui/label_widget.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_render.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

/// The box the text is measured in when the label has no size of its own.
constexpr int MeasureBox = 100000;

int HorizontalFlag(int justification) {
    switch (justification) {
        case JustifyLeft:
            return graphics::TextAlignLeft;
        case JustifyCenterH:
            return graphics::TextAlignCenter;
        case JustifyRight:
            return graphics::TextAlignRight;
        default:
            return 0;
    }
}

int VerticalFlag(int justification) {
    switch (justification) {
        case JustifyTop:
            return graphics::TextAlignTop;
        case JustifyCenterV:
            return graphics::TextAlignMiddle;
        case JustifyBottom:
            return graphics::TextAlignBottom;
        default:
            return 0;
    }
}

/// "left" / "top" -1, "center" 0, "right" / "bottom" 1; anything else 2 (no flag).
int JustificationOf(const std::wstring& text, const wchar_t* first, const wchar_t* last) {
    if (text == first) return -1;
    if (text == L"center") return 0;
    if (text == last) return 1;
    return 2;
}

/// The text's first MaxLabelLength characters; a longer text is logged.
std::wstring Bounded(const std::wstring& text) {
    if (text.size() <= MaxLabelLength) return text;
    GetLog().LogFormat(core::Warning, "A label text of %zu characters keeps its first %zu", text.size(),
                       MaxLabelLength);
    return text.substr(0, MaxLabelLength);
}

graphics::CTextRender& MeasuringRender() {
    static graphics::CTextRender render;
    return render;
}

}  // namespace

void ReadJustifications(const core::CSettingsGroup& group, JustificationH& horizontal,
                        JustificationV& vertical) {
    if (group.IsValue(L"justify_h")) {
        const int h = JustificationOf(group.GetValue(L"justify_h"), L"left", L"right");
        if (h <= JustifyRight) horizontal = static_cast<JustificationH>(h);
    }
    if (group.IsValue(L"justify_v")) {
        const int v = JustificationOf(group.GetValue(L"justify_v"), L"top", L"bottom");
        if (v <= JustifyBottom) vertical = static_cast<JustificationV>(v);
    }
}

CLabelWidget::CLabelWidget() : m_TextFlags(graphics::TextAlignLeft | graphics::TextAlignTop) {}

CLabelWidget::CLabelWidget(const graphics::CFont* font, const std::wstring& text, const std::wstring& id,
                           unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask),
      m_Text(Bounded(text)),
      m_Font(font),
      m_TextFlags(graphics::TextAlignLeft | graphics::TextAlignTop) {}

void CLabelWidget::SetText(const std::wstring& text) {
    m_Text = Bounded(text);
}

void CLabelWidget::ResizeToFitText(bool exact) {
    misc::Vector<float> size = GetPreferredSize();
    if (!exact) size = {std::max(size.x, m_Size.x), std::max(size.y, m_Size.y)};
    SetSize(size.x, size.y);
}

void CLabelWidget::SetJustifications(JustificationH horizontal, JustificationV vertical) {
    m_TextFlags =
        (m_TextFlags & ~graphics::TextAlignMask) | HorizontalFlag(horizontal) | VerticalFlag(vertical);
}

void CLabelWidget::SetFontScale(float scale) {
    m_FontScale = std::clamp(scale, MinFontScale, MaxFontScale);
}

misc::Vector<float> CLabelWidget::GetPreferredSize() const {
    const std::wstring& text = GetText();
    if (!m_Font || text.empty()) return {0.0f, 0.0f};
    const misc::Rect<int> box(0, 0, MeasureBox, MeasureBox);
    misc::Vector<int> size;
    if (!MeasuringRender().RenderText(m_Font, text.c_str(), &box, m_TextFlags & ~graphics::TextAlignMask, 0,
                                      size))
        return {0.0f, 0.0f};
    return {static_cast<float>(size.x) * m_FontScale, static_cast<float>(size.y) * m_FontScale};
}

void CLabelWidget::LoadTextKeys(const core::CSettingsGroup& group) {
    description::ReadFont(group, L"font", m_Font);
    if (group.IsValue(L"text")) SetText(group.GetValue(L"text"));
    if (group.IsValue(L"justify_h"))
        m_TextFlags = (m_TextFlags & ~graphics::TextAlignHorizontalMask) |
                      HorizontalFlag(JustificationOf(group.GetValue(L"justify_h"), L"left", L"right"));
    if (group.IsValue(L"justify_v"))
        m_TextFlags = (m_TextFlags & ~graphics::TextAlignVerticalMask) |
                      VerticalFlag(JustificationOf(group.GetValue(L"justify_v"), L"top", L"bottom"));
    float scale = m_FontScale;
    if (description::ReadFloat(group, L"font_scale", scale)) SetFontScale(scale);
}

void CLabelWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadTextKeys(description::FindTemplate(description, templates, L"label"));
    LoadTextKeys(description);
    CWidget::Load(description, templates);
    if (!description.IsValue(L"width") && !description.IsValue(L"height")) ResizeToFitText(true);
}

void CLabelWidget::DoDraw(graphics::CRenderer* renderer) {
    const std::wstring& text = GetText();
    if (renderer && m_Font && !text.empty()) {
        renderer->PushState();
        const graphics::CRendererStateGuard pop(renderer);
        renderer->ApplyMatrix(misc::MatrixScale(m_FontScale, m_FontScale));
        const misc::Rect<int> box(0, 0, misc::TruncateToInt(m_Size.x / m_FontScale),
                                  misc::TruncateToInt(m_Size.y / m_FontScale));
        renderer->RenderString(m_Font, text, &box, m_TextFlags, 0, nullptr, nullptr, nullptr, nullptr, -1,
                               -1);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
