// The lightning bonus: from every ball a straight bolt runs to the field's edge, horizontally (to the
// farther side; a ball in the middle sends it left), vertically (to the top) or both, as
// `direction_flags` says (1 vertical, 2 horizontal). After `distruct_delay` every mortal brick in a
// band around a bolt dies, every frame until the lifetime (`time`) ends. The effect's own timer is not
// paused with gameplay; the bolts' pictures are, shown for 500 ms each by a drawing effect.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vector.h"
#include "game/effects/timer_effect.h"
#include "game/effects/weapons/lighting_draw.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBrick;

class CLightingDrawEffect : public CEffect {
public:
    static constexpr float ShowTime = 500.0f;
    static constexpr int ReleaseLayer = 1000;

    CLightingDrawEffect(const brio::misc::Vector<float>& start, const brio::misc::Vector<float>& end,
                        const std::wstring& name);
    ~CLightingDrawEffect() override;

    bool OnAttach() override;
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// The sparks fade out in the level.
    void OnDetach() override;

    CLightingDraw& GetDrawer() { return *m_Drawer; }

private:
    brio::core::CTimer* m_Timer;
    LightingDrawPtr m_Drawer;
};

class CLightingEffect : public CTimerEffect {
public:
    static constexpr std::int32_t Vertical = 1;
    static constexpr std::int32_t Horizontal = 2;
    static constexpr float DefaultHalfWidth = 25.0f;

    struct Segment {
        brio::misc::Vector<float> start;
        brio::misc::Vector<float> end;
        std::int32_t kind;
    };

    explicit CLightingEffect(const std::wstring& name = std::wstring());

    /// direction_flags, distruct_radius (the band's half-width when present, else 25), time (the
    /// lifetime) and distruct_delay; the timer counts up from 0.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The bolts of every ball, each with its drawing effect in the level; true.
    bool OnAttach() override;
    void Update() override;
    /// The bands' outlines, with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    const std::vector<Segment>& GetSegments() const { return m_Segments; }
    float GetHalfWidth() const { return m_HalfWidth; }

private:
    bool InBand(const CBrick& brick, const Segment& segment) const;

    std::vector<Segment> m_Segments;
    float m_DestructionDelay = 100.0f;
    float m_Lifetime = 200.0f;
    float m_HalfWidth = 50.0f;
    std::int32_t m_DirectionFlags = 0;
};

}  // namespace tarn
