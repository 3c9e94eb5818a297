#include "game/level_data/level.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_value.h"
#include "engine/graphics/image_codec.h"
#include "engine/misc/simple_archive.h"
#include "engine/misc/xml_writer.h"
#include "game/common/game_utils.h"
#include "game/level_data/campaign.h"
#include "game/level_data/level_bounds.h"
#include "game/level_data/record_fields.h"

namespace tarn::le {

namespace {

const wchar_t* const UidKeys[UidKinds] = {L"uid0", L"uid1", L"uid2", L"uid3", L"uid4", L"uid5", L"uid6"};
const char* const UidNames[UidKinds] = {"uid0", "uid1", "uid2", "uid3", "uid4", "uid5", "uid6"};

template <typename Record>
void LoadEach(const brio::core::CSettingsGroup& element, const wchar_t* name, std::vector<Record>& list) {
    for (const auto& child : element.GetChildren()) {
        if (child->GetId() != name) continue;
        list.emplace_back();
        list.back().Load(*child);
    }
}

}  // namespace

// --- layers ---

void Layer::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"id", Id);
    ReadUnsigned(element, L"layer", Layer);
    ReadIntAlways(element, L"anim", Anim);
    Objects.Load(element);
    for (const auto& child : element.GetChildren()) {
        if (child->GetId() == L"object_group") {
            Groups.emplace_back();
            Groups.back().Load(*child);
        } else if (child->GetId() == L"keypoint") {
            KeyPoint point;
            child->ReadValue(L"frame", point.Frame);
            child->ReadValue(L"time", point.Time);
            child->ReadValue(L"mt", point.Mt);
            KeyPoints.push_back(point);
        }
    }
}

void Layer::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "layer");
    element.Attr("id", Id);
    element.Attr("layer", static_cast<int>(Layer));
    element.Attr("anim", Anim);
    for (const KeyPoint& point : KeyPoints) {
        brio::misc::CXmlElement child(element, "keypoint");
        child.Attr("frame", point.Frame);
        child.Attr("time", point.Time);
        child.Attr("mt", brio::core::BoolToString(point.Mt));
    }
    for (const ObjectGroup& group : Groups) group.Write(element);
    Objects.Write(element);
}

// --- contents ---

void LevelData::Load(const brio::core::CSettingsGroup& root) {
    root.ReadValue(L"only_board_shadow", OnlyBoardShadow);
    root.ReadValue(L"change_effect", ChangeEffect);
    root.ReadValue(L"change_effect_random", ChangeEffectRandom);
    root.ReadValue(L"mwb", MinBricksForWarp);
    for (int i = 0; i < UidKinds; ++i) ReadUnsigned(root, UidKeys[i], Uids[i]);
    root.ReadNarrowValue(L"script", Script);

    DirLight.Load(root.GetChild(L"dir_light"));
    LoadBonuses(root, L"brick_bonus", BrickBonuses);
    LoadBonuses(root, L"random_bonus", RandomBonuses);
    LoadEach(root, L"layer", Layers);
    for (const auto& child : root.GetChildren()) {
        if (child->GetId() != L"path") continue;
        Paths.emplace_back();
        Paths.back().Load(*child);
        if (Paths.back().GetPointCount() == 0) Paths.pop_back();
    }
    LoadEach(root, L"selection", Selections);
}

void LevelData::Write(brio::misc::CXmlWriter& writer) const {
    brio::misc::CXmlElement root(writer, "level");
    root.Attr("only_board_shadow", brio::core::BoolToString(OnlyBoardShadow));
    root.Attr("change_effect", ChangeEffect);
    root.Attr("change_effect_random", brio::core::BoolToString(ChangeEffectRandom));
    root.Attr("mwb", MinBricksForWarp);
    for (int i = 0; i < UidKinds; ++i) root.Attr(UidNames[i], Uids[i]);
    root.Attr("script", brio::misc::ConvertToUtf8(Script, brio::misc::CodePageAnsi));

    DirLight.Write(root);
    WriteBonuses(root, "brick_bonus", BrickBonuses);
    WriteBonuses(root, "random_bonus", RandomBonuses);
    for (const Layer& layer : Layers) layer.Write(root);
    for (const CPath& path : Paths) path.Write(root);
    for (const Selection& selection : Selections) selection.Write(root);
}

// --- the level ---

namespace {

/// The start tags of the text: each '<' before a name character.
std::size_t CountElements(const char* text, std::size_t size) {
    std::size_t count = 0;
    for (const char* p = text;
         (p = static_cast<const char*>(std::memchr(p, '<', size - (p - text)))) != nullptr;) {
        ++p;
        if (p < text + size && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')) ++count;
    }
    return count;
}

/// One line for each id of an effect element below the group that names no effect the game has.
void LogUnknownEffects(const brio::core::CSettingsGroup& group, const Level& level,
                       std::set<std::wstring>& logged) {
    for (const auto& child : group.GetChildren()) {
        const bool effect = child->GetId() == L"effect" || child->GetId() == L"predefined_effect";
        if (effect && CreateEffectData(*child)->GetType().empty() &&
            logged.insert(child->GetValue(L"id")).second) {
            GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\": unknown effect id \"%s\"",
                                         brio::misc::WideToUtf8(level.Name).c_str(),
                                         brio::misc::WideToUtf8(child->GetValue(L"id")).c_str());
        }
        if (!effect) LogUnknownEffects(*child, level, logged);
    }
}

}  // namespace

LevelData& Level::GetData() {
    if (!Loaded && Campaign) {
        Loaded = true;
        Load();
    }
    return Data;
}

std::uint64_t LevelSerial::Next() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::int32_t Level::NextUid(int kind) {
    LevelData& data = GetData();
    if (kind < 0 || kind >= UidKinds) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\": no name counter of kind %i",
                                     brio::misc::WideToUtf8(Name).c_str(), kind);
        return 0;
    }
    return data.Uids[kind]++;
}

void Level::ReadHeader(const brio::core::CSettingsGroup& element, bool readNow) {
    Loaded = false;
    element.ReadValue(L"id", Id);
    element.ReadValue(L"name", Name);
    if (Name.size() > MaxNameLength) Name.resize(MaxNameLength);
    element.ReadValue(L"background", Background);
    element.ReadValue(L"file", File);
    if (readNow) GetData();
}

void Level::WriteHeader(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "level");
    element.Attr("id", Id);
    element.Attr("name", Name);
    element.Attr("background", Background);
    element.Attr("file", File);
}

namespace {
/// The serials the CKeptLevel objects point at (main thread), one entry per pointer.
std::multiset<std::uint64_t>& KeptSerials() {
    static auto* kept = new std::multiset<std::uint64_t>;  // never destroyed: levels outlive statics
    return *kept;
}
}  // namespace

CKeptLevel& CKeptLevel::operator=(Level* level) {
    std::multiset<std::uint64_t>& kept = KeptSerials();
    if (m_Level) kept.erase(kept.find(m_Serial));
    m_Level = level;
    m_Serial = level ? level->Serial.Get() : 0;
    if (m_Level) kept.insert(m_Serial);
    return *this;
}

bool CKeptLevel::IsKept(const Level& level) {
    return KeptSerials().count(level.Serial.Get()) > 0;
}

void Level::ClearCache() {
    // Contents no archive entry holds yet (a level never written) cannot be read back.
    if (CKeptLevel::IsKept(*this) || File.empty()) return;
    Loaded = false;
    LoadFailed = false;
    Thumbnail.reset();
    Data.Script.clear();
    Data.BrickBonuses.clear();
    Data.RandomBonuses.clear();
    Data.ChangeEffect.clear();
    Data.Layers.clear();
    Data.Paths.clear();
    Data.Selections.clear();
}

void Level::Load() {
    LoadFailed = true;
    unsigned char* text = nullptr;
    std::uint32_t size = 0;
    if (!Campaign || !Campaign->ReadEntry(File, text, size)) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level file \"%s\" is missing from campaign file!",
                                     brio::misc::WideToUtf8(File).c_str());
        return;
    }
    const std::size_t elements = CountElements(reinterpret_cast<const char*>(text), size);
    if (elements > MaxLevelElements) {
        std::free(text);
        GetLuaLogChannel().LogFormat(
            brio::core::Error, "Level file \"%s\" of campaign file \"%s\" holds %zu elements, more than %zu",
            brio::misc::WideToUtf8(File).c_str(), brio::misc::WideToUtf8(Campaign->GetFilePath()).c_str(),
            elements, MaxLevelElements);
        return;
    }
    brio::core::CSettings tree;
    const bool parsed = tree.ParseXml(reinterpret_cast<const char*>(text), size);
    std::free(text);
    if (!parsed) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level file \"%s\" of campaign file \"%s\" is not XML",
                                     brio::misc::WideToUtf8(File).c_str(),
                                     brio::misc::WideToUtf8(Campaign->GetFilePath()).c_str());
        return;
    }
    const brio::core::CSettingsGroup& root = tree.GetFirstChild();
    if (root.GetId() != L"level") {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level file \"%s\" of campaign file \"%s\" is no level",
                                     brio::misc::WideToUtf8(File).c_str(),
                                     brio::misc::WideToUtf8(Campaign->GetFilePath()).c_str());
        return;
    }
    Data.Load(root);
    std::set<std::wstring> logged;
    LogUnknownEffects(root, *this, logged);
    LoadFailed = false;
}

void Level::Write(brio::misc::CSimpleArchiveWriter& archive) const {
    // An entry that could not be read stays as the archive holds it (the campaign's save copies it).
    if (!Loaded || LoadFailed) return;
    if (File.empty()) GetLuaLogChannel().LogString(brio::core::Error, L"Wrong level file!");
    brio::misc::CXmlWriter writer(true);
    Data.Write(writer);
    char* text = nullptr;
    std::size_t size = 0;
    if (!writer.GetBuffer(text, size)) return;
    archive.AddEntry(File.c_str(), text, static_cast<std::uint32_t>(size), true);
}

// --- thumbnails ---

void Level::SetThumbnail(const std::uint32_t* pixels, int width, int height) {
    auto picture = std::make_shared<std::vector<std::uint32_t>>(ThumbnailSize * ThumbnailSize, 0u);
    if (pixels && width > 0 && height > 0)
        brio::graphics::DownscaleImage(pixels, width, height, picture->data(), ThumbnailSize, ThumbnailSize);
    Thumbnail = std::move(picture);
}

void Level::WriteThumbnail(brio::misc::CSimpleArchiveWriter& archive) {
    if (!Thumbnail) return;
    std::vector<unsigned char> jpeg;
    if (!brio::graphics::SaveJpegToMemory(Thumbnail->data(), ThumbnailSize, ThumbnailSize, ThumbnailQuality, jpeg))
        return;
    void* data = std::malloc(jpeg.empty() ? 1 : jpeg.size());
    if (!data) return;
    std::memcpy(data, jpeg.data(), jpeg.size());
    archive.AddEntry(ThumbnailEntryName().c_str(), data, static_cast<std::uint32_t>(jpeg.size()), true);
    Thumbnail.reset();
}

brio::graphics::CAnimatedTexture Level::LoadThumbnail() const {
    brio::graphics::CAnimatedTexture texture;
    unsigned char* data = nullptr;
    std::uint32_t size = 0;
    if (!Campaign || !Campaign->ReadEntry(ThumbnailEntryName(), data, size)) return texture;
    brio::graphics::ImageBuffer picture;
    const bool decoded = brio::graphics::LoadJpegFromMemory(data, size, picture);
    std::free(data);
    brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    if (!decoded || !resources) return texture;
    brio::graphics::CSurface* surface =
        resources->CreateSurface(picture.width, picture.height, brio::graphics::CSurface::PF_A8R8G8B8, false);
    if (!surface) return texture;
    surface->CreateBuffer();
    if (std::uint32_t* pixels = surface->GetPixels())
        std::memcpy(pixels, picture.pixels.get(), sizeof(std::uint32_t) * picture.width * picture.height);
    surface->CommitBits();
    texture.SetFrames({brio::graphics::CTexture(surface)});
    texture.SetFrameMap({0});
    texture.SetSize(picture.width, picture.height);
    texture.UpdateTotalTime();
    return texture;
}

}  // namespace tarn::le
