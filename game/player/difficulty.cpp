#include "game/player/difficulty.h"

#include <loki/Singleton.h>

#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/common/xml_value_reader.h"

namespace tarn {

namespace {

constexpr const wchar_t* kNames[] = {L"Easy", L"Normal", L"Hard", L"Expert"};
constexpr const wchar_t* kAttributeNames[] = {L"easy", L"normal", L"hard", L"expert"};
constexpr int kLevelCount = 4;

}  // namespace

CDifficulty& CDifficulty::Instance() {
    return Loki::SingletonHolder<CDifficulty, Loki::CreateUsingNew, Loki::NoDestroy>::Instance();
}

int CDifficulty::TableIndex() const {
    return m_Level >= 0 && m_Level < kLevelCount ? m_Level : DifficultyNormal;
}

std::wstring CDifficulty::GetName() const {
    return kNames[TableIndex()];
}

std::wstring CDifficulty::GetValue(const std::wstring& key) const {
    return GetConstantsSettings().GetChild(L"difficulty_levels").GetChild(key).GetValue(kAttributeNames[TableIndex()]);
}

int CDifficulty::GetIntValue(const std::wstring& key) const {
    return ParseXmlInt(GetValue(key), key);
}

float CDifficulty::GetFloatValue(const std::wstring& key) const {
    return ParseXmlFloat(GetValue(key), key);
}

}  // namespace tarn
