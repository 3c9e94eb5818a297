// game/level_data: level records, level files and campaigns, and the value types the world shares.
// One level of a campaign: the header values the campaign file lists (id, name, background, entry
// name) and its contents, LevelData (layers of objects, paths, selections, the directional light,
// bonus tables, script, name counters), which are read from the campaign archive on first use and
// released again by ClearCache. The contents are one XML entry of the archive; a thumbnail picture
// waits in the level until the campaign is next saved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/animated_texture.h"
#include "game/level_data/level_object.h"
#include "game/level_data/selection.h"
#include "game/level_data/light.h"
#include "game/level_data/path.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::misc {
class CSimpleArchiveWriter;
class CXmlWriter;
class CXmlElement;
}  // namespace brio::misc

namespace tarn::le {

class CCampaign;

/// A key point of a layer's time line.
struct KeyPoint {
    std::int32_t Frame = 0;
    std::int32_t Time = 0;
    bool Mt = false;
};

struct Layer {
    ObjectLists Objects;
    std::wstring Id;
    std::uint32_t Layer = 0;
    std::vector<ObjectGroup> Groups;
    std::int32_t Anim = 0;
    std::vector<KeyPoint> KeyPoints;

    void Load(const brio::core::CSettingsGroup& element);
    /// Writes the element "layer" below parent.
    void Write(brio::misc::CXmlElement& parent) const;
};

// Kinds of the name counters (Uids).
constexpr int UidBrick = 0;
constexpr int UidObjectGroup = 1;
constexpr int UidImage = 2;
constexpr int UidPointLight = 4;
constexpr int UidLayer = 5;
constexpr int UidSelection = 6;
constexpr int UidKinds = 7;

struct LevelData {
    CDirectionalLight DirLight;
    bool OnlyBoardShadow = false;
    /// The body of level_init, in the system code page.
    std::string Script;
    BonusMap BrickBonuses;
    BonusMap RandomBonuses;
    std::wstring ChangeEffect;
    bool ChangeEffectRandom = false;
    std::int32_t MinBricksForWarp = 3;
    std::vector<Layer> Layers;
    std::vector<CPath> Paths;
    std::vector<Selection> Selections;
    /// The next number of a new object's name, per kind.
    std::array<std::int32_t, UidKinds> Uids{1, 1, 1, 1, 1, 1, 1};

    /// Adds what the document's root holds: lists and maps are appended to, attributes replace
    /// members only when present.
    void Load(const brio::core::CSettingsGroup& root);
    /// Writes the root element "level" and everything below it.
    void Write(brio::misc::CXmlWriter& writer) const;
};

/// A number no other level object of the process has held: a copy takes a new one, an assignment
/// keeps the target's, so a level found by it is that very level even when its memory is reused.
class LevelSerial {
public:
    LevelSerial() : m_Value(Next()) {}
    LevelSerial(const LevelSerial&) : m_Value(Next()) {}
    LevelSerial& operator=(const LevelSerial&) { return *this; }
    std::uint64_t Get() const { return m_Value; }

private:
    static std::uint64_t Next();
    std::uint64_t m_Value;
};

/// Side of a thumbnail picture.
constexpr int ThumbnailSize = 128;
/// JPEG quality of a stored thumbnail.
constexpr unsigned int ThumbnailQuality = 70;

class Level {
public:
    /// Empty, loaded, without campaign or thumbnail.
    Level() = default;

    /// The contents, read from the campaign first when they are not in memory.
    LevelData& GetData();
    LevelData& GetContent() { return GetData(); }
    std::vector<Layer>& GetLayers() { return GetData().Layers; }
    /// The counter of that kind (0 .. 6), which then advances; 0 (logged) for another kind.
    std::int32_t NextUid(int kind);

    /// A level element of the campaign header: not loaded, then id, name, background and file when
    /// present (the name cut to MaxNameLength characters); with readNow the contents are read at once.
    void ReadHeader(const brio::core::CSettingsGroup& element, bool readNow);
    /// Writes the header's level element below parent.
    void WriteHeader(brio::misc::CXmlElement& parent) const;
    /// Releases what a read restores: the pending thumbnail, the script, bonus tables, change effect,
    /// layers, paths and selections. The light, switches, warp minimum and counters stay. Nothing for
    /// a level a CKeptLevel holds or one never written (no File).
    void ClearCache();

    /// Reads the contents from the campaign's entry File; a missing entry, one beyond the bounds of
    /// level_bounds.h, one that is not XML or whose root is not "level" is logged and sets LoadFailed.
    void Load();
    /// Adds the contents to the archive under File when they are in memory.
    void Write(brio::misc::CSimpleArchiveWriter& archive) const;

    /// Replaces the pending thumbnail by the pixels (0xAARRGGBB) scaled to ThumbnailSize squared.
    void SetThumbnail(const std::uint32_t* pixels, int width, int height);
    /// Adds the pending thumbnail as a JPEG entry; it stays pending when encoding fails.
    void WriteThumbnail(brio::misc::CSimpleArchiveWriter& archive);
    /// The stored picture as a one-frame texture; an empty texture when there is none.
    brio::graphics::CAnimatedTexture LoadThumbnail() const;
    std::wstring ThumbnailEntryName() const { return File + L"_thumbnail"; }
    bool HasPendingThumbnail() const { return Thumbnail != nullptr; }

    std::wstring Id;
    std::wstring Name;
    /// Id of the level's background.
    std::wstring Background;
    LevelData Data;
    /// Not owned; null for a level of no campaign.
    CCampaign* Campaign = nullptr;
    /// The level's entry name in the campaign archive; empty until first saved.
    std::wstring File;
    bool Loaded = true;
    /// The last read from the campaign failed: the contents are not the level's, and it must not be played.
    bool LoadFailed = false;
    /// Shared by copies made after it was set.
    std::shared_ptr<std::vector<std::uint32_t>> Thumbnail;
    /// This object's own number (see LevelSerial).
    LevelSerial Serial;
};

/// A pointer to a level whose contents ClearCache leaves in memory while it points at it (the level
/// editor's open level: its canvas is written back into the contents, which may never have been
/// saved). It keeps the level's serial, never reads the level: a level removed meanwhile is not
/// touched.
class CKeptLevel {
public:
    CKeptLevel() = default;
    CKeptLevel(const CKeptLevel&) = delete;
    CKeptLevel& operator=(const CKeptLevel&) = delete;
    ~CKeptLevel() { *this = nullptr; }
    CKeptLevel& operator=(Level* level);
    Level* get() const { return m_Level; }
    operator Level*() const { return m_Level; }
    Level* operator->() const { return m_Level; }
    /// Where the pointer is kept, for a watcher that reads it later.
    Level* const* Address() const { return &m_Level; }
    /// True while a CKeptLevel points at the level of that serial.
    static bool IsKept(const Level& level);

private:
    Level* m_Level = nullptr;
    std::uint64_t m_Serial = 0;
};

}  // namespace tarn::le
