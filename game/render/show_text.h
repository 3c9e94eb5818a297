// A timed text of the level (start of level, end of level, end of campaign): a label of the game
// window that waits, fades in, stays and fades out, one state per step of its own timer.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core
namespace brio::gui {
class CLabelWidget;
}

namespace tarn {

class CShowText : public brio::misc::CRefCountedObj {
public:
    enum State : std::int32_t { Idle = 0, Waiting = 1, Appearing = 2, Shown = 3, Hiding = 4 };

    /// Idle, all durations 0; the label (not owned, may be null) gives the colour, white without one.
    explicit CShowText(brio::gui::CLabelWidget* label);
    ~CShowText() override;
    CShowText(const CShowText&) = delete;
    CShowText& operator=(const CShowText&) = delete;

    /// "before_show_text", "go_to_visible", "show_time", "go_to_hide" (ms); missing values stay 0.
    void Load(const brio::core::CSettingsGroup* group);
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_Text; }
    void Show();
    void SkipToShown();
    void Reset();
    /// Hiding from now on, unless already hiding or idle.
    void Hide();
    /// One frame of the state machine.
    void Update();
    State GetState() const { return m_State; }

private:
    void SetLabelHidden(bool hidden);
    void SetLabelAlpha(int alpha);

    State m_State = Idle;
    float m_Durations[4] = {0, 0, 0, 0};
    std::wstring m_Text;
    brio::gui::CLabelWidget* m_Label;
    brio::core::CTimer* m_Timer;  // owned
    int m_Color[4] = {255, 255, 255, 255};
    std::uint32_t m_AppearSound = 0;
};

using ShowTextPtr = boost::intrusive_ptr<CShowText>;

}  // namespace tarn
