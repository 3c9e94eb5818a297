// A short text that rises from a point of the level and fades in and out, such as the name of a
// caught bonus. It lives only on the level and only with a font: the caller loads it from the Effects
// entry "float_text_effect", adds it to the level and then gives it its text, point and colour. Its
// countdown runs under "visual_effects_timer".
//
//   boost::intrusive_ptr<CFloatTextEffect> text(new CFloatTextEffect);
//   if (text->Load(*entry) && level.AddEffect(text)) text->SetText(L"Wide board", pos, color);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "engine/misc/string_table.h"
#include "game/effects/timer_effect.h"

namespace brio::graphics {
class CFont;
}

namespace tarn {

class CLevel;

class CFloatTextEffect : public CTimerEffect {
public:
    static constexpr const wchar_t* EntryId = L"float_text_effect";

    CFloatTextEffect();

    /// The duration (time), the font resource (font), and, when given, speed (units per second,
    /// negative rises), show_time, hide_time (milliseconds), offset ("x y") and end_alpha. False
    /// without a font.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Recomputes the alpha from the time left: fading in over the show time, out towards the end
    /// alpha over the last hide time; the text moves by the speed.
    void Update() override;
    /// The text at its position, top-left aligned.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// Starts the countdown; only the level takes it, and only with a font.
    bool OnAttach() override;

    /// The text (string references resolved) centred on the point's x plus the offset and kept
    /// inside the level's width, a margin from its sides; starts transparent.
    void SetText(const std::wstring& text, const brio::misc::Vector<float>& point,
                 const brio::graphics::Color& color);

    const std::wstring& GetText() const { return m_Text.GetResolved(); }
    const brio::misc::Vector<float>& GetPosition() const { return m_Position; }
    void MoveTo(const brio::misc::Vector<float>& position) { m_Position = position; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    const brio::graphics::CFont* GetFont() const { return m_Font; }

private:
    float m_ShowTime = 0.0f;
    float m_HideTime = 0.0f;
    float m_TotalTime = 0.0f;
    brio::misc::CLocalString m_Text;
    brio::misc::Vector<float> m_Position;
    brio::misc::Vector<float> m_Offset;
    brio::graphics::Color m_Color;
    float m_Speed = -10.0f;
    int m_EndAlpha = 0;
    const brio::graphics::CFont* m_Font = nullptr;
};

/// A floating text loaded from the Effects entry "float_text_effect" and added to the level, with
/// that text, point and colour; null, nothing added, without the entry, its font or the level's
/// consent. Live floating texts it would overlap are lifted above it, a line each.
boost::intrusive_ptr<CFloatTextEffect> AddFloatText(CLevel& level, const std::wstring& text,
                                                    const brio::misc::Vector<float>& point,
                                                    const brio::graphics::Color& color);

}  // namespace tarn
