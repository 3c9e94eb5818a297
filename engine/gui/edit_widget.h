// A one-line text box: a back picture, the text in a font inside the insets, a selection and a caret
// picture that shows while the box has the keyboard focus. Keys: characters (up to the maximum count),
// Backspace, Delete, Left/Right, Home/End (with Shift they extend the selection), Ctrl+C, Ctrl+X and
// Ctrl+V through the clipboard (characters 3, 24 and 22); a press and drag selects with the mouse. The
// text scrolls so that the caret stays inside the box, and a frame draws only the characters in view.
// A box keeps at most MaxEditLength characters. Every change by the user raises "text_changed"; taking
// and losing the focus raise "got_focus" and "lost_focus".
//
// A multi-line box (SetMultiline, the key "multiline") keeps line breaks: Enter inserts one (LF), Tab
// a tab, Up/Down and the page keys move the caret by lines, Home/End to the ends of its line (with
// Ctrl to the ends of the text); the text keeps the line ends it was given (LF or CR LF, a CR LF
// counts as one break). Lines scroll so that the caret stays in view, and an optional vertical scroll
// bar (a scroll_widget child of the description) follows them and scrolls them. Tabs are shown one
// blank wide.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "engine/base/color.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/scroll_widget.h"

namespace brio::gui {

/// The characters an edit box keeps of a text (a level's script fits many times over).
constexpr std::size_t MaxEditLength = 1u << 17;

class CEditWidget : public CWidget {
public:
    enum EditColors { ColorText = 0, ColorSelectedText = 1, ColorSelection = 2 };
    static constexpr int ColorCount = 3;

    /// Empty, no font (the factory's "edit_widget").
    CEditWidget();
    /// The font is not owned (null: nothing is drawn); the mask gains mouse moves and releases.
    CEditWidget(const graphics::CImage& backImage, const graphics::CImage& cursorImage,
                const std::wstring& text, const graphics::CFont* font, const Insets<float>& insets,
                const std::wstring& id, unsigned int layer, int broadcastMask);

    /// Slots 0 to 2; others are ignored.
    void SetEditColors(EditColors slot, const graphics::Color& color);
    /// Both ends clamped to the text and ordered; the caret goes to the end unless it is on one.
    void SelectText(int from, int to);
    /// Cut to the maximum count when there is one, and to MaxEditLength (a longer text is logged);
    /// the caret stays inside. Raises no event.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_Text; }
    void SetTextJustification(JustificationH horizontal);
    /// 0: none but MaxEditLength. Applies to later input and later SetText.
    void SetMaxChars(unsigned int count) { m_MaxChars = count; }
    void SetFont(const graphics::CFont* font) {
        m_Font = font;
        FollowCursor();
    }
    void SetMultiline(bool multiline);
    bool IsMultiline() const { return m_Multiline; }
    /// The picture behind the text; a multi-line box draws it as a box (its borders keep their width).
    const CImageWidget* GetBackImage() const { return m_Back.get(); }
    /// The bar becomes a child along the right edge and follows the lines (null: none).
    void SetScrollBar(const boost::intrusive_ptr<CScrollWidget>& bar);
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    /// The first line in view (0 for a one-line box).
    int GetFirstLine() const { return m_FirstLine; }

    /// The characters a frame of a one-line box draws, from the first to one past the last.
    std::pair<int, int> GetDrawnRange() const { return {m_DrawFrom, m_DrawTo}; }

    int GetCursorPos() const { return m_Cursor; }
    int GetSelectionStart() const { return m_SelStart; }
    int GetSelectionEnd() const { return m_SelEnd; }

    /// "text_changed" to the parent.
    virtual void OnTextChanged();
    /// Raises "got_focus" or "lost_focus" when the focus changes.
    void SetFocused(bool focused) override;
    void SetSize(float width, float height) override;

    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// A multi-line box scrolls its lines.
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    /// The scroll bar's "value_changed" scrolls the lines; other events go on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;

    /// From the "edit_template" and then the element: "image" (back), "cursor_image", "font",
    /// "text", "max_chars", "justify_h", "color_text", "color_selected_text", "color_selection",
    /// "multiline" and the child "insets"; then the base keys. The first scroll_widget child becomes
    /// the scroll bar of a multi-line box.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build(const graphics::CImage& back, const graphics::CImage& cursor);
    void LoadKeys(const core::CSettingsGroup& group);
    bool HasSelection() const { return m_SelStart != m_SelEnd; }
    /// Replaces the selection by the text (cut to what the maximum leaves room for); true when the
    /// text changed.
    bool ReplaceSelection(const std::wstring& text);
    /// The caret to pos; with extend the selection runs from the anchor to it, else it is cleared.
    void MoveCursor(int pos, bool extend);
    /// The text's width up to a position, in pixels.
    float TextWidth(int pos) const;
    /// The position nearest to a point of the widget.
    int PositionAt(const misc::Vector<int>& point) const;
    // Lines: a line ends before its LF (and before a CR that precedes the LF).
    int LineCount() const;
    int LineOf(int pos) const;
    int LineStart(int line) const;
    int LineEnd(int line) const;
    /// The line as drawn and measured: tabs as blanks.
    std::wstring LineText(int line) const;
    /// The position of the line nearest to x (text pixels, before scrolling).
    int PositionInLine(int line, float x) const;
    /// The caret's neighbour: one character, or across a whole line break.
    int StepFrom(int pos, int direction) const;
    float LineHeight() const;
    int VisibleLines() const;
    void FollowCursorLines();
    /// Places the caret picture for the current scroll.
    void PlaceCursorImage();
    void SyncScrollBar();
    bool OnMultilineKey(int key, bool shift, bool control);
    void DrawLines(graphics::CRenderer* renderer, const misc::Rect<float>& box) const;
    /// The inner box minus the insets.
    misc::Rect<float> TextBox() const;
    /// Keeps the caret inside the text box and places the caret picture.
    void FollowCursor();
    /// The characters of a one-line box in view around the caret (at x caret), for the frames to draw.
    void FindDrawnRange(float width, float caret);
    /// The longest text the box takes: the maximum count, at most MaxEditLength.
    std::size_t Limit() const;
    /// The picture drawn as a box for a multi-line box, stretched otherwise.
    void ShapeBack();

    std::wstring m_Text;
    const graphics::CFont* m_Font = nullptr;
    unsigned int m_MaxChars = 0;
    int m_Cursor = 0;
    int m_Anchor = 0;
    int m_SelStart = 0;
    int m_SelEnd = 0;
    int m_Justification;
    float m_Scroll = 0.0f;
    int m_DrawFrom = 0;
    int m_DrawTo = 0;
    /// The width of the text before m_DrawFrom.
    float m_DrawLeft = 0.0f;
    bool m_Selecting = false;
    bool m_Multiline = false;
    int m_FirstLine = 0;
    boost::intrusive_ptr<CScrollWidget> m_ScrollBar;
    std::array<graphics::Color, ColorCount> m_Colors;
    boost::intrusive_ptr<CImageWidget> m_Back;
    boost::intrusive_ptr<CImageWidget> m_CursorImage;
};

}  // namespace brio::gui
