#include "engine/gui/edit_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_render.h"
#include "engine/gui/gui_description.h"
#include "engine/misc/system_utils.h"
#include "platform/events.h"

namespace brio::gui {

namespace {

constexpr int EditBroadcastBits = BroadcastOnMouseMove | BroadcastOnMouseUp;
constexpr wchar_t CharCopy = 3;    // Ctrl+C
constexpr wchar_t CharPaste = 22;  // Ctrl+V
constexpr wchar_t CharCut = 24;    // Ctrl+X
constexpr const wchar_t* ColorKeys[CEditWidget::ColorCount] = {L"color_text", L"color_selected_text",
                                                               L"color_selection"};
/// The box texts are measured in.
constexpr int MeasureBox = 100000;
constexpr int TextFlags = graphics::TextAlignLeft | graphics::TextAlignTop;

graphics::CTextRender& MeasuringRender() {
    static graphics::CTextRender render;
    return render;
}

int Length(const std::wstring& text) {
    return static_cast<int>(text.size());
}

/// The width of text up to a position, in pixels.
float Measure(const graphics::CFont* font, const std::wstring& text, int pos) {
    if (!font || pos <= 0 || text.empty()) return 0.0f;
    const misc::Rect<int> box(0, 0, MeasureBox, MeasureBox);
    misc::Rect<int> glyph;
    const int length = Length(text);
    if (pos < length) {
        if (!MeasuringRender().RenderText(font, text.c_str(), &box, TextFlags, 0, pos, glyph)) return 0.0f;
        return static_cast<float>(glyph.x);
    }
    if (!MeasuringRender().RenderText(font, text.c_str(), &box, TextFlags, 0, length - 1, glyph)) return 0.0f;
    return static_cast<float>(glyph.x + glyph.width);
}

}  // namespace

CEditWidget::CEditWidget()
    : CWidget(std::wstring(), LayerTop, EditBroadcastBits), m_Justification(JustifyLeft) {
    Build(graphics::CImage(), graphics::CImage());
}

CEditWidget::CEditWidget(const graphics::CImage& backImage, const graphics::CImage& cursorImage,
                         const std::wstring& text, const graphics::CFont* font, const Insets<float>& insets,
                         const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask | EditBroadcastBits), m_Font(font), m_Justification(JustifyLeft) {
    SetInsets(insets);
    Build(backImage, cursorImage);
    const misc::Vector<float> size = m_Back->GetSize();
    SetSize(size.x, size.y);
    SetText(text);
}

void CEditWidget::Build(const graphics::CImage& back, const graphics::CImage& cursor) {
    m_Colors[ColorText] = graphics::Color(255, 255, 255);
    m_Colors[ColorSelectedText] = graphics::Color(0, 0, 0);
    m_Colors[ColorSelection] = graphics::Color(255, 255, 255);
    AddFlags(FlagClipDraw);
    m_Back = new CImageWidget(back, std::wstring(), LayerTop, 0);
    m_CursorImage = new CImageWidget(cursor, std::wstring(), LayerTop, 0);
}

void CEditWidget::SetEditColors(EditColors slot, const graphics::Color& color) {
    if (slot >= 0 && slot < ColorCount) m_Colors[slot] = color;
}

void CEditWidget::SelectText(int from, int to) {
    const int length = Length(m_Text);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    if (from > to) std::swap(from, to);
    m_SelStart = from;
    m_SelEnd = to;
    if (m_Cursor != from && m_Cursor != to) m_Cursor = to;
    m_Anchor = m_Cursor == to ? from : to;
    FollowCursor();
}

std::size_t CEditWidget::Limit() const {
    return m_MaxChars ? std::min<std::size_t>(m_MaxChars, MaxEditLength) : MaxEditLength;
}

void CEditWidget::SetText(const std::wstring& text) {
    if (text.size() > MaxEditLength && (!m_MaxChars || m_MaxChars > MaxEditLength))
        GetLog().LogFormat(core::Warning, "An edit box text of %zu characters keeps its first %zu", text.size(),
                           MaxEditLength);
    m_Text = text.size() > Limit() ? text.substr(0, Limit()) : text;
    const int length = Length(m_Text);
    m_Cursor = std::min(m_Cursor, length);
    m_SelStart = std::min(m_SelStart, length);
    m_SelEnd = std::min(m_SelEnd, length);
    m_Anchor = std::min(m_Anchor, length);
    FollowCursor();
}

void CEditWidget::SetTextJustification(JustificationH horizontal) {
    if (horizontal >= JustifyLeft && horizontal <= JustifyRight) m_Justification = horizontal;
    FollowCursor();
}

void CEditWidget::OnTextChanged() {
    RaiseEvent(L"text_changed");
}

void CEditWidget::SetFocused(bool focused) {
    if (focused == IsFocused()) return;
    CWidget::SetFocused(focused);
    m_Selecting = false;
    RaiseEvent(focused ? L"got_focus" : L"lost_focus");
}

void CEditWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    m_Back->SetSize(width, height);
    if (m_ScrollBar) {
        m_ScrollBar->SetSize(0.0f, height);
        m_ScrollBar->SetOffset(width - m_ScrollBar->GetSize().x, 0.0f);
    }
    FollowCursor();
}

bool CEditWidget::ReplaceSelection(const std::wstring& text) {
    std::wstring insert = text;
    const std::size_t kept = m_Text.size() - static_cast<std::size_t>(m_SelEnd - m_SelStart);
    insert = insert.substr(0, Limit() > kept ? Limit() - kept : 0);
    if (insert.empty() && !HasSelection()) return false;
    m_Text.replace(static_cast<std::size_t>(m_SelStart), static_cast<std::size_t>(m_SelEnd - m_SelStart),
                   insert);
    const int at = m_SelStart + Length(insert);
    m_SelStart = m_SelEnd = m_Cursor = m_Anchor = at;
    FollowCursor();
    return true;
}

void CEditWidget::MoveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, Length(m_Text));
    if (!extend) m_Anchor = pos;
    m_Cursor = pos;
    m_SelStart = std::min(m_Anchor, pos);
    m_SelEnd = std::max(m_Anchor, pos);
    FollowCursor();
}

bool CEditWidget::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    if (broadcast || !IsFocused()) return CWidget::OnChar(ch, keys, data, broadcast);
    const boost::intrusive_ptr<CEditWidget> hold(this);
    const std::wstring selected =
        m_Text.substr(static_cast<std::size_t>(m_SelStart), static_cast<std::size_t>(m_SelEnd - m_SelStart));
    if (ch == CharCopy) {
        if (HasSelection()) misc::SetClipboardText(selected);
        return true;
    }
    if (ch == CharCut) {
        if (HasSelection() && misc::SetClipboardText(selected) && ReplaceSelection(std::wstring()))
            OnTextChanged();
        return true;
    }
    if (ch == CharPaste) {
        std::wstring pasted;
        if (misc::GetClipboardText(pasted)) {
            // One line: a pasted text ends at its first line break.
            if (!m_Multiline) pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
            if (ReplaceSelection(pasted)) OnTextChanged();
        }
        return true;
    }
    if (m_Multiline && (ch == L'\r' || ch == L'\t')) return true;  // typed on their keys
    if (ch < L' ' || ch == 127) return false;                      // Backspace, Enter, Escape... come as keys
    if (ReplaceSelection(std::wstring(1, ch))) OnTextChanged();
    return true;
}

bool CEditWidget::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (broadcast || !IsFocused()) return CWidget::OnKeyDown(key, keys, data, broadcast);
    const boost::intrusive_ptr<CEditWidget> hold(this);
    const bool shift = (keys & ShiftPressed) != 0;
    if (m_Multiline && OnMultilineKey(key, shift, (keys & ControlPressed) != 0)) return true;
    switch (key) {
        case platform::VK_BACK:
        case platform::VK_DELETE:
            if (!HasSelection()) {
                const int other = StepFrom(m_Cursor, key == platform::VK_BACK ? -1 : 1);
                if (other < 0 || other > Length(m_Text)) return true;
                m_SelStart = std::min(m_Cursor, other);
                m_SelEnd = std::max(m_Cursor, other);
            }
            if (ReplaceSelection(std::wstring())) OnTextChanged();
            return true;
        case platform::VK_LEFT:
            MoveCursor(!shift && HasSelection() ? m_SelStart : StepFrom(m_Cursor, -1), shift);
            return true;
        case platform::VK_RIGHT:
            MoveCursor(!shift && HasSelection() ? m_SelEnd : StepFrom(m_Cursor, 1), shift);
            return true;
        case platform::VK_HOME:
            MoveCursor(0, shift);
            return true;
        case platform::VK_END:
            MoveCursor(Length(m_Text), shift);
            return true;
        default:
            return false;
    }
}

bool CEditWidget::OnMultilineKey(int key, bool shift, bool control) {
    const int line = LineOf(m_Cursor);
    const int page = VisibleLines();
    int target = line;
    switch (key) {
        case platform::VK_RETURN:
            if (ReplaceSelection(L"\n")) OnTextChanged();
            return true;
        case platform::VK_TAB:
            if (ReplaceSelection(L"\t")) OnTextChanged();
            return true;
        case platform::VK_HOME:
            MoveCursor(control ? 0 : LineStart(line), shift);
            return true;
        case platform::VK_END:
            MoveCursor(control ? Length(m_Text) : LineEnd(line), shift);
            return true;
        case platform::VK_UP:
            target = line - 1;
            break;
        case platform::VK_DOWN:
            target = line + 1;
            break;
        case platform::VK_PRIOR:
            target = line - page;
            break;
        case platform::VK_NEXT:
            target = line + page;
            break;
        default:
            return false;
    }
    const float x = Measure(m_Font, LineText(line), m_Cursor - LineStart(line));
    target = std::clamp(target, 0, LineCount() - 1);
    if (key == platform::VK_PRIOR || key == platform::VK_NEXT)
        m_FirstLine = std::max(0, m_FirstLine + target - line);
    MoveCursor(PositionInLine(target, x), shift);
    return true;
}

int CEditWidget::LineCount() const {
    return 1 + static_cast<int>(std::count(m_Text.begin(), m_Text.end(), L'\n'));
}

int CEditWidget::LineOf(int pos) const {
    return static_cast<int>(
        std::count(m_Text.begin(), m_Text.begin() + std::clamp(pos, 0, Length(m_Text)), L'\n'));
}

int CEditWidget::LineStart(int line) const {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t lf = m_Text.find(L'\n', at);
        if (lf == std::wstring::npos) break;
        at = lf + 1;
    }
    return static_cast<int>(at);
}

int CEditWidget::LineEnd(int line) const {
    const std::size_t lf = m_Text.find(L'\n', static_cast<std::size_t>(LineStart(line)));
    if (lf == std::wstring::npos) return Length(m_Text);
    return static_cast<int>(lf > 0 && m_Text[lf - 1] == L'\r' ? lf - 1 : lf);
}

std::wstring CEditWidget::LineText(int line) const {
    const int start = LineStart(line);
    std::wstring text =
        m_Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(LineEnd(line) - start));
    std::replace(text.begin(), text.end(), L'\t', L' ');
    return text;
}

int CEditWidget::PositionInLine(int line, float x) const {
    const std::wstring text = LineText(line);
    int best = 0;
    float distance = std::fabs(x);
    for (int pos = 1; pos <= Length(text); ++pos) {
        const float d = std::fabs(x - Measure(m_Font, text, pos));
        if (d < distance) {
            distance = d;
            best = pos;
        }
    }
    return LineStart(line) + best;
}

int CEditWidget::StepFrom(int pos, int direction) const {
    if (!m_Multiline) return pos + direction;
    const int line = LineOf(pos);
    if (direction > 0 && pos == LineEnd(line) && line + 1 < LineCount()) return LineStart(line + 1);
    if (direction < 0 && pos == LineStart(line) && line > 0) return LineEnd(line - 1);
    return pos + direction;
}

float CEditWidget::LineHeight() const {
    return m_Font ? std::max(1.0f, static_cast<float>(m_Font->GetLineHeight())) : 1.0f;
}

int CEditWidget::VisibleLines() const {
    return std::max(1, static_cast<int>(TextBox().height / LineHeight()));
}

void CEditWidget::ShapeBack() {
    // A box of many lines is far taller than its picture: stretched, the picture's borders would
    // grow into bands under the first and last lines.
    graphics::CImage& image = m_Back->GetImage();
    const int flags = image.GetFlags() & ~graphics::CImage::FlagBoxImage;
    image.SetFlags(m_Multiline ? flags | graphics::CImage::FlagBoxImage : flags);
}

void CEditWidget::SetMultiline(bool multiline) {
    m_Multiline = multiline;
    ShapeBack();
    m_FirstLine = 0;
    m_Scroll = 0.0f;
    FollowCursor();
}

void CEditWidget::SetScrollBar(const boost::intrusive_ptr<CScrollWidget>& bar) {
    if (m_ScrollBar && m_ScrollBar != bar) RemoveWidget(m_ScrollBar);
    m_ScrollBar = bar;
    const WidgetList& children = GetChildren();
    if (bar && std::find(children.begin(), children.end(), bar) == children.end()) AddWidget(bar);
    SetSize(m_Size.x, m_Size.y);
}

void CEditWidget::SyncScrollBar() {
    if (!m_ScrollBar) return;
    m_ScrollBar->SetMaxValue(static_cast<float>(std::max(LineCount(), 1)));
    m_ScrollBar->SetPageSize(static_cast<float>(VisibleLines()));
    if (m_ScrollBar->GetValue() != static_cast<float>(m_FirstLine))
        m_ScrollBar->SetValue(static_cast<float>(m_FirstLine));
}

void CEditWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (sender && sender == m_ScrollBar.get()) {
        if (event == L"value_changed") {
            m_FirstLine = std::max(0, static_cast<int>(std::lround(m_ScrollBar->GetValue())));
            PlaceCursorImage();
        }
        return;
    }
    CWidget::OnChildAction(event, sender);
}

bool CEditWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (!broadcast && m_ScrollBar) return m_ScrollBar->OnMouseWheel(point, delta, keys, false);
    return CWidget::OnMouseWheel(point, delta, keys, broadcast);
}

bool CEditWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (!broadcast && m_ScrollBar && CWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || button != LeftButton) return false;
    const boost::intrusive_ptr<CEditWidget> hold(this);
    SetChildFocused(this);
    MoveCursor(PositionAt(point), (keys & ShiftPressed) != 0);
    m_Selecting = true;
    return true;
}

bool CEditWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!broadcast && !m_Selecting && m_ScrollBar) return CWidget::OnMouseMove(point, keys, broadcast);
    if (broadcast || !m_Selecting) return false;
    MoveCursor(PositionAt(point), true);
    return true;
}

bool CEditWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (!broadcast && !m_Selecting && m_ScrollBar) return CWidget::OnMouseUp(point, button, keys, broadcast);
    if (broadcast || button != LeftButton || !m_Selecting) return false;
    MoveCursor(PositionAt(point), true);
    m_Selecting = false;
    return true;
}

float CEditWidget::TextWidth(int pos) const {
    return Measure(m_Font, m_Text, pos);
}

misc::Rect<float> CEditWidget::TextBox() const {
    const float bar = m_ScrollBar ? m_ScrollBar->GetSize().x : 0.0f;
    return misc::Rect<float>(m_Insets.Left, m_Insets.Top,
                             std::max(0.0f, m_Size.x - bar - m_Insets.Left - m_Insets.Right),
                             std::max(0.0f, m_Size.y - m_Insets.Top - m_Insets.Bottom));
}

int CEditWidget::PositionAt(const misc::Vector<int>& point) const {
    const float x = static_cast<float>(point.x) - TextBox().x + m_Scroll;
    if (m_Multiline) {
        const float row = std::floor((static_cast<float>(point.y) - TextBox().y) / LineHeight());
        const int line = std::clamp(m_FirstLine + static_cast<int>(row), 0, LineCount() - 1);
        return PositionInLine(line, x);
    }
    int best = 0;
    float distance = std::fabs(x);
    for (int pos = 1; pos <= Length(m_Text); ++pos) {
        const float d = std::fabs(x - TextWidth(pos));
        if (d < distance) {
            distance = d;
            best = pos;
        }
    }
    return best;
}

void CEditWidget::FollowCursorLines() {
    const misc::Rect<float> box = TextBox();
    const int line = LineOf(m_Cursor);
    const float caret = Measure(m_Font, LineText(line), m_Cursor - LineStart(line));
    const float caretWidth = m_CursorImage->GetSize().x;
    m_Scroll = std::max(0.0f, std::min(m_Scroll, caret));
    if (caret - m_Scroll + caretWidth > box.width) m_Scroll = std::max(0.0f, caret + caretWidth - box.width);
    const int visible = VisibleLines();
    m_FirstLine = std::clamp(m_FirstLine, std::max(0, line - visible + 1), line);
    m_FirstLine = std::clamp(m_FirstLine, 0, std::max(0, LineCount() - visible));
    SyncScrollBar();
    PlaceCursorImage();
}

void CEditWidget::PlaceCursorImage() {
    if (!m_Multiline) return;
    const misc::Rect<float> box = TextBox();
    const int line = LineOf(m_Cursor);
    const float caret = Measure(m_Font, LineText(line), m_Cursor - LineStart(line));
    m_CursorImage->SetOffset(std::round(box.x + caret - m_Scroll),
                             std::round(box.y + static_cast<float>(line - m_FirstLine) * LineHeight()));
}

void CEditWidget::FollowCursor() {
    if (m_Multiline) {
        FollowCursorLines();
        return;
    }
    const misc::Rect<float> box = TextBox();
    const float full = TextWidth(Length(m_Text));
    const float caret = TextWidth(m_Cursor);
    if (full <= box.width) {
        // The whole text fits: placed by the justification.
        const float room = box.width - full;
        m_Scroll =
            m_Justification == JustifyLeft ? 0.0f : -(m_Justification == JustifyRight ? room : room / 2);
    } else {
        const float caretWidth = m_CursorImage->GetSize().x;
        m_Scroll = std::clamp(m_Scroll, 0.0f, full - box.width + caretWidth);
        if (caret - m_Scroll < 0.0f) m_Scroll = caret;
        if (caret - m_Scroll + caretWidth > box.width) m_Scroll = caret + caretWidth - box.width;
    }
    m_CursorImage->SetOffset(std::round(box.x + caret - m_Scroll),
                             std::round(box.y + (box.height - m_CursorImage->GetSize().y) / 2));
    FindDrawnRange(box.width, caret);
}

void CEditWidget::FindDrawnRange(float width, float caret) {
    // The caret is in view, and a character the font has is at least a pixel wide: the box's width
    // in characters either side of it covers the box. Measured on that stretch alone, the frames'
    // work does not grow with the text.
    const int reach = static_cast<int>(std::ceil(width)) + 1;
    m_DrawFrom = std::max(0, m_Cursor - reach);
    m_DrawTo = std::min(Length(m_Text), m_Cursor + reach);
    const std::wstring before =
        m_Text.substr(static_cast<std::size_t>(m_DrawFrom), static_cast<std::size_t>(m_Cursor - m_DrawFrom));
    m_DrawLeft = caret - Measure(m_Font, before, Length(before));
}

void CEditWidget::LoadKeys(const core::CSettingsGroup& group) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"image", image)) {
        m_Back->SetImage(image);
        SetSize(m_Back->GetSize().x, m_Back->GetSize().y);
    }
    if (description::ReadPicture(group, L"cursor_image", image)) m_CursorImage->SetImage(image);
    description::ReadFont(group, L"font", m_Font);
    description::ReadUnsigned(group, L"max_chars", m_MaxChars);
    description::ReadBool(group, L"multiline", m_Multiline);
    ShapeBack();
    JustificationH horizontal = static_cast<JustificationH>(m_Justification);
    JustificationV vertical = JustifyCenterV;
    ReadJustifications(group, horizontal, vertical);
    SetTextJustification(horizontal);
    for (int i = 0; i < ColorCount; ++i) description::ReadColor(group, ColorKeys[i], m_Colors[i]);
    if (const core::CSettingsGroup* insets = group.GetChildRef(L"insets"))
        SetInsets(description::ReadInsets(*insets));
    std::wstring text;
    if (description::ReadString(group, L"text", text)) SetText(misc::CLocalString(text).GetResolved());
}

void CEditWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"edit"));
    LoadKeys(description);
    CWidget::Load(description, templates);
    if (m_Multiline)
        for (const WidgetPtr& child : GetChildren())
            if (auto bar = boost::dynamic_pointer_cast<CScrollWidget>(child)) {
                SetScrollBar(bar);
                break;
            }
    FollowCursor();
}

void CEditWidget::DoDraw(graphics::CRenderer* renderer) {
    m_Back->Render(renderer);
    const misc::Rect<float> box = TextBox();
    if (m_Multiline) {
        DrawLines(renderer, box);
    } else if (renderer && m_Font && m_DrawFrom < std::min(m_DrawTo, Length(m_Text))) {
        // Only the characters in view, placed where the whole text would put them.
        const int from = m_DrawFrom, to = std::min(m_DrawTo, Length(m_Text));
        const std::wstring shown =
            m_Text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        const float lineHeight = static_cast<float>(m_Font->GetLineHeight());
        const misc::Rect<int> rect(misc::TruncateToInt(std::round(box.x - m_Scroll + m_DrawLeft)),
                                   misc::TruncateToInt(std::round(box.y + (box.height - lineHeight) / 2)),
                                   MeasureBox, misc::TruncateToInt(lineHeight));
        const int selFrom = std::clamp(m_SelStart - from, 0, to - from);
        const int selTo = std::clamp(m_SelEnd - from, 0, to - from);
        const bool selection = selFrom < selTo;
        renderer->RenderString(m_Font, shown, &rect, TextFlags, 0, &m_Colors[ColorText], nullptr,
                               &m_Colors[ColorSelectedText], &m_Colors[ColorSelection], selection ? selFrom : -1,
                               selection ? selTo - 1 : -1);
    }
    const int caretRow = m_Multiline ? LineOf(m_Cursor) - m_FirstLine : 0;
    if (IsFocused() && caretRow >= 0 && caretRow <= VisibleLines()) m_CursorImage->Render(renderer);
    CWidget::DoDraw(renderer);
}

void CEditWidget::DrawLines(graphics::CRenderer* renderer, const misc::Rect<float>& box) const {
    if (!renderer || !m_Font || m_Text.empty()) return;
    const float lineHeight = LineHeight();
    const int last = std::min(LineCount() - 1, m_FirstLine + VisibleLines());
    for (int line = m_FirstLine; line <= last; ++line) {
        const std::wstring text = LineText(line);
        if (text.empty()) continue;
        const int start = LineStart(line);
        const int from = std::max(m_SelStart, start) - start;
        const int to = std::min(m_SelEnd, start + Length(text)) - start;
        const bool selection = from < to;
        const misc::Rect<int> rect(
            misc::TruncateToInt(std::round(box.x - m_Scroll)),
            misc::TruncateToInt(std::round(box.y + static_cast<float>(line - m_FirstLine) * lineHeight)),
            MeasureBox, misc::TruncateToInt(lineHeight));
        renderer->RenderString(m_Font, text, &rect, TextFlags, 0, &m_Colors[ColorText], nullptr,
                               &m_Colors[ColorSelectedText], &m_Colors[ColorSelection], selection ? from : -1,
                               selection ? to - 1 : -1);
    }
}

}  // namespace brio::gui
