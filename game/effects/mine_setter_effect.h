// The mine setter: while a mouse button is held and the reload delay has passed, it lays a mine at
// every ball in play and uses one unit of ammunition. A mine is a level effect that waits for its
// time and then sets off the explosion its setter names at its place. The mines of one setter share
// one particle system, kept by a mine level effect that lives until the setter is gone and its last
// mine has gone off.
#pragma once

#include <memory>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "engine/base/rect.h"
#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"

namespace brio::graphics {
class CAnimatedTexture;
}

namespace tarn {

/// The level effect that keeps the particle system of one setter's mines.
class CMineLevelEffect : public CEffect {
public:
    static constexpr const wchar_t* Name = L"mine_level_effect";

    /// The system loads from the Effects entry of that id (an empty one without it) and is run ahead.
    explicit CMineLevelEffect(const std::wstring& particleSystemId);

    /// Steps the particles; finished once the setter is gone and no mine is left.
    void Update() override;

    CCompositeParticleSystem& GetParticleSystem() { return m_ParticleSystem; }
    int GetLiveMines() const { return m_LiveMines; }
    void AddLiveMine(int delta) { m_LiveMines += delta; }
    void SetSetterGone() { m_SetterGone = true; }
    bool IsSetterGone() const { return m_SetterGone; }

private:
    int m_LiveMines = 0;
    CCompositeParticleSystem m_ParticleSystem;
    bool m_SetterGone = false;
};

class CMineSetterEffect : public CBoardEffect {
public:
    static constexpr int Order = 100;

    /// One mine, owned by the level. It holds a count of its setter's level effect, so that the level
    /// effect outlives every mine whatever order the level releases its effects in.
    class CMineEffect : public CEffect {
    public:
        static constexpr const wchar_t* Name = L"mine_effect";
        /// The render layer of the explosion's visual.
        static constexpr float ExplosionLayer = 235;

        /// levelEffect may be null. Paused until attached.
        CMineEffect(CMineLevelEffect* levelEffect, const CMineSetterEffect& setter, float x, float y,
                    const std::wstring& name = Name);
        /// One live mine less; the work sound stops.
        ~CMineEffect() override;

        /// Starts the countdown and the sounds.
        bool OnAttach() override;
        /// At its time: the explosion, when its id names an Effects entry; then finished.
        void Update() override;
        void PostDraw(brio::graphics::CRenderer& renderer) override;

        const brio::misc::Vector<float>& GetPos() const { return m_Pos; }
        float GetTime() const { return m_Timer.GetTime(); }

    private:
        boost::intrusive_ptr<CMineLevelEffect> m_LevelEffect;
        CEffectTimer m_Timer;
        brio::misc::Vector<float> m_Pos;
        std::wstring m_ExplosionId;
        float m_MineTime;
        const brio::graphics::CAnimatedTexture* m_Texture;
        brio::misc::Rect<float> m_TextureRect;
        std::wstring m_SetSound;
        std::wstring m_WorkSound;
        std::unique_ptr<CSoundHandle> m_WorkSoundHandle;
    };

    explicit CMineSetterEffect(const std::wstring& name = std::wstring());

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Beside another setter adds its ammunition to it and is refused; else puts its mine level effect
    /// into the level.
    bool OnAttach() override;
    /// Lays a mine at every ball that is not frozen when the button is held and the reload allows.
    void Update() override;
    /// Tells the mine level effect that the setter is gone.
    void OnDetach() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void OnButtonDown(const brio::misc::Vector<float>& point) override;
    void OnButtonUp(const brio::misc::Vector<float>& point) override;

    std::wstring GetExplosionEffectId() const { return m_ExplosionId; }
    int GetAmmo() const { return m_Ammo; }
    void SetAmmo(int ammo) { m_Ammo = ammo; }
    float GetMineTime() const { return m_MineTime; }
    const brio::graphics::CAnimatedTexture* GetMineTexture() const { return m_MineTexture; }
    const std::wstring& GetSetMineSound() const { return m_SetMineSound; }
    const std::wstring& GetWorkMineSound() const { return m_WorkMineSound; }
    CMineLevelEffect* GetMineLevelEffect() const { return m_MineLevelEffect.get(); }
    CEffectTimer& GetReloadTimer() { return m_ReloadTimer; }

private:
    brio::graphics::CImage m_MineBallImage;
    float m_ImageWidth = 0;
    float m_ImageHeight = 0;
    std::wstring m_ExplosionId;
    CEffectTimer m_ReloadTimer;
    bool m_ButtonHeld = false;
    int m_Ammo = 1;
    float m_ReloadDelay = 1000.0f;
    float m_MineTime = 0;
    const brio::graphics::CAnimatedTexture* m_MineTexture = nullptr;
    std::wstring m_SetMineSound;
    std::wstring m_WorkMineSound;
    std::wstring m_MineParticleSystemId;
    boost::intrusive_ptr<CMineLevelEffect> m_MineLevelEffect;
};

void RegisterMineSetterEffect();

}  // namespace tarn
