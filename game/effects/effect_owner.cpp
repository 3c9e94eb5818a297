#include "game/effects/effect_owner.h"

#include <algorithm>

#include "engine/graphics/renderer.h"

namespace tarn {

const TypeId CEffectOwner::ClassTypeId{"CEffectOwner", ReportRole::None};

CEffectOwner::~CEffectOwner() { DetachAllEffects(); }

bool CEffectOwner::Attach(const EffectPtr& effect, Place place, const std::wstring& name) {
    if (!effect || effect->m_Owner) return false;
    effect->m_Owner = this;
    if (!effect->OnAttach()) return false;
    auto at = m_Effects.end();
    switch (place) {
        case Place::Back:
            break;
        case Place::BeforeName:
            at = std::find_if(m_Effects.begin(), m_Effects.end(),
                              [&](const EffectPtr& e) { return e->GetName() == name; });
            break;
        case Place::Front:
            at = m_Effects.begin();
            break;
        case Place::ByOrder: {
            const int order = effect->GetOrder();
            at = std::find_if(m_Effects.begin(), m_Effects.end(),
                              [&](const EffectPtr& e) { return e->GetOrder() >= order; });
            break;
        }
    }
    m_Effects.insert(at, effect);
    return true;
}

bool CEffectOwner::AddEffect(const EffectPtr& effect) { return Attach(effect, Place::Back, std::wstring()); }

bool CEffectOwner::AddEffect(const EffectPtr& effect, const std::wstring& name) {
    return Attach(effect, Place::BeforeName, name);
}

bool CEffectOwner::AddEffectFront(const EffectPtr& effect) { return Attach(effect, Place::Front, std::wstring()); }

bool CEffectOwner::AddEffectByOrder(const EffectPtr& effect) {
    return Attach(effect, Place::ByOrder, std::wstring());
}

void CEffectOwner::Detach(std::list<EffectPtr>::iterator it) {
    EffectPtr effect = *it;  // alive through OnDetach
    effect->OnDetach();
    effect->m_Owner = nullptr;
    m_Effects.erase(it);
}

bool CEffectOwner::RemoveEffect(CEffect* effect) {
    auto it = std::find_if(m_Effects.begin(), m_Effects.end(), [&](const EffectPtr& e) { return e.get() == effect; });
    if (it == m_Effects.end()) return false;
    Detach(it);
    return true;
}

CEffect* CEffectOwner::FindEffect(const std::wstring& name) const {
    if (name.empty()) return nullptr;
    for (const EffectPtr& e : m_Effects)
        if (e->GetName() == name) return e.get();
    return nullptr;
}

void CEffectOwner::Update() {
    DoUpdate();
    for (auto it = m_Effects.begin(); it != m_Effects.end();) {
        if ((*it)->IsFinished()) {
            auto next = std::next(it);
            Detach(it);
            it = next;
            continue;
        }
        EffectPtr effect = *it;  // alive through its own update
        effect->Update();
        ++it;
    }
    DidUpdate();
}

void CEffectOwner::DetachAllEffects() {
    for (const EffectPtr& e : m_Effects) {
        e->OnDetach();
        e->m_Owner = nullptr;
    }
    std::list<EffectPtr> released;
    released.swap(m_Effects);
}

void CEffectOwner::NotifyOwnerDestroyed() {
    for (const EffectPtr& e : m_Effects) e->OnOwnerDestroyed();
}

void CEffectOwner::Draw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    for (const EffectPtr& e : m_Effects) e->PreDraw(renderer);
    DoDraw(renderer);
    for (const EffectPtr& e : m_Effects) e->PostDraw(renderer);
    renderer.PopState();
}

void CEffectOwner::DrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    for (const EffectPtr& e : m_Effects) e->PreDrawShadow(renderer);
    DoDrawShadow(renderer);
    for (const EffectPtr& e : m_Effects) e->PostDrawShadow(renderer);
    renderer.PopState();
}

}  // namespace tarn
