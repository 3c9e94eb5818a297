#include "engine/gui/list_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

constexpr int ListBroadcastBits = BroadcastOnMouseMove | BroadcastOnMouseUp;
constexpr const wchar_t* ColorKeys[CListWidget::ListColorCount] = {L"color_text", L"color_selected_text",
                                                                   L"color_over_text", L"color_selection"};
/// A point far from every child: wheel turns handed to the scroll bar itself.
const misc::Vector<int> Nowhere(-1000000, -1000000);

}  // namespace

CListWidget::CListWidget() : CWidget(std::wstring(), LayerTop, ListBroadcastBits) {
    Build(graphics::CImage(), nullptr);
}

CListWidget::CListWidget(const graphics::CImage& background, const ScrollPtr& scrollBar,
                         const graphics::CFont* font, const std::wstring& id, unsigned int layer,
                         int broadcastMask)
    : CWidget(id, layer, broadcastMask | ListBroadcastBits), m_Font(font) {
    Build(background, scrollBar);
}

void CListWidget::Build(const graphics::CImage& background, const ScrollPtr& scrollBar) {
    m_Colors = {graphics::Color(255, 255, 255), graphics::Color(255, 255, 255), graphics::Color(255, 255, 0),
                graphics::Color(0, 0, 160)};
    AddFlags(FlagClipDraw);
    m_Background = new CImageWidget(background, std::wstring(), LayerTop, 0);
    SetScrollBar(scrollBar);
    const misc::Vector<float> size = m_Background->GetSize();
    SetSize(size.x, size.y);
}

void CListWidget::SetScrollBar(const ScrollPtr& scrollBar) {
    if (m_ScrollBar) RemoveWidget(m_ScrollBar);
    m_ScrollBar = scrollBar;
    if (m_ScrollBar) AddWidget(m_ScrollBar);
    Arrange();
}

float CListWidget::LineHeight() const {
    return m_Font ? static_cast<float>(m_Font->GetLineHeight()) : 0.0f;
}

void CListWidget::AddLine(const std::wstring& text) {
    if (!m_Font) return;
    LabelPtr line(new CLabelWidget(m_Font, text, std::wstring(), LayerTop, 0));
    line->SetJustifications(m_JustifyH, m_JustifyV);
    m_Lines.push_back(line);
    RefreshColors();
    Arrange();
}

void CListWidget::ClearLines() {
    m_Over = -1;
    m_Selected = -1;
    m_Lines.clear();
    Arrange();
}

std::wstring CListWidget::GetLine(unsigned int index) const {
    return index < m_Lines.size() ? m_Lines[index]->GetText() : std::wstring();
}

unsigned int CListWidget::FindLine(const std::wstring& text) const {
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i]->GetText() == text) return static_cast<unsigned int>(i);
    return static_cast<unsigned int>(-1);
}

void CListWidget::SetLine(unsigned int index, const std::wstring& text) {
    if (index < m_Lines.size()) m_Lines[index]->SetText(text);
}

void CListWidget::RemoveLine(unsigned int index) {
    if (index >= m_Lines.size()) return;
    const int i = static_cast<int>(index);
    if (m_Over == i)
        m_Over = -1;
    else if (m_Over > i)
        --m_Over;
    m_Lines.erase(m_Lines.begin() + i);
    bool moved = false;
    if (m_Selected == i) {
        m_Selected = -1;
        moved = true;
    } else if (i < m_Selected) {
        --m_Selected;
        moved = true;
    }
    Arrange();
    if (moved) {
        RefreshColors();
        OnLineSelected();
    }
}

void CListWidget::SelectLine(int index, bool notify) {
    if (index >= static_cast<int>(m_Lines.size())) return;
    m_Selected = index < 0 ? -1 : index;
    RefreshColors();
    if (notify) OnLineSelected();
}

void CListWidget::OnLineSelected() {
    RaiseEvent(L"line_selected");
}

float CListWidget::CalcHeightToFitLines(unsigned int count) const {
    if (!m_Font) return 0.0f;
    return m_Insets.Top + m_Insets.Bottom + LineHeight() * static_cast<float>(count);
}

void CListWidget::SetListHeight(int count) {
    m_VisibleLines = count < 1 ? DefaultListHeight : count;
    if (m_Font)
        SetSize(m_Size.x, CalcHeightToFitLines(static_cast<unsigned int>(m_VisibleLines)));
    else
        Arrange();
}

float CListWidget::GetScrollWidth() const {
    return m_ScrollBar ? m_ScrollBar->GetSize().x : 0.0f;
}

void CListWidget::SetLineJustifications(JustificationH horizontal, JustificationV vertical) {
    m_JustifyH = horizontal;
    m_JustifyV = vertical;
    for (const LabelPtr& line : m_Lines) line->SetJustifications(horizontal, vertical);
}

void CListWidget::SetListColors(ListColors slot, const graphics::Color& color) {
    if (slot < 0 || slot >= ListColorCount) return;
    m_Colors[slot] = color;
    RefreshColors();
}

void CListWidget::RefreshColors() {
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const int line = static_cast<int>(i);
        const int slot = line == m_Over       ? ListColorTextOver
                         : line == m_Selected ? ListColorTextSelected
                                              : ListColorTextNormal;
        m_Lines[i]->SetColor(m_Colors[slot]);
    }
}

int CListWidget::GetFirstShownLine() const {
    return m_ScrollBar ? static_cast<int>(std::lround(m_ScrollBar->GetValue())) : 0;
}

void CListWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    if (m_Background) m_Background->SetSize(width, height);
    Arrange();
}

void CListWidget::Arrange() {
    if (!m_Background) return;  // during construction
    if (m_ScrollBar) {
        const float width = m_ScrollBar->GetSize().x;
        m_ScrollBar->SetOffset(m_Size.x - width, 0.0f);
        m_ScrollBar->SetSize(width, m_Size.y);
        m_ScrollBar->SetMaxValue(static_cast<float>(std::max<std::size_t>(m_Lines.size(), 1)));
        m_ScrollBar->SetPageSize(static_cast<float>(m_VisibleLines));
        const bool needed = static_cast<int>(m_Lines.size()) > m_VisibleLines;
        m_ScrollBar->SetFlags((m_ScrollBar->GetFlags() & ~FlagHidden) | (needed ? 0 : FlagHidden));
        if (m_ScrollBar->GetValue() > m_ScrollBar->GetMaxValue() - m_ScrollBar->GetPageSize())
            m_ScrollBar->SetValue(m_ScrollBar->GetValue());  // clamps to the shorter list
    }
    const float height = LineHeight();
    const float width = std::max(
        0.0f, m_Size.x - m_Insets.Left - m_Insets.Right -
                  (m_ScrollBar && !(m_ScrollBar->GetFlags() & FlagHidden) ? GetScrollWidth() : 0.0f));
    const int first = GetFirstShownLine();
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        m_Lines[i]->SetOffset(m_Insets.Left,
                              m_Insets.Top + height * static_cast<float>(static_cast<int>(i) - first));
        m_Lines[i]->SetSize(width, height);
    }
}

int CListWidget::LineAt(const misc::Vector<int>& point) const {
    const float height = LineHeight();
    if (height <= 0.0f || point.x < 0 || point.x >= m_Size.x) return -1;
    const float y = static_cast<float>(point.y) - m_Insets.Top;
    if (y < 0.0f || point.y >= m_Size.y - m_Insets.Bottom) return -1;
    const int line = GetFirstShownLine() + static_cast<int>(y / height);
    if (line - GetFirstShownLine() >= m_VisibleLines) return -1;
    return line < static_cast<int>(m_Lines.size()) ? line : -1;
}

void CListWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (sender == m_ScrollBar.get() && event == L"value_changed") {
        Arrange();
        return;
    }
    CWidget::OnChildAction(event, sender);
}

bool CListWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    const bool handled = CWidget::OnMouseMove(point, keys, broadcast);
    // Broadcast moves tell the list when the pointer has left it.
    const bool onScroll = m_ScrollBar && ChildAt(point) == m_ScrollBar.get();
    const int over = handled || onScroll ? -1 : LineAt(point);
    if (over != m_Over) {
        m_Over = over;
        RefreshColors();
    }
    return handled || (!broadcast && over >= 0);
}

bool CListWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (CWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || button != LeftButton) return false;
    const int line = LineAt(point);
    if (line >= 0) {
        const boost::intrusive_ptr<CListWidget> hold(this);
        SelectLine(line, true);
    }
    return true;
}

bool CListWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (CWidget::OnMouseWheel(point, delta, keys, broadcast)) return true;
    if (broadcast || !m_ScrollBar || (m_ScrollBar->GetFlags() & FlagHidden)) return false;
    return m_ScrollBar->OnMouseWheel(Nowhere, delta, keys, false);
}

void CListWidget::LoadKeys(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"image", image)) {
        m_Background->SetImage(image);
        SetSize(m_Background->GetSize().x, m_Background->GetSize().y);
    }
    description::ReadFont(group, L"font", m_Font);
    if (group.IsValue(L"scroll_template")) {
        ScrollPtr scroll(new CScrollWidget());
        scroll->Load(description::FindTemplate(group, templates, L"scroll"), templates);
        SetScrollBar(scroll);
    }
    for (int i = 0; i < ListColorCount; ++i) description::ReadColor(group, ColorKeys[i], m_Colors[i]);
    ReadJustifications(group, m_JustifyH, m_JustifyV);
    if (const core::CSettingsGroup* insets = group.GetChildRef(L"insets"))
        SetInsets(description::ReadInsets(*insets));
    int lines = 0;
    if (description::ReadInt(group, L"list_height", lines)) SetListHeight(lines);
}

void CListWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"list"), templates);
    LoadKeys(description, templates);
    CWidget::Load(description, templates);
    SetLineJustifications(m_JustifyH, m_JustifyV);
    for (const core::CSettingsGroup::Ptr& element : description.GetChildren())
        if (element->GetId() == L"line") AddLine(element->GetValue(L"text"));
    RefreshColors();
    Arrange();
}

void CListWidget::DoDraw(graphics::CRenderer* renderer) {
    m_Background->Render(renderer);
    const int first = GetFirstShownLine();
    const int last = std::min<int>(static_cast<int>(m_Lines.size()), first + m_VisibleLines);
    if (renderer && m_Selected >= first && m_Selected < last) {
        const CLabelWidget& line = *m_Lines[static_cast<std::size_t>(m_Selected)];
        misc::Poly<4> mark;
        const misc::Vector<float> at = line.GetOffset(), size = line.GetSize();
        mark.Point(0) = at;
        mark.Point(1) = {at.x + size.x, at.y};
        mark.Point(2) = {at.x + size.x, at.y + size.y};
        mark.Point(3) = {at.x, at.y + size.y};
        renderer->RenderFilledPoly4(mark, m_Colors[ListColorSelection]);
    }
    for (int i = first; i < last; ++i) m_Lines[static_cast<std::size_t>(i)]->Render(renderer);
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
