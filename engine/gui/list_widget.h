// A list of text lines in one font over a background picture, with a selected line (marked with the
// selection colour), the line under the mouse (coloured as "over") and an optional vertical scroll bar
// at its right edge when there are more lines than it shows. A left press on a line selects it and
// raises "line_selected"; the wheel scrolls.
#pragma once

#include <array>
#include <vector>

#include "engine/base/color.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/scroll_widget.h"

namespace brio::gui {

class CListWidget : public CWidget {
public:
    enum ListColors {
        ListColorTextNormal = 0,
        ListColorTextSelected = 1,
        ListColorTextOver = 2,
        ListColorSelection = 3
    };
    static constexpr int ListColorCount = 4;
    /// Visible lines when none are asked for.
    static constexpr int DefaultListHeight = 5;
    using ScrollPtr = boost::intrusive_ptr<CScrollWidget>;
    using LabelPtr = boost::intrusive_ptr<CLabelWidget>;

    /// No font, no scroll bar (the factory's "list_widget").
    CListWidget();
    /// The scroll bar (may be null) becomes a child; the font is not owned (null: AddLine adds
    /// nothing); the mask gains mouse moves and releases.
    CListWidget(const graphics::CImage& background, const ScrollPtr& scrollBar, const graphics::CFont* font,
                const std::wstring& id, unsigned int layer, int broadcastMask);

    /// Without a font nothing.
    void AddLine(const std::wstring& text);
    /// Removes every line; no line stays selected. Raises no event.
    void ClearLines();
    /// The shown text; empty past the end.
    std::wstring GetLine(unsigned int index) const;
    /// The first line with exactly that text; -1 (as unsigned) when none has it.
    unsigned int FindLine(const std::wstring& text) const;
    /// Ignored past the end.
    void SetLine(unsigned int index, const std::wstring& text);
    /// Ignored past the end; the selection stays on its line (none when it was this one), and when it
    /// moves OnLineSelected runs.
    void RemoveLine(unsigned int index);
    unsigned int EnumLines() const { return static_cast<unsigned int>(m_Lines.size()); }
    /// Ignored at or past the end; negative selects none; with notify OnLineSelected.
    void SelectLine(int index, bool notify);
    int GetSelectedLine() const { return m_Selected; }
    int GetOverLine() const { return m_Over; }

    /// The insets' top and bottom plus n line heights; 0 without a font.
    float CalcHeightToFitLines(unsigned int count) const;
    /// How many lines show at once (below 1: 5); with a font the list takes their height.
    void SetListHeight(int count);
    int GetListHeight() const { return m_VisibleLines; }
    /// The scroll bar's width; 0 without one.
    float GetScrollWidth() const;
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    /// For every line, present and later.
    void SetLineJustifications(JustificationH horizontal, JustificationV vertical);
    /// Slots 0 to 3; others are ignored.
    void SetListColors(ListColors slot, const graphics::Color& color);
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    const graphics::CFont* GetFont() const { return m_Font; }
    /// The first line shown.
    int GetFirstShownLine() const;

    /// "line_selected" to the parent.
    virtual void OnLineSelected();

    void SetSize(float width, float height) override;
    /// The scroll bar's "value_changed" scrolls the lines; other events go on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;

    /// From the "list_template" and then the element: "image" (background), "font",
    /// "scroll_template" (a vertical scroll bar of that template), "list_height", "color_text",
    /// "color_selected_text", "color_over_text", "color_selection", "justify_h", "justify_v" and the
    /// child "insets"; then the base keys; then the element's "line" children ("text" each).
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build(const graphics::CImage& background, const ScrollPtr& scrollBar);
    void SetScrollBar(const ScrollPtr& scrollBar);
    void LoadKeys(const core::CSettingsGroup& group, const core::CSettingsGroup& templates);
    float LineHeight() const;
    /// The line under a point, -1 when none.
    int LineAt(const misc::Vector<int>& point) const;
    void RefreshColors();
    /// Places the lines and the scroll bar for the scroll value.
    void Arrange();

    std::vector<LabelPtr> m_Lines;
    int m_Selected = -1;
    int m_Over = -1;
    std::array<graphics::Color, ListColorCount> m_Colors;
    const graphics::CFont* m_Font = nullptr;
    int m_VisibleLines = DefaultListHeight;
    JustificationH m_JustifyH = JustifyLeft;
    JustificationV m_JustifyV = JustifyCenterV;
    boost::intrusive_ptr<CImageWidget> m_Background;
    ScrollPtr m_ScrollBar;
};

}  // namespace brio::gui
