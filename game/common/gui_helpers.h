// Small pieces the game's GUI classes share: the application clock their effects run on, an
// axis-aligned rectangle as a four-corner polygon for clipping and filling, the readers of template
// numbers (an unreadable number reads as 0, with a line on the "lua" channel), a widget's place on
// the virtual screen.
#pragma once

#include <string>

#include "engine/base/poly.h"
#include "engine/base/vector.h"
#include "engine/gui/effect.h"
#include "engine/gui/effect_timer.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CWidget;
}

namespace tarn {

/// Milliseconds of the application clock (the widgets' time manager); 0 without one.
float GuiTime();

/// One step of a timed effect on the application clock: done() and the effect dead once the schedule
/// has ended, between(k) with k = the share of the duration passed while it runs, nothing before.
template <class Between, class Done>
void StepSchedule(brio::gui::CEffect& effect, const brio::gui::EffectSchedule& schedule, Between between,
                  Done done) {
    const float now = GuiTime();
    switch (schedule.At(now)) {
        case brio::gui::EffectSchedule::Done:
            done();
            effect.SetDead(true);
            break;
        case brio::gui::EffectSchedule::Between:
            between((now - schedule.start) / schedule.duration);
            break;
        case brio::gui::EffectSchedule::Before:
            break;
    }
}

/// The rectangle (x0, y0) to (x1, y1), corners top-left, top-right, bottom-right, bottom-left.
brio::misc::Poly<4> RectPoly(float x0, float y0, float x1, float y1);

/// False, out unchanged, when the key is missing; empty or unreadable text gives 0 (unreadable logged).
bool ReadTemplateInt(const brio::core::CSettingsGroup& group, const std::wstring& key, int& out);
bool ReadTemplateFloat(const brio::core::CSettingsGroup& group, const std::wstring& key, float& out);
/// The value, or 0 when missing.
float TemplateFloat(const brio::core::CSettingsGroup& group, const std::wstring& key);

}  // namespace tarn

namespace tarn {

/// The renderer's source resolution: the application's renderer, else the current resources'
/// renderer; 1024 by 768 without either.
brio::misc::Vector<int> GuiSourceResolution();
/// The group "Effects" of the settings root.
const brio::core::CSettingsGroup& GetEffectsSettings();
/// The widget's position on the virtual screen: its offset and those of its parents.
brio::misc::Vector<float> AbsolutePosition(const brio::gui::CWidget& widget);

}  // namespace tarn
