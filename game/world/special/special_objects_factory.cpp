#include "game/world/special/special_objects_factory.h"

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/world/special/ball_changers.h"
#include "game/world/special/black_hole.h"
#include "game/world/special/portals.h"

namespace tarn {

namespace {
constexpr std::size_t InitialBuckets = 100;

void LogError(const char* format, const std::wstring& value) {
    brio::lua::GetLog().LogFormat(brio::core::Error, format, brio::misc::ToNarrowString(value).c_str());
}
}  // namespace

CSpecialObjectsFactory::CSpecialObjectsFactory() { m_Creators.reserve(InitialBuckets); }

CSpecialObjectsFactory& CSpecialObjectsFactory::Instance() {
    static CSpecialObjectsFactory factory;
    return factory;
}

void CSpecialObjectsFactory::Register(const std::wstring& typeName, Creator creator) {
    if (!m_Creators.count(typeName)) m_TypeNames.push_back(typeName);
    m_Creators[typeName] = std::move(creator);
}

SpecialObjectPtr CSpecialObjectsFactory::CreateSpecialObject(const std::wstring& typeName) const {
    auto it = m_Creators.find(typeName);
    if (it == m_Creators.end()) {
        LogError("Cannot find special object of type \"%s\"", typeName);
        return nullptr;
    }
    return it->second();
}

SpecialObjectPtr CSpecialObjectsFactory::CreateAndLoadSpecialObject(const std::wstring& id,
                                                                    const brio::core::CSettingsGroup& root) const {
    const brio::core::CSettingsGroup* entry = nullptr;
    for (const auto& child : root.GetChild(L"SpecialObjects").GetChildren())
        if (child->GetId() == L"special_object" && child->GetValue(L"id") == id) {
            entry = child.get();
            break;
        }
    if (!entry) {
        LogError("Cannot find special object with id \"%s\"", id);
        return nullptr;
    }
    if (!entry->IsValue(L"type")) {
        LogError("Special object \"%s\" has no type", id);
        return nullptr;
    }
    SpecialObjectPtr object = CreateSpecialObject(entry->GetValue(L"type"));
    if (object && !object->Load(*entry)) {
        LogError("Cannot load special object \"%s\"", id);
        return nullptr;
    }
    return object;
}

SpecialObjectPtr CSpecialObjectsFactory::CreateAndLoadSpecialObject(const std::wstring& id) const {
    return CreateAndLoadSpecialObject(id, GetSettingsRoot());
}

void RegisterSpecialObjectTypes() {
    CSpecialObjectsFactory& factory = CSpecialObjectsFactory::Instance();
    factory.Register(L"ball_transformer_special_object", [] { return SpecialObjectPtr(new CBallTransformer); });
    factory.Register(L"ball_generator_special_object", [] { return SpecialObjectPtr(new CBallGenerator); });
    factory.Register(L"exit_portal_special_object", [] { return SpecialObjectPtr(new CExitPortal); });
    factory.Register(L"entrance_portal_special_object", [] { return SpecialObjectPtr(new CEntrancePortal); });
    factory.Register(L"direction_changer_special_object", [] { return SpecialObjectPtr(new CBallDirectionChanger); });
    factory.Register(L"black_hole_special_object", [] { return SpecialObjectPtr(new CBlackHole); });
}

}  // namespace tarn
