// The base of every level object and of the level: an ordered list of attached effects, run once per
// frame after the owner's own update and drawn before and after the owner in both passes. The list
// holds one reference per effect. Main thread only.
#pragma once

#include <list>
#include <string>

#include "engine/misc/ref_counted_obj.h"
#include "game/effects/effect.h"
#include "game/common/type_id.h"
#include "game/common/renderable.h"

namespace tarn {

class CEffectOwner : public CRenderable, public brio::misc::CRefCountedObj {
public:
    /// The key of an owner that defines none of its own (the level).
    static const TypeId ClassTypeId;

    CEffectOwner() = default;
    /// Detaches every effect (each gets OnDetach).
    ~CEffectOwner() override;
    CEffectOwner(const CEffectOwner&) = delete;
    CEffectOwner& operator=(const CEffectOwner&) = delete;

    /// Pushes the renderer state, runs every effect's PreDrawShadow, the own DoDrawShadow, every
    /// PostDrawShadow, and pops the state.
    void DrawShadow(brio::graphics::CRenderer& renderer) override;
    /// The same with PreDraw, DoDraw and PostDraw.
    void Draw(brio::graphics::CRenderer& renderer) override;
    /// The key of the most derived class that defines one; compare by address.
    virtual const TypeId& GetTypeId() const { return ClassTypeId; }
    /// The owner's own per-frame work, run before its effects.
    virtual void DoUpdate() {}
    /// Runs once the effects of the update have run.
    virtual void DidUpdate() {}

    // Attaching: false, nothing changed, for a null effect or one that has an owner (this one too);
    // false, and the effect keeps this owner so that it can never be attached again, when its
    // OnAttach refuses.
    /// At the back.
    bool AddEffect(const EffectPtr& effect);
    /// Before the first effect of that name (an empty name matches an unnamed effect), else at the back.
    bool AddEffect(const EffectPtr& effect, const std::wstring& name);
    bool AddEffectFront(const EffectPtr& effect);
    /// Before the first effect whose order key is at least the newcomer's.
    bool AddEffectByOrder(const EffectPtr& effect);
    /// Detaches one listed effect; false when it is not listed.
    bool RemoveEffect(CEffect* effect);
    /// The first listed effect of that name; null for an empty name.
    CEffect* FindEffect(const std::wstring& name) const;

    /// DoUpdate, then one walk of the list: finished effects are detached, the others updated.
    void Update();
    void DetachAllEffects();
    /// Every listed effect's OnOwnerDestroyed, in list order; none is detached.
    void NotifyOwnerDestroyed();

    const std::list<EffectPtr>& GetEffects() const { return m_Effects; }

private:
    enum class Place { Back, BeforeName, Front, ByOrder };
    bool Attach(const EffectPtr& effect, Place place, const std::wstring& name);
    void Detach(std::list<EffectPtr>::iterator it);

    std::list<EffectPtr> m_Effects;
};

}  // namespace tarn
