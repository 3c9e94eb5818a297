// A campaign: one archive file ("%06i.qbx") whose entry "header" describes the campaign and lists its
// levels, one entry per level's contents ("1", "2", ...) and one per thumbnail ("1_thumbnail"). The
// archive is open only for the time of one read or save; levels read their contents on first use.
//
//   CCampaign campaign;
//   if (campaign.Load(path, false)) { Level& first = *campaign.GetLevel(0); first.GetData(); }
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/tracked_object.h"
#include "engine/base/vector.h"
#include "engine/graphics/animated_texture.h"
#include "game/common/system_time.h"
#include "game/level_data/level.h"
#include "game/level_data/record_fields.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CSimpleArchiveFSReader;
}

namespace tarn::le {

/// A campaign of a collection is shared: it lives while a CCampaignHold holds it, also once the
/// collection has removed it. Script handles are weak: a destroyed campaign's handle is refused.
class CCampaign : public brio::misc::CTrackedObject, public std::enable_shared_from_this<CCampaign> {
public:
    // Bits of Flags.
    static constexpr std::int32_t FlagPlayerRatingAviable = 1;
    static constexpr std::int32_t FlagEditable = 2;
    static constexpr std::int32_t FlagCanNotBeDelete = 4;
    /// The bonus-brick template of a campaign whose header names none.
    static constexpr const wchar_t* DefaultBonusBrickTemplate = L"bonus_brick";

    /// A new campaign: a new GUID, the local time, flags 3, no levels. The argument is not used.
    explicit CCampaign(int unused = 0);

    /// Appends the levels of the archive at path (not loaded unless readLevels). False, with a log
    /// line, when the archive cannot be opened or has no readable header.
    bool Load(const std::wstring& path, bool readLevels);
    /// Without force only an editable, modified campaign is written. The archive is replaced whole;
    /// false (Modified stays set, the old file stays) when it cannot be written.
    bool Save(bool force);
    /// The entry of the archive (a malloc'ed buffer the caller frees); false when the archive cannot
    /// be opened or lacks it. An archive this call opened is closed again.
    bool ReadEntry(const std::wstring& name, unsigned char*& data, std::uint32_t& size);
    /// The header's values; the id and the GUID are cut to MaxNameLength characters. False (logged)
    /// when a counter ("ulevelid", "freelevelfile") is no number of 0 .. CounterEnd.
    bool ReadHeader(const brio::core::CSettingsGroup& root);
    /// The program's version (settings group "version": x, y), or (-1, -1) without one.
    void SetMinVersionFromProgram();

    /// m_ULevelId, which then advances; at CounterEnd the number repeats.
    std::int32_t NextLevelNumber() { return NextCount(m_ULevelId); }
    /// Appends a copy linked to this campaign.
    Level& AddLevel(const Level& level);
    /// Removes that very level; nothing for a level of another list.
    void RemoveLevel(const Level& level);
    /// Exchanges the level with its previous (towardsFront) or next neighbour.
    void MoveLevel(const Level& level, bool towardsFront);
    /// -1 when the level is none of this campaign's.
    int IndexOfLevel(const Level& level) const;
    /// Null outside 0 .. EnumLevels() - 1.
    Level* GetLevel(int index);
    int EnumLevels() const { return static_cast<int>(m_Levels.size()); }
    std::list<Level>& GetLevels() { return m_Levels; }
    /// Links every level to this campaign (after a copy).
    void RelinkLevels();
    /// Every level's cache (none while the campaign is modified: its edits stay until saved), then the
    /// thumbnails.
    void ClearCache();

    /// Fills the thumbnails of the levels, once until ClearCache.
    void LoadLevelsThumbnails();
    /// The thumbnail at that position; outside the list a shared empty texture (reset each time)
    /// that the caller must not keep.
    const brio::graphics::CAnimatedTexture* GetLevelThumbnail(int index) const;

    const std::wstring& GetId() const { return m_Id; }
    void SetId(const std::wstring& id) { m_Id = id; }
    float GetAverageRating() const { return m_AverageRating; }
    void SetAverageRating(float rating) { m_AverageRating = rating; }
    std::int32_t GetFlags() const { return m_Flags; }
    void AddFlags(std::int32_t flags) { m_Flags |= flags; }
    void RemFlags(std::int32_t flags) { m_Flags &= ~flags; }
    const std::wstring& GetGUIDStr() const { return m_GUID; }
    /// Cut to MaxNameLength characters, as the header's is when read.
    void SetGUIDStr(const std::wstring& guid);
    const SYSTEMTIME& GetLastUpdate() const { return m_LastUpdate; }
    void SetLastUpdate(const SYSTEMTIME& time) { m_LastUpdate = time; }
    const std::wstring& GetFilePath() const { return m_FilePath; }
    /// A path holding a zero character is refused (logged): a file system would name another file.
    void SetFilePath(const std::wstring& path);
    const std::wstring& GetBonusBrickTemplate() const { return m_BonusBrickTemplate; }
    void SetBonusBrickTemplate(const std::wstring& id) { m_BonusBrickTemplate = id; }
    const brio::misc::Vector<int>& GetMinVersion() const { return m_MinVersion; }
    void SetMinVersion(int x, int y) { m_MinVersion = brio::misc::Vector<int>(x, y); }
    std::int32_t GetFreeLevelFile() const { return m_FreeLevelFile; }
    /// The board template id and the ball template id.
    const std::wstring& GetBoardTemplate() const { return m_Settings[0]; }
    const std::wstring& GetBallTemplate() const { return m_Settings[1]; }
    void SetBoardTemplate(const std::wstring& id) { m_Settings[0] = id; }
    void SetBallTemplate(const std::wstring& id) { m_Settings[1] = id; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified = true) { m_Modified = modified; }

private:
    void WriteHeader(brio::misc::CSimpleArchiveWriter& archive) const;

    std::wstring m_FilePath;
    boost::shared_ptr<brio::misc::CSimpleArchiveFSReader> m_Archive;
    std::wstring m_Id;
    std::int32_t m_Flags = FlagPlayerRatingAviable | FlagEditable;
    float m_AverageRating = -1.0f;
    std::wstring m_GUID;
    SYSTEMTIME m_LastUpdate;
    std::int32_t m_ULevelId = 1;
    brio::misc::Vector<int> m_MinVersion{0, 0};
    std::list<Level> m_Levels;
    std::int32_t m_FreeLevelFile = 1;
    std::vector<brio::graphics::CAnimatedTexture> m_Thumbnails;
    std::wstring m_Settings[2] = {L"standard", L"standard"};
    std::wstring m_BonusBrickTemplate = DefaultBonusBrickTemplate;
    bool m_Modified = false;
};

/// False, logged with what, for a path holding a zero character: a file system would take the text
/// before it, another file.
bool IsWholePath(const std::wstring& path, const char* what);

/// The counted hold of a campaign of a collection (the level editor's open campaign, the game's
/// playing one). A campaign no collection shares (a script's own) cannot be held and reads as null.
class CCampaignHold {
public:
    CCampaignHold() = default;
    CCampaignHold& operator=(CCampaign* campaign) {
        m_Held = campaign ? campaign->weak_from_this().lock() : nullptr;
        return *this;
    }
    CCampaign* get() const { return m_Held.get(); }
    operator CCampaign*() const { return m_Held.get(); }
    CCampaign* operator->() const { return m_Held.get(); }

private:
    std::shared_ptr<CCampaign> m_Held;
};

}  // namespace tarn::le
