// The particle kind of background object ("particle_system" elements): one engine emitter of the
// particle description resId on its own timer. With fix_emiter the emitter sits in the widget's centre
// and its particles move with the widget; without, it is placed in the background's coordinates and
// the particles stay where they were emitted. Written over its base class like the image kind; the
// game uses CBackgroundParticleObject.
#pragma once

#include "engine/core/settings_group.h"
#include "engine/graphics/particle_system.h"
#include "game/world/background_object.h"

namespace brio::graphics {
class CRenderer;
}

namespace tarn {

namespace background_particles {

/// A new child timer of parent (of the root timer when null).
brio::core::CTimer* NewTimer(brio::core::CTimer* parent);
/// Loads the description resId into the emitter; false, logged, when there is none.
bool LoadDescription(brio::graphics::CParticleSystem& emitter, const std::wstring& resId);
/// Restarts the emitter and runs it ahead by seconds (nothing for 0 or less).
void PreRun(brio::graphics::CParticleSystem& emitter, float seconds);
/// The emitter drawn in the background's coordinates (moved back by the offset) or, fixed, in the
/// widget's.
void Draw(brio::graphics::CParticleSystem& emitter, brio::graphics::CRenderer& renderer, bool fixed,
          const Vector<float>& offset);

}  // namespace background_particles

/// Base as for CBackgroundImageObjectT.
template <class Base>
class CBackgroundParticleObjectT : public Base {
public:
    /// Extent of the widget of an emitter that was found.
    static constexpr float EmitterWidgetSize = 20.0f;

    /// The emitter runs on a new child timer of parent (of the root timer when null); an unknown
    /// description leaves it empty, logged.
    CBackgroundParticleObjectT(const std::wstring& resId, brio::core::CTimer* parent);

    /// The base keys, then "begin_time".
    void Load(const brio::core::CSettingsGroup& group) override;
    /// A change restarts the emitter and places it again.
    void SetFixEmitter(bool fix) override;
    CBackgroundObject::Ptr Clone() const override;
    void DoUpdate() override;

    /// Restarts the emitter and runs it ahead by seconds.
    void SetBeginTime(float seconds);
    float GetBeginTime() const { return m_BeginTime; }
    const brio::graphics::CParticleSystem& GetEmitter() const { return m_Emitter; }

protected:
    void DrawContent(brio::graphics::CRenderer& renderer) override {
        background_particles::Draw(m_Emitter, renderer, this->IsFixEmitter(), this->GetOffset());
    }
    void OnMoved() override;

private:
    brio::graphics::CParticleSystem m_Emitter;
    float m_BeginTime = 0.0f;
};

template <class Base>
CBackgroundParticleObjectT<Base>::CBackgroundParticleObjectT(const std::wstring& resId,
                                                             brio::core::CTimer* parent)
    : Base(resId, parent), m_Emitter(background_particles::NewTimer(parent)) {
    if (background_particles::LoadDescription(m_Emitter, resId))
        this->SetSize(EmitterWidgetSize, EmitterWidgetSize);
    OnMoved();
}

template <class Base>
void CBackgroundParticleObjectT<Base>::Load(const brio::core::CSettingsGroup& group) {
    Base::Load(group);
    SetBeginTime(group.GetFloatValue(L"begin_time"));
}

template <class Base>
void CBackgroundParticleObjectT<Base>::SetFixEmitter(bool fix) {
    if (fix == this->IsFixEmitter()) return;
    Base::SetFixEmitter(fix);
    m_Emitter.Restart();
    OnMoved();
}

template <class Base>
CBackgroundObject::Ptr CBackgroundParticleObjectT<Base>::Clone() const {
    return CBackgroundObject::Ptr(
        new CBackgroundParticleObjectT(this->GetResId(), this->GetAnimationTimer()->GetParent()));
}

template <class Base>
void CBackgroundParticleObjectT<Base>::SetBeginTime(float seconds) {
    m_BeginTime = seconds;
    background_particles::PreRun(m_Emitter, seconds);
}

template <class Base>
void CBackgroundParticleObjectT<Base>::DoUpdate() {
    Base::DoUpdate();
    m_Emitter.Update();
}

template <class Base>
void CBackgroundParticleObjectT<Base>::OnMoved() {
    const Vector<float> centre = this->GetSize() * 0.5f;
    m_Emitter.SetPos(this->IsFixEmitter() ? centre : this->GetOffset() + centre);
}

extern template class CBackgroundParticleObjectT<CBackgroundObject>;
using CBackgroundParticleObject = CBackgroundParticleObjectT<CBackgroundObject>;

}  // namespace tarn
