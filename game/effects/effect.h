// game/effects: the game effects, brick decorations and their renderers.
// A game effect: a timed or lasting change attached to one effect owner (a level object or the
// level), updated once per frame after it and drawn around it. Created unattached, configured, then
// attached once; it ends by setting its finished flag, and the owner detaches it on its next update.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CEffectOwner;

class CEffect : public brio::misc::CRefCountedObj {
public:
    explicit CEffect(const std::wstring& name = std::wstring());
    ~CEffect() override = default;
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    /// Takes the group's non-empty attribute `name` when the effect has no name yet; true.
    virtual bool Load(const brio::core::CSettingsGroup& group);
    virtual void PreDraw(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void PostDraw(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void PreDrawShadow(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void PostDrawShadow(brio::graphics::CRenderer& /*renderer*/) {}
    /// Once per frame while attached and not finished.
    virtual void Update() {}
    /// The owner is being destroyed in play (a brick's destruction).
    virtual void OnOwnerDestroyed() {}
    virtual int GetOrder() const { return m_Order; }
    /// Runs once the owner is set; false refuses the attachment for good.
    virtual bool OnAttach() { return true; }
    /// Runs when the effect leaves its owner's list.
    virtual void OnDetach() {}

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    CEffectOwner* GetOwner() const { return m_Owner; }
    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished = true) { m_Finished = finished; }

    /// Finishes the owner's first effect of each name, skipping this effect's own name. Attached only.
    void FinishOwnerEffects(const wchar_t* const* names, int count);

protected:
    std::int32_t m_Order = 0;

private:
    friend class CEffectOwner;

    CEffectOwner* m_Owner = nullptr;
    bool m_Finished = false;
    std::wstring m_Name;
};

using EffectPtr = boost::intrusive_ptr<CEffect>;

}  // namespace tarn
