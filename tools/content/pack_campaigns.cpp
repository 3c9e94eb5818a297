// Packs the campaign sources of the content folder into the game's campaign archive through the game's
// own campaign writer: content/source/campaigns/campaign.xml (the header, with one "level" element per
// level naming its source file) and the level files become properties/campaigns/000001.qbx, and the
// counters of new campaigns go into properties/campaigns/misc.xml. Each level gets a thumbnail painted
// from its objects, encoded in memory by the writer. A source that does not parse, a brick whose
// template the content lacks, or bricks that overlap or leave the field write nothing, and the line
// names the level's file and the brick. Usage: pack_campaigns <content folder>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "brick_layout.h"
#include "game/level_data/brick_template_sets.h"
#include "level_thumbnail.h"

namespace {

namespace fs = std::filesystem;
using brio::core::CSettings;
using brio::core::CSettingsGroup;

/// The root element of name in the file; null (reported) when the file does not parse or lacks it.
/// The settings reader takes what it can of a broken file: a source must parse whole.
const CSettingsGroup* ReadSource(CSettings& document, const fs::path& file, const wchar_t* name) {
    TiXmlDocument strict;
    const bool parses = strict.LoadFile(file.string().c_str());
    if (!parses) std::fprintf(stderr, "pack_campaigns: %s: %s\n", file.string().c_str(), strict.ErrorDesc());
    const CSettingsGroup* root = parses && document.LoadXml(file.wstring()) ? document.GetChildRef(name) : nullptr;
    if (!root) std::fprintf(stderr, "pack_campaigns: %s is no readable <%ls> file\n", file.string().c_str(), name);
    return root;
}

/// Every brick of the lists names a template and decorations the content has; reports the first that
/// does not (the writer would leave them out without a word).
bool TemplatesResolve(const tarn::le::ObjectLists& objects, const fs::path& file) {
    for (const tarn::le::Brick& brick : objects.Bricks) {
        const char* missing = !brick.Template ? "template" : nullptr;
        for (const tarn::EffectDataPtr& effect : brick.Effects)
            if (!effect || effect->GetType().empty()) missing = "decoration";  // an unknown id reads as a bare one
        if (!missing) continue;
        std::fprintf(stderr, "pack_campaigns: %s: brick \"%ls\" names an unknown %s\n", file.string().c_str(),
                     brick.Id.c_str(), missing);
        return false;
    }
    return true;
}

bool ReadLevel(const CSettingsGroup& entry, const fs::path& sources, tarn::content::LevelThumbnail& thumbnail,
               tarn::le::CCampaign& campaign) {
    tarn::le::Level level;
    entry.ReadValue(L"id", level.Id);
    entry.ReadValue(L"name", level.Name);
    entry.ReadValue(L"background", level.Background);
    CSettings document;
    const fs::path file = sources / entry.GetValue(L"source");
    const CSettingsGroup* root = ReadSource(document, file, L"level");
    if (!root) return false;
    level.Data.Load(*root);
    std::vector<tarn::content::BrickOutline> outlines;
    for (const tarn::le::Layer& layer : level.Data.Layers) {
        if (!TemplatesResolve(layer.Objects, file)) return false;
        const auto own = tarn::content::OutlinesOf(layer.Objects);
        outlines.insert(outlines.end(), own.begin(), own.end());
        for (const tarn::le::ObjectGroup& group : layer.Groups)
            if (!TemplatesResolve(group.Objects, file)) return false;
    }
    if (const auto fault = tarn::content::FindLayoutFault(outlines)) {
        std::fprintf(stderr, "pack_campaigns: %s: brick \"%ls\" %s\n", file.string().c_str(), fault->Id.c_str(),
                     fault->Text.c_str());
        return false;
    }
    const std::vector<std::uint32_t> pixels = thumbnail.Paint(level.Data, level.Background);
    level.SetThumbnail(pixels.data(), tarn::le::ThumbnailSize, tarn::le::ThumbnailSize);
    campaign.AddLevel(level);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pack_campaigns <content folder>\n");
        return 2;
    }
    const fs::path content = fs::absolute(argv[1]);
    const fs::path sources = content / "source" / "campaigns";
    brio::core::CApplication application;
    // The special-object entries give the records their parameter kinds, the effect entries the
    // bricks' predefined decorations (read before the templates that name them); pictures and
    // backgrounds colour the thumbnails.
    for (const char* file : {"special_objects.xml", "effects.xml", "brick_possible_effects.xml", "resources.xml",
                             "backgrounds.xml"})
        if (!application.GetSettings().LoadXml((content / "properties" / file).wstring())) {
            std::fprintf(stderr, "pack_campaigns: cannot read properties/%s\n", file);
            return 1;
        }
    if (!tarn::CBrickTemplateSets::Instance().LoadFile((content / "properties" / "settings.xml").wstring(),
                                                      L"TarnSettings", false)) {
        std::fprintf(stderr, "pack_campaigns: no brick templates in %s\n", content.string().c_str());
        return 1;
    }

    CSettings header;
    const CSettingsGroup* root = ReadSource(header, sources / "campaign.xml", L"campaign");
    if (!root) return 1;
    tarn::le::CCampaign campaign;
    campaign.ReadHeader(*root);
    tarn::content::LevelThumbnail thumbnail(content, application.GetSettings());
    for (const CSettingsGroup::Ptr& entry : root->GetChildren())
        if (entry->GetId() == L"level" && !ReadLevel(*entry, sources, thumbnail, campaign)) return 1;

    const fs::path folder = content / "properties" / "campaigns";
    std::error_code error;
    fs::create_directories(folder, error);
    campaign.SetFilePath((folder / "000001.qbx").wstring());
    fs::remove(folder / "000001.qbx", error);  // written whole, nothing kept from an older archive
    if (!campaign.Save(true)) {
        std::fprintf(stderr, "pack_campaigns: cannot write %s\n", (folder / "000001.qbx").string().c_str());
        return 1;
    }
    // misc.xml lies in the campaigns folder of the current folder: the next campaign and archive are 2.
    fs::current_path(content);
    tarn::le::CCampaigns campaigns;
    campaigns.NextCampaignNumber();
    campaigns.SetUIdFileName(2);
    campaigns.WriteInfo();
    std::printf("pack_campaigns: %d levels\n", campaign.EnumLevels());
    return 0;
}
