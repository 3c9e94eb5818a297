#include "engine/gui/combo_box_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

CComboBoxWidget::CComboBoxWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask | BroadcastOnMouseDown) {
    m_Back = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
    m_Caption = new CLabelWidget(nullptr, std::wstring(), std::wstring(), LayerTop, 0);
    m_Caption->SetJustifications(JustifyLeft, JustifyCenterV);
    m_Caption->AddFlags(FlagDisabled);
    m_Button = new CButtonWidget(graphics::CImage(), nullptr, std::wstring(), LayerTop, 0);
    m_List = new CListWidget();
    m_List->AddFlags(FlagHidden | FlagDisabled);
    AddWidget(m_List);
    AddWidget(m_Button);
    AddWidget(m_Caption);
}

void CComboBoxWidget::ShowCaption() {
    const int selected = m_List->GetSelectedLine();
    m_Caption->SetText(selected >= 0 ? m_List->GetLine(static_cast<unsigned int>(selected)) : std::wstring());
}

void CComboBoxWidget::ClearLines() {
    m_List->ClearLines();
    m_Caption->SetText(std::wstring());
    OnLineSelected();
}

void CComboBoxWidget::SetLine(unsigned int index, const std::wstring& text) {
    m_List->SetLine(index, text);
    if (static_cast<int>(index) == m_List->GetSelectedLine()) ShowCaption();
}

void CComboBoxWidget::SelectLine(int index, bool notify) {
    if (index >= static_cast<int>(m_List->EnumLines())) return;
    m_List->SelectLine(index, notify);  // with notify the list's report closes the box
    if (notify) return;
    ShowList(false);
    ShowCaption();
}

void CComboBoxWidget::ShowList(bool show) {
    if (show) {
        if (!m_Open) {
            m_Open = true;
            m_List->RemFlags(FlagHidden | FlagDisabled);
            m_ClosedLayer = GetLayer();
            SetLayer(LayerAlwaysOnTop);  // drawn and hit above its siblings
            m_Up = OpensUpward();
            if (m_Up) {
                SetOffset(m_Offset.x, m_Offset.y - m_List->GetSize().y);
                m_OpenTop = m_Offset.y;
            }
            Arrange(m_Size.x);
        }
        RaiseEvent(L"list_showed");
        return;
    }
    if (!m_Open) return;
    m_Open = false;
    m_List->AddFlags(FlagHidden | FlagDisabled);
    SetLayer(m_ClosedLayer);
    // Back down, unless a layout placed the box meanwhile.
    if (m_Up && m_Offset.y == m_OpenTop) SetOffset(m_Offset.x, m_Offset.y + m_List->GetSize().y);
    m_Up = false;
    Arrange(m_Size.x);
}

bool CComboBoxWidget::OpensUpward() const {
    // The box's top in the first holder that is no widget (the window or the GUI root).
    float top = 0.0f;
    const CBaseWidget* at = this;
    while (const CWidget* widget = dynamic_cast<const CWidget*>(at)) {
        top += widget->GetOffset().y;
        at = widget->GetParent();
    }
    if (!at) return false;
    const float below = at->GetSize().y - top - m_ClosedHeight;
    return below < m_List->GetSize().y && top > below;
}

void CComboBoxWidget::OnDisabledChanged(bool disabled) {
    if (disabled) ShowList(false);
    m_Button->DisableButton(disabled);
    graphics::Color color = GetColor();  // a disabled box shows faded
    if (disabled) m_EnabledAlpha = color.a;
    color.a = disabled ? m_EnabledAlpha / 2 : m_EnabledAlpha;
    SetColor(color);
}

void CComboBoxWidget::OnLineSelected() {
    RaiseEvent(L"line_selected");
}

void CComboBoxWidget::SetSize(float width, float height) {
    m_ClosedHeight = m_Open ? std::max(0.0f, height - m_List->GetSize().y) : height;
    Arrange(width);
}

void CComboBoxWidget::Arrange(float width) {
    const misc::Vector<float> button = m_Button->GetSize();
    const float top = CaptionTop();
    CWidget::SetSize(width, m_ClosedHeight + (m_Open ? m_List->GetSize().y : 0.0f));
    m_Back->SetOffset(0.0f, top);
    m_Back->SetSize(width, m_ClosedHeight);
    m_Button->SetOffset(width - button.x, top + (m_ClosedHeight - button.y) / 2);
    m_Caption->SetOffset(m_Insets.Left, top);
    m_Caption->SetSize(std::max(0.0f, width - button.x - m_Insets.Left - m_Insets.Right), m_ClosedHeight);
    m_List->SetOffset(0.0f, m_Up ? 0.0f : m_ClosedHeight);
    m_List->SetSize(width, m_List->GetSize().y);
}

void CComboBoxWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const boost::intrusive_ptr<CComboBoxWidget> hold(this);
    if (sender == m_List.get() && event == L"line_selected") {
        ShowList(false);
        ShowCaption();
        OnLineSelected();
    } else if (sender == m_Button.get() && event == L"pressed") {
        ShowList(!m_Open);
    } else {
        CWidget::OnChildAction(event, sender);
    }
}

bool CComboBoxWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                                  bool broadcast) {
    const boost::intrusive_ptr<CComboBoxWidget> hold(this);
    if (broadcast) {
        const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_Size.x && point.y < m_Size.y;
        if (m_Open && !inside) ShowList(false);
        return CWidget::OnMouseDown(point, button, keys, true);
    }
    if (CWidget::OnMouseDown(point, button, keys, false)) return true;
    if (button != LeftButton) return false;
    const float top = CaptionTop();
    if (point.y >= top && point.y < top + m_ClosedHeight) ShowList(!m_Open);  // a press on the caption
    return true;
}

void CComboBoxWidget::LoadKeys(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"image", image)) {
        m_Back->SetImage(image);
        m_ClosedHeight = std::max(m_ClosedHeight, m_Back->GetSize().y);
        Arrange(std::max(m_Size.x, m_Back->GetSize().x));
    }
    m_Caption->LoadTextKeys(group);
    if (const core::CSettingsGroup* insets = group.GetChildRef(L"insets"))
        SetInsets(description::ReadInsets(*insets));
    // The parts read their looks from their templates' own groups.
    if (group.IsValue(L"button_template"))
        m_Button->Load(description::FindTemplate(group, templates, L"button"), templates);
    if (group.IsValue(L"list_template"))
        m_List->Load(description::FindTemplate(group, templates, L"list"), templates);
}

void CComboBoxWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"combobox"), templates);
    LoadKeys(description, templates);
    if (!m_List->GetFont()) {
        m_List->SetFont(m_Caption->GetFont());
        m_List->SetListHeight(m_List->GetListHeight());  // the lines' height in that font
    }
    m_ClosedHeight = std::max(m_ClosedHeight, m_Button->GetSize().y);
    Arrange(m_Size.x);
    CWidget::Load(description, templates);
    for (const core::CSettingsGroup::Ptr& element : description.GetChildren())
        if (element->GetId() == L"line") AddLine(element->GetValue(L"text"));
    ShowCaption();
}

void CComboBoxWidget::DoDraw(graphics::CRenderer* renderer) {
    m_Back->Render(renderer);
    if (m_Open && renderer) {
        // The open list hides what lies under it, whatever the alpha of its picture.
        const misc::Vector<float> at = m_List->GetOffset(), size = m_List->GetSize();
        misc::Poly<4> under;
        under.Point(0) = at;
        under.Point(1) = {at.x + size.x, at.y};
        under.Point(2) = {at.x + size.x, at.y + size.y};
        under.Point(3) = {at.x, at.y + size.y};
        renderer->RenderFilledPoly4(under, graphics::Color(0, 0, 0, 255));
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
