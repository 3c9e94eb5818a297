// A line (or lines) of text in a bitmap font. The text may refer to localized strings ("$12" shows
// string 12) and follows a reload of the strings. Justification places the text in the widget's
// rectangle; the font scale (0.1 to 100) scales the drawn text.
#pragma once

#include <cstddef>

#include "engine/gui/widget.h"
#include "engine/misc/string_table.h"

namespace brio::graphics {
class CFont;
}

namespace brio::gui {

enum JustificationH { JustifyLeft = -1, JustifyCenterH = 0, JustifyRight = 1 };
enum JustificationV { JustifyTop = -1, JustifyCenterV = 0, JustifyBottom = 1 };

/// "justify_h" ("left", "center", "right") and "justify_v" ("top", "center", "bottom") of a group;
/// a missing key or another text leaves the value.
void ReadJustifications(const core::CSettingsGroup& group, JustificationH& horizontal,
                        JustificationV& vertical);

/// The characters a label (a button's caption, a list line) keeps of a text: it is laid out every frame.
constexpr std::size_t MaxLabelLength = 32768;

constexpr float MinFontScale = 0.1f;
constexpr float MaxFontScale = 100.0f;

class CLabelWidget : public CWidget {
public:
    /// No font, no text (the factory's "label_widget").
    CLabelWidget();
    /// The font is not owned (null: nothing is drawn).
    CLabelWidget(const graphics::CFont* font, const std::wstring& text, const std::wstring& id,
                 unsigned int layer, int broadcastMask);

    /// The new source text, its first MaxLabelLength characters (a longer one is logged); string
    /// references are resolved. Raises no event.
    void SetText(const std::wstring& text);
    /// The text as shown (references resolved).
    const std::wstring& GetText() const { return m_Text.GetResolved(); }
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    const graphics::CFont* GetFont() const { return m_Font; }

    /// The text's extent; unless exact each dimension stays at least the current one.
    void ResizeToFitText(bool exact);
    /// Horizontal -1 left, 0 centre, 1 right; vertical -1 top, 0 centre, 1 bottom; other values set none.
    void SetJustifications(JustificationH horizontal, JustificationV vertical);
    /// Clamped to [0.1, 100].
    void SetFontScale(float scale);
    float GetFontScale() const { return m_FontScale; }
    /// The text flags of the text render (alignment bits).
    int GetTextFlags() const { return m_TextFlags; }

    /// The text's extent in the font at the font scale; (0, 0) without font or text.
    misc::Vector<float> GetPreferredSize() const override;
    /// "font" (font id), "text", "justify_h" and "justify_v" ("left", "center", "right"; "top",
    /// "center", "bottom"), "font_scale", from the "label_template" and then the element; then the base
    /// keys. A label given no "width" and "height" takes its text's size.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;
    /// The label's own keys of Load ("font" to "font_scale") from one group; captions use it too.
    void LoadTextKeys(const core::CSettingsGroup& group);

private:
    misc::CLocalString m_Text;
    const graphics::CFont* m_Font = nullptr;
    int m_TextFlags;
    float m_FontScale = 1.0f;
};

}  // namespace brio::gui
