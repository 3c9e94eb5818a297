#include "engine/gui/effect_factory.h"

#include "engine/core/log.h"

namespace brio::gui {

EffectFactory& GetEffectFactory() {
    // Never destroyed: Loki's factory destructor erases its entries while it walks them.
    static EffectFactory* factory = new EffectFactory;
    return *factory;
}

boost::intrusive_ptr<CEffect> CreateEffect(const std::wstring& name) {
    try {
        return boost::intrusive_ptr<CEffect>(GetEffectFactory().CreateObject(name));
    } catch (const std::exception&) {
        GetLog().LogString(core::Warning, L"Unknown GUI effect \"" + name + L"\"");
        return nullptr;
    }
}

}  // namespace brio::gui
