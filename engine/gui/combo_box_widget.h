// A drop-down list: a caption showing the selected line, a drop-down button and an inner list below
// the caption that opens over whatever lies beneath the box (the box grows by the list's height and
// rises above its siblings while open). When the list would pass the bottom of the window holding the
// box and there is more room above, it opens above the caption (the box moves up by its height). While open
// the list takes the clicks; a click on a line selects it, closes the list and raises "line_selected"; a
// click outside the box closes it. The line methods act on the inner list.
#pragma once

#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"

namespace brio::gui {

class CComboBoxWidget : public CWidget {
public:
    /// The mask gains mouse presses (to see the clicks outside the open list).
    CComboBoxWidget(const std::wstring& id = std::wstring(), unsigned int layer = LayerTop,
                    int broadcastMask = 0);

    /// Empties the list and the caption; raises "line_selected".
    void ClearLines();
    void AddLine(const std::wstring& text) { m_List->AddLine(text); }
    std::wstring GetLine(unsigned int index) const { return m_List->GetLine(index); }
    unsigned int FindLine(const std::wstring& text) const { return m_List->FindLine(text); }
    /// The caption follows when the line is the selected one.
    void SetLine(unsigned int index, const std::wstring& text);
    /// When the selection moves (or goes with its line) "line_selected" is raised.
    void RemoveLine(unsigned int index) { m_List->RemoveLine(index); }
    unsigned int EnumLines() const { return m_List->EnumLines(); }
    /// With notify the list reports the selection and the box raises "line_selected" (also for the
    /// line already selected); without, the box closes and shows the line silently. Past the last
    /// line: nothing.
    void SelectLine(int index, bool notify);
    int GetSelectedLine() const { return m_List->GetSelectedLine(); }
    /// Opens the list below the caption, or above it when there is no room below (raising
    /// "list_showed"), or closes it.
    void ShowList(bool show);
    bool IsListShown() const { return m_Open; }
    bool IsListAbove() const { return m_Up; }

    CLabelWidget* GetCaption() const { return m_Caption.get(); }
    CButtonWidget* GetButton() const { return m_Button.get(); }
    CListWidget* GetList() const { return m_List.get(); }

    /// "line_selected" to the parent.
    virtual void OnLineSelected();

    /// The closed size; while open the box is the list's height taller.
    void SetSize(float width, float height) override;
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;

    /// From the "combobox_template" and then the element: "image" (caption back), "font", "text",
    /// "justify_h", "justify_v", "font_scale" for the caption, "button_template" (the drop-down button)
    /// and "list_template" (the inner list); then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

protected:
    /// Disabled, the box closes, its button shows disabled and the box draws at half its alpha.
    void OnDisabledChanged(bool disabled) override;

private:
    void LoadKeys(const core::CSettingsGroup& group, const core::CSettingsGroup& templates);
    void ShowCaption();
    /// The parts for that width and the closed height; the box takes its size.
    void Arrange(float width);
    /// Whether the list passes the bottom of the box's holder below the caption and finds more room
    /// above; a box held by no window opens downward.
    bool OpensUpward() const;
    float CaptionTop() const { return m_Up ? m_List->GetSize().y : 0.0f; }

    boost::intrusive_ptr<CImageWidget> m_Back;
    boost::intrusive_ptr<CLabelWidget> m_Caption;
    boost::intrusive_ptr<CButtonWidget> m_Button;
    boost::intrusive_ptr<CListWidget> m_List;
    float m_ClosedHeight = 0.0f;
    bool m_Open = false;
    bool m_Up = false;
    float m_OpenTop = 0.0f;  // the offset's y while open above
    int m_EnabledAlpha = 255;
    unsigned int m_ClosedLayer = LayerTop;
};

}  // namespace brio::gui
