// Scrolling credits: a mark-up text becomes a column of centred labels and pictures that slides up
// over the widget at Constants/credits "speed" pixels per second (10 s for the whole column without
// one); items that have passed the top edge are removed, and when the last is gone the column is
// built again from the same text. Mark-up: "[name]" a picture, "<A R G B>" the colour of the
// following lines (missing channels 255), "{scale}" their font scale, "{{pixels}" a vertical gap;
// any other run of characters is a line, ended by a newline, a mark character or the end.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/gui/widget.h"

namespace tarn {

class CTextSlideWidget : public brio::gui::CWidget {
public:
    CTextSlideWidget();

    /// Builds the column from the text in the font of that name below the present children, and
    /// starts every child sliding.
    void Detect(const std::wstring& text, const std::wstring& font);
    /// Items above the top edge die; an empty widget builds its column again.
    void DoUpdate() override;

    /// The height of the column built by the last Detect.
    float GetColumnHeight() const { return m_CursorY; }
    /// Milliseconds the slide of the last Detect takes.
    float GetSlideTime() const { return m_SlideTime; }

private:
    /// Gathers characters up to a mark character or the end; false at the end of the text.
    bool GatherTag();
    /// Steps over the closing character, or logs the message when another mark ended the tag.
    void ExpectClosing(wchar_t closing, const wchar_t* message);
    void AddLabel();
    void AddPicture();

    std::size_t m_Position = 0;
    std::wstring m_Text;
    std::wstring m_Token;
    float m_Scale = 1.0f;
    brio::graphics::Color m_Color{255, 255, 255, 255};
    float m_CursorY = 0.0f;
    std::wstring m_FontName;
    float m_SlideTime = 0.0f;
};

}  // namespace tarn
