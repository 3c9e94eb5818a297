// The chain-lightning gun in the middle of the board. Each shot releases a bolt into the level: it
// strikes the lowest brick in a strip above the board (or the top of the field), then jumps at a
// fixed pace to the brick whose distance from its head is closest to a random step, up to its step
// limit or lifetime. At the same pace the oldest point of the chain expires: its brick dies (an
// immortal one is only never struck again) and the lightning behind it leaves its sparks. One
// description serves the gun and its bolts; `sound` is the gun's shot and each jump's sound.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine/graphics/image.h"
#include "game/effects/effect_timer.h"
#include "game/effects/weapon_effect.h"
#include "game/effects/weapons/lighting_draw.h"
#include "game/world/board.h"
#include "game/world/brick.h"

namespace tarn {

class CChainLightingGunEffect : public CWeaponEffect {
public:
    class CChainLightingEffect : public CEffect {
    public:
        static constexpr const wchar_t* Name = L"chain_lighting_effect";
        static constexpr int ReleaseLayer = 230;
        enum Kind : std::int32_t { BorderPoint = 1, BrickPoint = 2, BoardPoint = 3 };

        struct Point {
            Kind kind;
            brio::misc::Vector<float> pos;
            boost::intrusive_ptr<CBrick> brick;
            boost::intrusive_ptr<CBoard> board;
            /// The lightning from the next older point to this one; none for the first.
            LightingDrawPtr segment;
            bool expired = false;
        };

        CChainLightingEffect();

        bool Load(const brio::core::CSettingsGroup& group) override;
        /// The first strike from the board.
        bool OnAttach() override;
        void Update() override;
        void PostDraw(brio::graphics::CRenderer& renderer) override;
        /// The chain goes (no brick dies).
        void OnDetach() override { m_Points.clear(); }

        /// One jump from the chain's head.
        void AddNextPoint();

        /// Newest first.
        const std::list<Point>& GetPoints() const { return m_Points; }
        std::int32_t GetStepsMade() const { return m_StepsMade; }

    private:
        CLevel* Level() const;
        bool Holds(const CBrick* brick) const;
        void AddPoint(Point point, bool withSegment);

        std::list<Point> m_Points;
        std::list<boost::intrusive_ptr<CBrick>> m_StruckImmortal;
        CEffectTimer m_Countdown;
        float m_SinceNewPoint = 0;
        float m_CreationDelay = 100.0f;
        float m_SinceExpiry = 0;
        float m_ExpiryDelay = 200.0f;
        float m_HalfWidth = 50.0f;
        std::int32_t m_StepsLimit = 10;
        std::int32_t m_StepsMade = 0;
        bool m_EndAtBorder = false;
        brio::misc::Vector<float> m_BoardOffset;
        std::wstring m_Sound;
        float m_MinStep = 0;
        float m_MaxStep = 0;
    };

    explicit CChainLightingGunEffect(const std::wstring& name = std::wstring()) : CWeaponEffect(name) {}

    /// The gun's picture, a copy of the description for its bolts, then the weapon's keys.
    bool Load(const brio::core::CSettingsGroup& group) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;

protected:
    void Fire() override;

private:
    std::shared_ptr<brio::core::CSettingsGroup> m_Description;
    brio::graphics::CImage m_Image;
    brio::misc::Vector<float> m_ImageOffset;
};

}  // namespace tarn
