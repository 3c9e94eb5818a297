// Makes special objects by their template id: the child "special_object" with that "id" of the
// settings group "SpecialObjects" names the kind by its "type" and holds the kind's keys.
//
//   RegisterSpecialObjectTypes();
//   SpecialObjectPtr portal = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(record.Template);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/world/special_object.h"

namespace tarn {

using SpecialObjectPtr = boost::intrusive_ptr<CSpecialObject>;

class CSpecialObjectsFactory {
public:
    using Creator = std::function<SpecialObjectPtr()>;

    /// Made on first use.
    static CSpecialObjectsFactory& Instance();

    /// Adds or replaces the registration of a type name.
    void Register(const std::wstring& typeName, Creator creator);
    bool IsRegistered(const std::wstring& typeName) const { return m_Creators.count(typeName) != 0; }
    /// Every registered type name, in the order of first registration.
    const std::vector<std::wstring>& GetTypeNames() const { return m_TypeNames; }

    /// Null, logged, for an unregistered type.
    SpecialObjectPtr CreateSpecialObject(const std::wstring& typeName) const;
    /// Made by the entry's type and loaded from the entry; null, logged, for an unknown id, an entry
    /// without type, an unregistered type or an entry the kind refuses.
    SpecialObjectPtr CreateAndLoadSpecialObject(const std::wstring& id, const brio::core::CSettingsGroup& root) const;
    /// The same over the application's settings tree.
    SpecialObjectPtr CreateAndLoadSpecialObject(const std::wstring& id) const;

private:
    CSpecialObjectsFactory();

    std::unordered_map<std::wstring, Creator> m_Creators;
    std::vector<std::wstring> m_TypeNames;
};

/// Registers the game's special-object kinds, in the order of the start-up registrations; safe to
/// call more than once.
void RegisterSpecialObjectTypes();

}  // namespace tarn
