// Makes effects by type name, or by the id of their description in the settings group `Effects`
// (children `effect` with `id`, `type`, an optional `name` and the type's own keys). Effect types are
// registered by RegisterEffectTypes, which the start-up registrations call while the program loads.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/common/effect_entries.h"
#include "game/effects/effect.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

class CCompositeParticleSystem;

class CEffectsFactory {
public:
    /// Makes a new effect of one type with the given name.
    using Creator = std::function<EffectPtr(const std::wstring& name)>;

    /// Made on first use.
    static CEffectsFactory& Instance();

    /// Adds or replaces the registration of a type name.
    void Register(const std::wstring& typeName, Creator creator);
    bool IsRegistered(const std::wstring& typeName) const { return m_Creators.count(typeName) != 0; }
    /// Every registered type name, in the order of first registration.
    const std::vector<std::wstring>& GetTypeNames() const { return m_TypeNames; }

    /// Null, logged on "lua", for an unregistered type.
    EffectPtr CreateEffect(const std::wstring& typeName, const std::wstring& effectName) const;
    /// The first `effect` child of root's group `Effects` with that id, made by its type with an empty
    /// name and loaded from the child (whatever Load answers). Null, logged on "lua", for an unknown id.
    EffectPtr CreateAndLoadEffect(const std::wstring& id, const brio::core::CSettingsGroup& root) const;
    /// The same over the application's settings tree; null without an application.
    EffectPtr CreateAndLoadEffect(const std::wstring& id) const;

private:
    CEffectsFactory();

    std::unordered_map<std::wstring, Creator> m_Creators;
    std::vector<std::wstring> m_TypeNames;
};

/// Loads the system from the Effects entry of that id (an empty description without one) and hangs
/// its emitters' timers under the named game timer.
void LoadParticlesFromEntry(CCompositeParticleSystem& system, const std::wstring& id, const wchar_t* timerId);

/// Registers every effect type of the game, in the order of the start-up registrations; safe to call
/// more than once.
void RegisterEffectTypes();

}  // namespace tarn
