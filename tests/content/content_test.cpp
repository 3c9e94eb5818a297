// The game's own content: every property file loads into one settings tree, every id the data
// names (pictures, fonts, sounds, effects, particles, templates, windows, strings) names something,
// and "scripts/main.lua" defines every function the game calls by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding/tarn/game_bindings.h"
#include "engine/base/text_conversion.h"
#include "engine/core/settings.h"
#include "engine/graphics/image_codec.h"
#include "engine/gui/widget_factory.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/effects/effects_factory.h"
#include "game/fx/particle_widget.h"
#include "game/gui/fixed_slider_widget.h"
#include "game/gui/level_widget.h"
#include "game/level_data/brick_template.h"
#include "game/level_data/effect_data.h"
#include "game/physics/physics_body.h"
#include "game/world/background_widget.h"
#include "game/world/board.h"
#include "support/temp_dir.h"
#include "tools/content/letters.h"

namespace tarn::test {
namespace {

using brio::core::CSettingsGroup;
namespace fs = std::filesystem;

const fs::path kContent = TARN_CONTENT_DIR;

/// The property files in the game's load order.
constexpr const wchar_t* kPropertyFiles[] = {
    L"properties/resources.xml",      L"properties/fonts.xml",     L"properties/guitemplates.xml",
    L"properties/gui.xml",            L"properties/constants.xml", L"properties/effects.xml",
    L"properties/particle.xml",       L"properties/bonuses.xml",   L"properties/special_objects.xml",
    L"properties/brick_possible_effects.xml", L"properties/random_bonus_possible_effects.xml",
    L"properties/Templates.xml", L"properties/backgrounds.xml",
    L"properties/settings.xml",       L"properties/version.xml",
};

/// The bonus names of the game window's cheat keys: every one is a bonus kind.
constexpr const char* kCheatBonuses[] = {
    "random_bonus", "fast_ball", "slow_ball", "shrink_ball", "grow_ball", "shrink_board", "expand_board",
    "balloons", "three_ball_split", "eight_ball_split", "super_three_ball_split", "gravitation_ball",
    "anti_gravitation_ball", "barrier", "crazy_ball", "rail_ball", "fire_ball", "vacuum_ball", "detonate_ball",
    "gold_ball", "bonus_brick_ball", "bonus_magnet", "indestructible_explosion", "air_ball", "aim_ball",
    "horizontal_lighting", "vertical_lighting", "balls_magnet", "ball_catcher", "chain_lighting_gun",
    "angry_ball", "extra_points", "extra_life", "life_loss", "rockets", "warp_level", "laser_gun", "mine",
    "laser_shock", "cannon", "plasma_ball", "nuke", "flame_thrower", "droid", "force_field",
};

/// The script functions the game calls by name.
constexpr const char* kScriptFunctions[] = {
    "update_game.check_update_try", "update_game.try", "game.update", "game_window.start_game_menu_script",
    "game_window.start_dificulty_menu_script", "game_window.level_rating", "game_window.need_send_statistics",
    "game_window.save_statistics", "game_window.win_game_script", "game_window.lose_game_script",
    "bonus.apply_bonus_effect", "bonus.apply_weapon_effect", "bonus.extra_life", "bonus.warp_level",
    "help_window.fill_bonus_info_window", "CreateScript", "ManageThreads", "Wait",
};

/// Widget ids the game window's code looks up in "tarn_game_window".
constexpr const char* kHudIds[] = {
    "score_value", "gems_value", "lives_value", "level_value", "campaign_value", "difficulty_value",
    "level_time_value", "ball_image", "gem_image", "add_live_effect_pre_draw", "add_live_effect_post_draw",
    "add_gem_effect_pre_draw", "add_gem_effect_post_draw", "gem_particle_effect_pre_draw",
    "gem_particle_effect_post_draw", "gem_to_live_particle_widget", "final_effect_background",
    "tarn_level_widget", "start_level_label_num", "finish_level_label", "finish_campaign_label", "lives_label",
    "information_value",
};

/// Windows the code opens by id.
constexpr const char* kNativeWindows[] = {"loading", "tarn_game_window", "tarn_gem_to_live_info_window",
                                          "tarn_gem_info_window"};

/// Effect entries the code loads by id.
constexpr const char* kNativeEffects[] = {
    "float_text_effect",   "BallSplitEffect",    "lighting_start_effect", "lighting_end_effect",
    "lighting_path_effect", "gravitation_ball_effect", "anti_gravitation_ball_effect", "nuke_effect",
};

std::string Narrow(const std::wstring& text) { return brio::misc::WideToUtf8(text); }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// Calls f on the group and every group below it.
void Walk(const CSettingsGroup& group, const std::function<void(const CSettingsGroup&)>& f) {
    f(group);
    for (const CSettingsGroup::Ptr& child : group.GetChildren()) Walk(*child, f);
}

/// Calls f (element, key, value) on every attribute below the group.
void WalkValues(const CSettingsGroup& group,
                const std::function<void(const CSettingsGroup&, const std::string&, const std::string&)>& f) {
    Walk(group, [&f](const CSettingsGroup& element) {
        for (unsigned int i = 0; i < element.EnumAttributes(); ++i) {
            const std::wstring& key = element.GetAttribute(i);
            f(element, Narrow(key), Narrow(element.GetValue(key)));
        }
    });
}

/// Ids of the children of that element name anywhere below the group.
std::set<std::string> Ids(const CSettingsGroup& group, const std::wstring& element, const wchar_t* key = L"id") {
    std::set<std::string> ids;
    Walk(group, [&](const CSettingsGroup& g) {
        if (g.GetId() == element) ids.insert(Narrow(g.GetValue(key)));
    });
    return ids;
}

int Luminance(std::uint32_t pixel) {
    return static_cast<int>((((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10);
}

/// Where a key's value must be found, by the key's name.
enum class Kind { None, Texture, Font, Sound, Effect };

Kind KindOf(const CSettingsGroup& element, const std::string& key) {
    if (key.find("_offset") != std::string::npos || key == "stretch_mode" || key.find("size_in_imagebox") == 0)
        return Kind::None;
    if (key == "font" || EndsWith(key, "_font")) return Kind::Font;
    if (element.GetId() == L"sounds" || element.GetId() == L"text_appear" || key == "sound" ||
        EndsWith(key, "_sound") || EndsWith(key, "sound_name") || key == "sound_on_over" || key == "sound_on_select")
        return Kind::Sound;
    if (key == "image" || key == "icon" || key == "texture" || key == "tex_id" || key == "res_id" ||
        key.find("_image") != std::string::npos || key.find("image_") == 0 || key.find("texture") != std::string::npos)
        return Kind::Texture;
    if (key == "trail_effect" || key == "spark_effect" || key == "explosion_effect" || key == "brick_explosion_effect" ||
        key == "destruction_effect" || key == "gem_effect" || key == "particle_effect" || key == "flame_effect" ||
        key == "particle" || key == "particle_id" || EndsWith(key, "particle_system") || key == "effect_system" || key == "flame_system" ||
        key == "apply_effect")
        return Kind::Effect;
    return Kind::None;
}

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Previous = fs::current_path();
        fs::current_path(kContent);
        s_Settings = new brio::core::CSettings;
        for (const wchar_t* file : kPropertyFiles)
            if (!s_Settings->LoadXml(file)) s_Failed.push_back(Narrow(file));
        s_Strings.LoadXml(L"properties/strings.xml");
        s_Branch.LoadXml(L"branch/branch.xml");
    }
    static void TearDownTestSuite() {
        delete s_Settings;
        s_Settings = nullptr;
        fs::current_path(s_Previous);
    }

    static const CSettingsGroup& Root() { return *s_Settings; }
    /// The pixels of the picture of that resource id.
    static brio::graphics::ImageBuffer Picture(const std::wstring& id) {
        brio::graphics::ImageBuffer image;
        const CSettingsGroup* entry = Group(L"Resources").GetChildByAttributeRef(L"image", L"id", id, true);
        EXPECT_NE(entry, nullptr) << Narrow(id);
        if (!entry) return image;
        std::string file = Narrow(entry->GetValue(L"file"));
        std::replace(file.begin(), file.end(), '\\', '/');
        EXPECT_TRUE(brio::graphics::LoadPng(brio::misc::Utf8ToWide(file), image)) << file;
        return image;
    }
    static const CSettingsGroup& Group(const wchar_t* name) { return Root().GetChild(name); }

    static inline brio::core::CSettings* s_Settings = nullptr;
    static inline brio::core::CSettings s_Strings;
    static inline brio::core::CSettings s_Branch;
    static inline std::vector<std::string> s_Failed;
    static inline fs::path s_Previous;
};

TEST_F(ContentTest, EveryPropertyFileLoads) {
    EXPECT_TRUE(s_Failed.empty()) << "not loaded: " << ::testing::PrintToString(s_Failed);
    for (const wchar_t* group : {L"Resources", L"Fonts", L"GUITemplates", L"GUI", L"Constants", L"Effects", L"Particles",
                                 L"Bonuses", L"SpecialObjects", L"AllPossibleEffect", L"Templates", L"Backgrounds",
                                 L"TarnSettings", L"version"})
        EXPECT_NE(Root().GetChildRef(group), nullptr) << Narrow(group);
}

TEST_F(ContentTest, EveryResourceFileExists) {
    std::vector<std::string> missing;
    auto check = [&missing](const std::wstring& relative) {
        std::string path = Narrow(relative);
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!fs::exists(kContent / path)) missing.push_back(path);
    };
    for (const CSettingsGroup* group : {&Group(L"Resources"), &Group(L"Fonts"), &s_Branch.GetChild(L"branch")}) {
        Walk(*group, [&](const CSettingsGroup& element) {
            if (element.GetId() == L"image" || element.GetId() == L"sound" || element.GetId() == L"font")
                check(element.GetValue(L"file"));
        });
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(ContentTest, EveryNamedPictureFontSoundAndEffectExists) {
    std::set<std::string> textures = Ids(Group(L"Resources"), L"image");
    for (const std::string& id : Ids(Group(L"Fonts"), L"image")) textures.insert(id);
    const std::set<std::string> fonts = Ids(Group(L"Fonts"), L"font");
    const std::set<std::string> sounds = Ids(Group(L"Resources"), L"sound");
    std::set<std::string> effects = Ids(Group(L"Effects"), L"effect");
    for (const std::string& id : Ids(Group(L"Effects"), L"composite_particle")) effects.insert(id);
    const std::set<std::string> particles = Ids(Group(L"Particles"), L"particle");

    std::vector<std::string> unknown;
    auto check = [&](const CSettingsGroup& element, const std::string& key, const std::string& value) {
        if (value.empty()) return;
        const std::set<std::string>* names = nullptr;
        switch (KindOf(element, key)) {
            case Kind::Texture: names = &textures; break;
            case Kind::Font: names = &fonts; break;
            case Kind::Sound: names = &sounds; break;
            case Kind::Effect: names = &effects; break;
            case Kind::None: return;
        }
        if (!names->count(value)) unknown.push_back(Narrow(element.GetId()) + " " + key + "=\"" + value + "\"");
    };
    for (const wchar_t* group : {L"Effects", L"Bonuses", L"Templates", L"GUI", L"GUITemplates", L"Constants",
                                 L"TarnSettings", L"SpecialObjects", L"Particles", L"AllPossibleEffect", L"Backgrounds"}) {
        WalkValues(Group(group), [&](const CSettingsGroup& element, const std::string& key, const std::string& value) {
            // Particle children of composite systems and particle widgets name emitters of particle.xml.
            if (element.GetId() == L"particle" && key == "id" && element.GetParent() &&
                element.GetParent()->GetId() != L"Particles") {
                if (!particles.count(value)) unknown.push_back("particle id=\"" + value + "\"");
                return;
            }
            check(element, key, value);
        });
    }
    // Entries whose particles the code loads by id, and the per-ball form ("_impl") of every level-wide
    // modifier and ball transformer.
    for (const char* id : kNativeEffects)
        if (!effects.count(id)) unknown.push_back(std::string("effect ") + id);
    for (const auto& [group, name] :
         {std::pair{L"Effects", "ball_effect_name"}, {L"SpecialObjects", "ball_effect"}})
        WalkValues(Group(group),
                   [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
                       if (key == name && !effects.count(value + "_impl")) unknown.push_back(value + "_impl");
                   });
    // An entry shown as a particle system draws its `particle` children: one without any shows nothing.
    std::set<std::string> systems;
    for (const CSettingsGroup::Ptr& entry : Group(L"Effects").GetChildren())
        if (entry->GetValue(L"type") == L"particle_effect") systems.insert(Narrow(entry->GetValue(L"id")));
    WalkValues(Root(), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        if (key == "particle_effect" || key == "particle_id") systems.insert(value);
    });
    for (const CSettingsGroup::Ptr& entry : Group(L"Effects").GetChildren())
        if (systems.count(Narrow(entry->GetValue(L"id"))) && entry->GetChildren().empty())
            unknown.push_back("no particle in effect " + Narrow(entry->GetValue(L"id")));
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

/// The width of a PNG file from its header; 0 when it cannot be read.
int PngWidth(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
}

// A particle's size multiplies its picture's width: a size meant in pixels draws a blob across the field.
TEST_F(ContentTest, ParticlesDrawAtAFewPixelsAndHudBurstsEnd) {
    std::map<std::string, int> widths;
    Walk(Group(L"Resources"), [&](const CSettingsGroup& image) {
        if (image.GetId() != L"image") return;
        std::string path = Narrow(image.GetValue(L"file"));
        std::replace(path.begin(), path.end(), '\\', '/');
        widths[Narrow(image.GetValue(L"id"))] = PngWidth(kContent / path);
    });
    std::map<std::string, float> endless;  // particle id -> system life time
    for (const CSettingsGroup::Ptr& particle : Group(L"Particles").GetChildren()) {
        const std::string id = Narrow(particle->GetValue(L"id"));
        std::istringstream size(Narrow(particle->GetValue(L"size")));
        float start = 0, mid = 0, end = 0, var = 0, base = 0;
        size >> start >> mid >> end >> var >> base;
        const float largest = (std::max({start, mid, end}) + base) * widths[Narrow(particle->GetValue(L"tex_id"))];
        EXPECT_GT(largest, 0) << id;
        EXPECT_LE(largest, 64) << id << " draws " << largest << " pixels wide";
        endless[id] = std::stof("0" + Narrow(particle->GetValue(L"system_life_time")));
    }
    // The game only triggers the HUD's particle widgets; the flight of gems to a life stops its own.
    Walk(Group(L"GUI").GetChildByAttribute(L"window", L"id", L"tarn_game_window", true), [&](const CSettingsGroup& w) {
        if (w.GetId() != L"particle_widget" || w.GetValue(L"id") == L"gem_to_live_particle_widget") return;
        for (const CSettingsGroup::Ptr& particle : w.GetChildren())
            EXPECT_GT(endless[Narrow(particle->GetValue(L"id"))], 0)
                << Narrow(w.GetValue(L"id")) << " would emit for ever";
    });
}

/// The white ink of a capsule's picture at the centre of each cell of its symbol grid.
using SymbolGrid = std::array<std::array<bool, content::kSymbolColumns>, content::kSymbolRows>;
bool IsInk(std::uint32_t pixel) {
    return (pixel >> 24) > 200 && Luminance(pixel) > 200;
}
SymbolGrid ReadSymbol(const brio::graphics::ImageBuffer& picture) {
    SymbolGrid grid{};
    const float left = picture.width / 2.0f - content::kSymbolColumns / 2.0f * content::kCapsuleCell;
    const float top = picture.height / 2.0f - content::kSymbolRows / 2.0f * content::kCapsuleCell;
    for (int row = 0; row < content::kSymbolRows; ++row)
        for (int column = 0; column < content::kSymbolColumns; ++column) {
            const int x = static_cast<int>(left + (column + 0.5f) * content::kCapsuleCell);
            const int y = static_cast<int>(top + (row + 0.5f) * content::kCapsuleCell);
            grid[row][column] = IsInk(picture.pixels[y * picture.width + x]);
        }
    return grid;
}
/// The grid of a text of one or two letters written as the pictures write it: centred, one cell apart.
SymbolGrid WriteText(const content::Letter* first, const content::Letter* second) {
    SymbolGrid grid{};
    const int left = second ? 0 : (content::kSymbolColumns - 5) / 2;
    for (int row = 0; row < content::kSymbolRows; ++row)
        for (int column = 0; column < 5; ++column) {
            grid[row][left + column] = first->rows[row][column] == '#';
            if (second) grid[row][6 + column] = second->rows[row][column] == '#';
        }
    return grid;
}
int CellsApart(const SymbolGrid& a, const SymbolGrid& b) {
    int apart = 0;
    for (int row = 0; row < content::kSymbolRows; ++row)
        for (int column = 0; column < content::kSymbolColumns; ++column) apart += a[row][column] != b[row][column];
    return apart;
}

/// A falling capsule's symbol must read at a glance: no text of one or two of the pictures' letters
/// (it is a symbol, not a letter), any two capsules' white symbols differ in many pixels, and the body
/// keeps the colour of its kind: green for a good bonus, red for a bad one, blue for a neutral one.
TEST_F(ContentTest, EveryCapsuleShowsASymbolOfItsOwnInTheColourOfItsKind) {
    std::vector<SymbolGrid> texts;
    for (const content::Letter& first : content::kLetters) {
        texts.push_back(WriteText(&first, nullptr));
        for (const content::Letter& second : content::kLetters) texts.push_back(WriteText(&first, &second));
    }
    std::vector<std::pair<std::string, std::vector<bool>>> symbols;
    for (const auto& bonus : Group(L"Bonuses").GetChildren()) {
        if (bonus->GetId() != L"bonus") continue;
        const std::string id = Narrow(bonus->GetValue(L"id"));
        const brio::graphics::ImageBuffer picture = Picture(bonus->GetValue(L"image"));
        ASSERT_EQ(picture.width, content::kCapsuleWidth) << id;
        ASSERT_EQ(picture.height, content::kCapsuleHeight) << id;
        const SymbolGrid grid = ReadSymbol(picture);
        int nearest = 1 << 30;
        for (const SymbolGrid& text : texts) nearest = std::min(nearest, CellsApart(grid, text));
        EXPECT_GE(nearest, 8) << id << " shows a letter";
        std::vector<bool> symbol;
        long sum[3] = {};
        for (int p = 0; p < picture.width * picture.height; ++p) {
            const std::uint32_t pixel = picture.pixels[p];
            const bool white = IsInk(pixel);
            symbol.push_back(white);
            if ((pixel >> 24) < 250 || white || Luminance(pixel) < 40) continue;
            for (int c = 0; c < 3; ++c) sum[c] += (pixel >> (16 - 8 * c)) & 0xFF;  // red, green, blue
        }
        const std::wstring kind = bonus->GetValue(L"icon_template");
        const int expected = kind == L"good" ? 1 : kind == L"bad" ? 0 : 2;
        EXPECT_EQ(std::max_element(sum, sum + 3) - sum, expected)
            << id << " is " << Narrow(kind);
        symbols.emplace_back(id, std::move(symbol));
    }
    int closest = 1 << 30;
    std::string pair;
    for (std::size_t a = 0; a < symbols.size(); ++a)
        for (std::size_t b = a + 1; b < symbols.size(); ++b) {
            int differ = 0;
            for (std::size_t p = 0; p < symbols[a].second.size() && p < symbols[b].second.size(); ++p)
                differ += symbols[a].second[p] != symbols[b].second[p];
            if (differ < closest) closest = differ, pair = symbols[a].first + " and " + symbols[b].first;
        }
    EXPECT_GE(closest, 40) << pair;
}

TEST_F(ContentTest, TheBoardStandsWholeOnTheScreen) {
    const CSettingsGroup* field = nullptr;
    Walk(Group(L"GUI"), [&field](const CSettingsGroup& element) {
        if (element.GetValue(L"id") == L"tarn_level_widget") field = &element;
    });
    ASSERT_NE(field, nullptr);
    const float y = Group(L"Constants").GetChild(L"board").GetChild(L"pos").GetFloatValue(L"y");
    // The board's pictures stand half their height below its position, whatever its sink.
    const float bottom = field->GetFloatValue(L"y") + y + (CBoard::TopHeight + CBoard::BottomHeight) / 2;
    EXPECT_LE(bottom, std::min(768.0f, field->GetFloatValue(L"y") + field->GetFloatValue(L"height")));
}

TEST_F(ContentTest, EveryLevelOfTheCampaignHasAPictureBehindIt) {
    brio::core::CSettings campaign;
    ASSERT_TRUE(campaign.LoadXml(L"source/campaigns/campaign.xml"));
    int levels = 0;
    for (const CSettingsGroup::Ptr& level : campaign.GetChild(L"campaign").GetChildren()) {
        ++levels;
        const std::wstring& name = level->GetValue(L"background");
        const CSettingsGroup* background =
            Group(L"Backgrounds").GetChildByAttributeRef(L"background", L"name", name);
        ASSERT_NE(background, nullptr) << Narrow(name);
        // A picture at the bottom layer fills the screen from the first moment.
        bool filled = false;
        Walk(*background, [&filled](const CSettingsGroup& state) {
            filled = filled || (state.GetId() == L"state" && state.GetValue(L"time") == L"0" &&
                                state.GetValue(L"x") == L"0" && state.GetValue(L"y") == L"0" &&
                                state.GetValue(L"width") == L"1024" && state.GetValue(L"height") == L"768" &&
                                state.GetValue(L"alpha") == L"255");
        });
        EXPECT_TRUE(filled) << "level " << Narrow(level->GetValue(L"id")) << ": " << Narrow(name);
    }
    EXPECT_EQ(levels, 10);
}

/// Each brick of every level stands out from the picture behind it as the level starts: its picture
/// at the strength it is placed with, at the faintest its phasing takes it to, against the mean of the
/// background where it stands differs in luminance by a margin a player sees on a dark screen.
TEST_F(ContentTest, EveryBrickOfTheCampaignStandsOutFromThePictureBehindIt) {
    brio::core::CSettings campaign;
    ASSERT_TRUE(campaign.LoadXml(L"source/campaigns/campaign.xml"));
    std::map<std::wstring, brio::graphics::ImageBuffer> pictures;
    auto picture = [&pictures](const std::wstring& id) -> const brio::graphics::ImageBuffer& {
        auto found = pictures.find(id);
        if (found == pictures.end()) found = pictures.emplace(id, Picture(id)).first;
        return found->second;
    };
    auto luminance = [](float r, float g, float b) { return (r * 3 + g * 6 + b) / 10; };
    for (const CSettingsGroup::Ptr& entry : campaign.GetChild(L"campaign").GetChildren()) {
        const std::string level = Narrow(entry->GetValue(L"source"));
        brio::core::CSettings source;
        ASSERT_TRUE(source.LoadXml(L"source/campaigns/" + entry->GetValue(L"source"))) << level;
        const CSettingsGroup* background =
            Group(L"Backgrounds").GetChildByAttributeRef(L"background", L"name", entry->GetValue(L"background"));
        ASSERT_NE(background, nullptr) << level;
        const CSettingsGroup* bottom = nullptr;  // the first picture, which fills the screen
        for (const auto& image : background->GetChild(L"objects").GetChildren())
            if (!bottom && image->GetId() == L"image") bottom = image.get();
        ASSERT_NE(bottom, nullptr) << level;
        const brio::graphics::ImageBuffer& back = picture(bottom->GetValue(L"res_id"));
        ASSERT_EQ(back.width * back.height, 1024 * 768) << level;
        Walk(source, [&](const CSettingsGroup& brick) {
            if (brick.GetId() != L"brick") return;
            const std::string id = level + ": brick " + Narrow(brick.GetValue(L"id"));
            const CSettingsGroup* kind = Group(L"TarnSettings").GetChildByAttributeRef(
                L"brick_template", L"id", brick.GetValue(L"template"), true);
            ASSERT_NE(kind, nullptr) << id;
            const CSettingsGroup* shown = nullptr;
            for (const auto& image : kind->GetChildren())
                if (image->GetId() == L"image" && (!shown || image->GetValue(L"hp") == brick.GetValue(L"hp")))
                    shown = image.get();
            ASSERT_NE(shown, nullptr) << id;
            const brio::graphics::ImageBuffer& face = picture(shown->GetValue(L"image_id"));
            float sum[3] = {}, count = 0;
            for (int p = 0; p < face.width * face.height; ++p) {
                const std::uint32_t pixel = face.pixels[p];
                if ((pixel >> 24) < 200) continue;
                for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>((pixel >> (16 - 8 * c)) & 0xFF);
                ++count;
            }
            ASSERT_GT(count, 0) << id;
            float alpha = 1;
            for (const auto& effect : brick.GetChildren())
                if (effect->GetValue(L"type") == L"phasing_effect")
                    alpha = std::min(alpha, effect->GetFloatValue(L"phasing_alpha") / 255);
            float x = 0, y = 0, w = 0, h = 0;
            std::wistringstream(brick.GetValue(L"pos")) >> x >> y;
            std::wistringstream(brick.GetValue(L"size")) >> w >> h;
            float under[3] = {}, covered = 0;
            for (int py = std::max(0, static_cast<int>(y - h / 2)); py < std::min(768, static_cast<int>(y + h / 2)); ++py)
                for (int px = std::max(0, static_cast<int>(x - w / 2)); px < std::min(1024, static_cast<int>(x + w / 2)); ++px) {
                    const std::uint32_t pixel = back.pixels[py * back.width + px];
                    for (int c = 0; c < 3; ++c) under[c] += static_cast<float>((pixel >> (16 - 8 * c)) & 0xFF);
                    ++covered;
                }
            ASSERT_GT(covered, 0) << id;
            float seen[3];
            for (int c = 0; c < 3; ++c) {
                under[c] /= covered;
                seen[c] = alpha * sum[c] / count + (1 - alpha) * under[c];
            }
            EXPECT_GE(luminance(seen[0], seen[1], seen[2]) - luminance(under[0], under[1], under[2]), 48.0f)
                << id << " (" << Narrow(brick.GetValue(L"template")) << ", faintest alpha " << alpha << ")";
        });
    }
}

TEST_F(ContentTest, TemplatesAndBackgroundsNamedByTheDataExist) {
    std::map<std::string, std::set<std::string>> templates;
    for (const CSettingsGroup::Ptr& child : Group(L"GUITemplates").GetChildren())
        templates[Narrow(child->GetId())].insert(Narrow(child->GetValue(L"id")));
    const std::set<std::string> backgrounds = Ids(Group(L"Backgrounds"), L"background", L"name");
    const std::set<std::string> feedbacks = Ids(Group(L"Templates"), L"feed_back_template");
    const std::set<std::string> bricks = Ids(Group(L"TarnSettings"), L"brick_template");

    std::vector<std::string> unknown;
    WalkValues(Group(L"GUI"), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        if (EndsWith(key, "_template") && !templates[key].count(value)) unknown.push_back(key + "=" + value);
        if (key == "background" && !value.empty() && !backgrounds.count(value)) unknown.push_back("background=" + value);
    });
    WalkValues(Group(L"GUITemplates"), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        if (EndsWith(key, "_template") && !templates[key].count(value)) unknown.push_back(key + "=" + value);
    });
    for (const CSettingsGroup::Ptr& bonus : Group(L"Bonuses").GetChildren())
        if (!templates["bonus_icon_template"].count(Narrow(bonus->GetValue(L"icon_template"))))
            unknown.push_back("icon_template=" + Narrow(bonus->GetValue(L"icon_template")));
    WalkValues(Group(L"TarnSettings"), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        if (key == "feed_back" && !value.empty() && !feedbacks.count(value)) unknown.push_back("feed_back=" + value);
    });
    // A final effect is a background: the setting's own and those of its effect children.
    Walk(Group(L"Constants").GetChild(L"final_effects"), [&](const CSettingsGroup& element) {
        const wchar_t* key = element.GetId() == L"setting" ? L"final_effect_id" : L"id";
        const std::string value = Narrow(element.GetValue(key));
        if (!value.empty() && !backgrounds.count(value)) unknown.push_back("final effect " + value);
    });
    // Effects that name a bonus kind (icons, the bonus magnet's kinds).
    const std::set<std::string> kinds = Ids(Group(L"Bonuses"), L"bonus");
    WalkValues(Group(L"Effects"), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        if (key == "bonus_id" && !kinds.count(value)) unknown.push_back("bonus_id=" + value);
    });
    // A level's background setting picks its music group and its final effects.
    const std::set<std::string> music = Ids(Group(L"Constants").GetChild(L"music"), L"setting");
    const std::set<std::string> finals = Ids(Group(L"Constants").GetChild(L"final_effects"), L"setting");
    for (const CSettingsGroup::Ptr& background : Group(L"Backgrounds").GetChildren()) {
        const std::string setting = Narrow(background->GetValue(L"setting"));
        if (!music.count(setting) || !finals.count(setting)) unknown.push_back("background setting=" + setting);
    }
    // The campaigns' default board, ball and bonus brick.
    EXPECT_NE(Group(L"Templates").GetChildByAttributeRef(L"board_template", L"id", L"standard"), nullptr);
    EXPECT_NE(Group(L"Templates").GetChildByAttributeRef(L"ball_template", L"id", L"standard"), nullptr);
    EXPECT_TRUE(bricks.count("bonus_brick"));
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

// The brick-template editor offers the pictures of the groups inside "bricks" whose names hold the
// template's shape ("_rect_", "_tri_", "_circ_"): every template's pictures are among them.
TEST_F(ContentTest, TheBrickEditorOffersEveryTemplatesPicturesForItsShape) {
    const CSettingsGroup* bricks = Group(L"Resources").GetChildByAttributeRef(L"group", L"id", L"bricks", false);
    ASSERT_NE(bricks, nullptr);
    std::set<std::string> offered;
    for (const CSettingsGroup::Ptr& group : bricks->GetChildren()) {
        ASSERT_EQ(group->GetId(), L"group") << "pictures directly in \"bricks\" are not offered";
        for (const std::string& id : Ids(*group, L"image")) offered.insert(id);
    }
    const char* const tags[] = {"_rect_", "_tri_", "_circ_"};
    std::vector<std::string> missing;
    Walk(Group(L"TarnSettings"), [&](const CSettingsGroup& brickTemplate) {
        if (brickTemplate.GetId() != L"brick_template") return;
        const int shape = std::atoi(Narrow(brickTemplate.GetValue(L"shape")).c_str());
        ASSERT_TRUE(shape >= 0 && shape < 3) << Narrow(brickTemplate.GetValue(L"id"));
        for (const std::string& image : Ids(brickTemplate, L"image", L"image_id"))
            if (!offered.count(image) || image.find(tags[shape]) == std::string::npos)
                missing.push_back(Narrow(brickTemplate.GetValue(L"id")) + ": " + image);
    });
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// A brick's picture is drawn scaled by its body's image scale, which takes the pictures as made 50 wide
// (a box's 26 tall): every picture of every template, so scaled, covers the template's shape within a
// pixel, and so do the blank pictures the brick-template editor gives a new template of each shape.
TEST_F(ContentTest, EveryBrickPictureScaledByItsShapeCoversTheShape) {
    struct Use {
        std::string brick, image;
        int shape;
        float width, height;
    };
    std::vector<Use> uses = {{"new rectangle", "bricks_rect_blank", CBrickTemplate::ShapeRectangle, 50, 26},
                             {"new triangle", "bricks_tri_blank", CBrickTemplate::ShapeTriangle, 50, 44},
                             {"new circle", "bricks_circ_blank", CBrickTemplate::ShapeCircle, 50, 50}};
    Walk(Group(L"TarnSettings"), [&](const CSettingsGroup& brickTemplate) {
        if (brickTemplate.GetId() != L"brick_template") return;
        float width = 0, height = 0;
        std::istringstream(Narrow(brickTemplate.GetValue(L"size"))) >> width >> height;
        const int shape = std::atoi(Narrow(brickTemplate.GetValue(L"shape")).c_str());
        for (const std::string& image : Ids(brickTemplate, L"image", L"image_id"))
            uses.push_back({Narrow(brickTemplate.GetValue(L"id")), image, shape, width, height});
    });
    std::vector<std::string> wrong;
    for (const Use& use : uses) {
        // The height the shape has: a circle's is its width, a triangle's width x sqrt(3) / 2.
        CBrickTemplate shaped;
        shaped.SetShape(static_cast<CBrickTemplate::Shapes>(use.shape));
        shaped.SetShapeSize(use.width, use.height);
        const brio::misc::Vector<float> size = shaped.GetShapeSize();
        const brio::misc::Vector<float> scale =
            physics::ImageScaleOfShape(shaped.GetBodyShape(), size.x, size.y);
        const brio::graphics::ImageBuffer picture = Picture(brio::misc::Utf8ToWide(use.image));
        const float drawnWidth = picture.width * scale.x, drawnHeight = picture.height * scale.y;
        if (std::fabs(drawnWidth - size.x) > 1 || std::fabs(drawnHeight - size.y) > 1)
            wrong.push_back(use.brick + " " + use.image + ": drawn " + std::to_string(drawnWidth) + " x " +
                            std::to_string(drawnHeight) + " over " + std::to_string(size.x) + " x " +
                            std::to_string(size.y));
    }
    EXPECT_GT(uses.size(), 50u);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << uses.size() << ": "
                               << ::testing::PrintToString(wrong);
}

// The brick-template editor's destruction box: its first line stands for none, the others are effect
// entries, and every template's own destruction effect is among them (else the box shows none).
TEST_F(ContentTest, TheBrickEditorOffersEveryTemplatesDestructionEffect) {
    const CSettingsGroup* offered =
        Group(L"AllPossibleEffect").GetChildRef(L"BrickPossibleDestructionEffects");
    ASSERT_NE(offered, nullptr);
    std::vector<std::string> lines;
    for (const CSettingsGroup::Ptr& line : offered->GetChildren()) lines.push_back(Narrow(line->GetValue(L"id")));
    ASSERT_GE(lines.size(), 2u);
    const std::set<std::string> effects = Ids(Group(L"Effects"), L"effect");
    std::vector<std::string> wrong;
    if (effects.count(lines[0])) wrong.push_back("first line " + lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!effects.count(lines[i])) wrong.push_back("offered " + lines[i]);
    Walk(Group(L"TarnSettings"), [&](const CSettingsGroup& brickTemplate) {
        if (brickTemplate.GetId() != L"brick_template") return;
        const std::string used = Narrow(brickTemplate.GetValue(L"destruction_effect"));
        if (!used.empty() && std::find(lines.begin() + 1, lines.end(), used) == lines.end())
            wrong.push_back(Narrow(brickTemplate.GetValue(L"id")) + ": " + used);
    });
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST_F(ContentTest, EveryStringReferenceHasItsString) {
    const std::set<std::string> strings = Ids(s_Strings.GetChild(L"strings"), L"string");
    const std::regex reference("\\$([0-9]+)");
    std::vector<std::string> unknown;
    WalkValues(Root(), [&](const CSettingsGroup&, const std::string& key, const std::string& value) {
        for (std::sregex_iterator it(value.begin(), value.end(), reference), end; it != end; ++it)
            if (!strings.count((*it)[1])) unknown.push_back(key + "=" + value);
    });
    for (const char* id : {"98", "168", "237", "238", "239", "240"}) EXPECT_TRUE(strings.count(id)) << id;
    // The level editor's point menu.
    for (const char* id : {"202", "210", "576", "577", "578"}) EXPECT_TRUE(strings.count(id)) << id;
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

TEST_F(ContentTest, WindowsHoldTheWidgetsTheCodeLooksUp) {
    const CSettingsGroup& gui = Group(L"GUI");
    for (const char* id : kNativeWindows)
        EXPECT_NE(gui.GetChildByAttributeRef(L"window", L"id", brio::misc::Utf8ToWide(id), true), nullptr) << id;
    const CSettingsGroup* game = gui.GetChildByAttributeRef(L"window", L"id", L"tarn_game_window", true);
    ASSERT_NE(game, nullptr);
    const std::set<std::string> widgets = [&] {
        std::set<std::string> ids;
        WalkValues(*game, [&ids](const CSettingsGroup&, const std::string& key, const std::string& value) {
            if (key == "id") ids.insert(value);
        });
        return ids;
    }();
    for (const char* id : kHudIds) EXPECT_TRUE(widgets.count(id)) << id;
    for (const CSettingsGroup::Ptr& panel : Group(L"Constants").GetChild(L"info_panels_creation").GetChildren())
        for (const CSettingsGroup::Ptr& widget : panel->GetChildren())
            EXPECT_TRUE(widgets.count(Narrow(widget->GetValue(L"id")))) << Narrow(widget->GetValue(L"id"));

    // Every window a script opens is described.
    std::ifstream script(kContent / "scripts/main.lua");
    std::stringstream text;
    text << script.rdbuf();
    const std::string source = text.str();
    const std::regex opened("(load_window|open_child)\\([^\"]*\"([a-z_]+)\"");
    int count = 0;
    for (std::sregex_iterator it(source.begin(), source.end(), opened), end; it != end; ++it, ++count)
        EXPECT_NE(gui.GetChildByAttributeRef(L"window", L"id", brio::misc::Utf8ToWide((*it)[2]), true), nullptr)
            << (*it)[2];
    EXPECT_GT(count, 10);
}

TEST_F(ContentTest, EveryWidgetTypeIsRegistered) {
    brio::gui::RegisterWidgetTypes();
    // The game's types register from static objects of their units; making them here links them in.
    RegisterBackgroundWidget background;
    RegisterFixedSliderWidget slider;
    RegisterParticleWidget particles;
    RegisterLevelWidget level;
    const auto registered = brio::gui::GetWidgetFactory().RegisteredIds();
    const std::set<std::wstring> types(registered.begin(), registered.end());
    // The background editor's canvas placement: read by its window, never made by the loader.
    const std::wstring placement = L"background_widget";
    std::set<std::string> unknown;
    Walk(Group(L"GUI"), [&](const CSettingsGroup& element) {
        if (EndsWith(Narrow(element.GetId()), "_widget") && !types.count(element.GetId()) &&
            element.GetId() != placement)
            unknown.insert(Narrow(element.GetId()));
    });
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

/// The game's effect type names, in their registration order.
constexpr const char* kGameEffectTypes[] = {
    "ball_change_size_effect", "ball_change_speed_effect", "bonus_drop_ball_effect", "bonus_brick_ball_effect",
    "crazy_ball_effect", "rail_ball_effect", "explosive_ball_effect", "air_ball_effect", "angry_ball_effect",
    "plasma_ball_effect", "ball_modify_effect", "board_change_size_effect", "bonus_magnet_effect", "aim_ball_effect",
    "balls_magnet_effect", "ball_catcher_effect", "mine_effect", "droid_effect", "force_field_effect",
    "life_loss_effect", "weapon_transform_effect", "detonate_ball_effect", "brick_explosion_effect",
    "brick_particle_effect", "balloons_effect", "gravitation_ball_effect", "barrier_effect",
    "level_bricks_explosion_effect", "lighting_effect", "extra_effect", "laser_shock_effect", "nuke_effect",
    "ball_split_effect", "particle_effect", "lua_call_effect", "float_object_effect", "cannon_effect",
    "rockets_effect", "laser_gun_effect", "chain_lighting_gun_effect", "flame_thrower_effect",
};

// Every type is one of the game's effect type names; the names this build does not register yet are
// listed in the test's output.
TEST_F(ContentTest, EveryEffectTypeIsAGameEffectType) {
    RegisterEffectTypes();
    const CEffectsFactory& factory = CEffectsFactory::Instance();
    const std::set<std::string> known(std::begin(kGameEffectTypes), std::end(kGameEffectTypes));
    // Brick decorations are made by the brick templates, not by the factory.
    const std::set<std::wstring> decorations = {ImageEffectType, PhasingEffectType, LightEffectType, FloatEffectType};
    std::set<std::string> unknown, pending;
    for (const CSettingsGroup::Ptr& effect : Group(L"Effects").GetChildren()) {
        const std::wstring& type = effect->GetValue(L"type");
        if (effect->GetId() != L"effect" || type.empty() || decorations.count(type)) continue;
        if (!known.count(Narrow(type)))
            unknown.insert(Narrow(type));
        else if (!factory.IsRegistered(type))
            pending.insert(Narrow(type));
    }
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
    if (!pending.empty()) std::cout << "effect types not registered in this build: " << ::testing::PrintToString(pending) << "\n";
}

TEST_F(ContentTest, EveryCheatBonusIsABonusKind) {
    for (const char* name : kCheatBonuses) {
        const CSettingsGroup* bonus =
            Group(L"Bonuses").GetChildByAttributeRef(L"bonus", L"id", brio::misc::Utf8ToWide(name));
        ASSERT_NE(bonus, nullptr) << name;
        EXPECT_FALSE(bonus->GetValue(L"script").empty()) << name;
    }
}

/// The profiles know a hint by the attribute "name" of its action; an action without one is never shown.
TEST_F(ContentTest, EveryHintActionHasAName) {
    const CSettingsGroup& actions = Group(L"Constants").GetChild(L"bubble_help").GetChild(L"actions");
    std::set<std::wstring> names;
    for (const CSettingsGroup::Ptr& action : actions.GetChildren()) {
        EXPECT_FALSE(action->GetValue(L"name").empty()) << Narrow(action->GetId());
        names.insert(action->GetValue(L"name"));
    }
    EXPECT_GT(names.size(), 1u);
}

/// Every bonus kind has a hint, as its first capsule opens one.
TEST_F(ContentTest, EveryBonusKindHasAHintAction) {
    const std::set<std::string> actions =
        Ids(Group(L"Constants").GetChild(L"bubble_help").GetChild(L"actions"), L"action", L"name");
    for (const CSettingsGroup::Ptr& bonus : Group(L"Bonuses").GetChildren()) {
        if (bonus->GetId() == L"bonus") {
            EXPECT_TRUE(actions.count(Narrow(bonus->GetValue(L"id")))) << Narrow(bonus->GetValue(L"id"));
        }
    }
}

/// The hints say where the droid works and how far the nuke reaches, as their effects do.
TEST_F(ContentTest, TheDroidAndNukeHintsSayWhatTheirEffectsDo) {
    std::ifstream in("properties/strings.xml");
    const std::string strings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto description = [&](const wchar_t* bonus) {
        const CSettingsGroup* kind = Group(L"Bonuses").GetChildByAttributeRef(L"bonus", L"id", bonus);
        const std::string id = kind ? Narrow(kind->GetValue(L"bonus_description")).substr(1) : std::string();
        std::smatch text;
        return std::regex_search(strings, text, std::regex("<string id=\"" + id + "\">([^<]*)<")) ? text.str(1)
                                                                                                 : std::string();
    };
    const CSettingsGroup& effects = Group(L"Effects");
    const CSettingsGroup* droid = effects.GetChildByAttributeRef(L"effect", L"id", L"droid_effect");
    ASSERT_NE(droid, nullptr);
    ASSERT_LT(droid->GetFloatValue(L"vertical_offset"), 0) << "the droid works above the board";
    EXPECT_NE(description(L"droid").find("above yours"), std::string::npos) << description(L"droid");
    EXPECT_EQ(description(L"droid").find("below"), std::string::npos) << description(L"droid");
    const CSettingsGroup* blast = effects.GetChildByAttributeRef(L"effect", L"id", L"nuke_explosion");
    ASSERT_NE(blast, nullptr);
    ASSERT_LT(blast->GetFloatValue(L"explosion_radius"), 1024) << "each ball's blast is local";
    EXPECT_EQ(description(L"nuke").find("all over"), std::string::npos) << description(L"nuke");
    EXPECT_NE(description(L"nuke").find("around"), std::string::npos) << description(L"nuke");
}

/// "scripts/main.lua" run in a main state with the engine's and the game's interfaces, in a copy of
/// the content of its own: the script writes files there (the statistics), which whole-game tests
/// copying the shipped content at the same time must not meet half-made.
class MainScriptTest : public ContentTest {
protected:
    static void SetUpTestSuite() {
        ContentTest::SetUpTestSuite();
        s_Copy = new brio::test::TempDir("main_script");
        fs::copy(kContent, s_Copy->Path(), fs::copy_options::recursive);
        fs::current_path(s_Copy->Path());
    }
    static void TearDownTestSuite() {
        fs::current_path(kContent);
        delete s_Copy;
        s_Copy = nullptr;
        ContentTest::TearDownTestSuite();
    }

    MainScriptTest() {
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Errors += text; });
        brio::lua::RegisterEngineBindings(m_Lua);
        DeclareGameBindings(m_Lua);
        m_Lua.LoadScript(L"scripts/main.lua");
    }
    ~MainScriptTest() override { brio::lua::CLua::SetReportSink({}); }

    bool IsFunction(const std::string& dotted) {
        lua_State* L = m_Lua.GetLuaState();
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        std::stringstream parts(dotted);
        std::string part;
        while (std::getline(parts, part, '.')) {
            if (!lua_istable(L, -1)) break;
            lua_getfield(L, -1, part.c_str());
            lua_remove(L, -2);
        }
        const bool found = lua_isfunction(L, -1);
        lua_pop(L, 1);
        return found;
    }

    static inline brio::test::TempDir* s_Copy = nullptr;
    brio::lua::CLua m_Lua{L"main", false};
    std::string m_Errors;
};

TEST_F(MainScriptTest, RunsWithoutErrorAndDefinesEveryCalledFunction) {
    EXPECT_EQ(m_Errors, "");
    for (const char* name : kScriptFunctions) EXPECT_TRUE(IsFunction(name)) << name;
    for (const CSettingsGroup::Ptr& bonus : Group(L"Bonuses").GetChildren())
        EXPECT_TRUE(IsFunction(Narrow(bonus->GetValue(L"script")))) << Narrow(bonus->GetValue(L"id"));
}

// A window with buttons whose script table has no handler can never be closed by them.
TEST_F(MainScriptTest, EveryGameWindowWithButtonsHasAScriptHandler) {
    int count = 0;
    for (const CSettingsGroup::Ptr& group : Group(L"GUI").GetChildren()) {
        if (group->GetId() == L"editors") continue;  // the background editor's, run by scripts/bge
        Walk(*group, [&](const CSettingsGroup& window) {
            if (window.GetId() != L"window" || !window.IsValue(L"lua_table")) return;
            if (!window.GetChildRef(L"button_widget", true)) return;
            ++count;
            const std::string table = Narrow(window.GetValue(L"lua_table"));
            EXPECT_TRUE(IsFunction(table + ".OnChildAction")) << Narrow(window.GetValue(L"id")) << ": " << table;
        });
    }
    EXPECT_GT(count, 10);
}

TEST_F(MainScriptTest, HelperThreadsWaitOnTheScriptClockAndFinish) {
    ASSERT_TRUE(m_Lua.Run(R"(
        clock, steps = 0, 0
        function GetElapsedTime() return clock end
        function counting(first) steps = first Wait(100) steps = steps + 1 end
        CreateScript("counting", 10)
    )"));
    auto steps = [this] {
        lua_getglobal(m_Lua.GetLuaState(), "steps");
        const int n = static_cast<int>(lua_tointeger(m_Lua.GetLuaState(), -1));
        lua_pop(m_Lua.GetLuaState(), 1);
        return n;
    };
    EXPECT_EQ(steps(), 10);  // ran up to its Wait at once, with its argument
    const struct {
        int clock, steps;
    } frames[] = {{50, 10}, {99, 10}, {100, 11}, {200, 11}};  // a finished thread is not resumed again
    for (const auto& frame : frames) {
        ASSERT_TRUE(m_Lua.Run("clock = " + std::to_string(frame.clock)));
        m_Lua.CallLuaFunction("ManageThreads");
        EXPECT_EQ(steps(), frame.steps) << frame.clock;
    }
    EXPECT_EQ(m_Errors, "");
}

TEST_F(MainScriptTest, StatisticsFileHasTwoHeaderLinesBeforeItsRecords) {
    const fs::path file = s_Copy->Path() / "stat.txt";
    fs::remove(file);
    m_Lua.CallLuaFunction("game_window.save_statistics");
    m_Lua.CallLuaFunction("game_window.save_statistics");
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    fs::remove(file);
    EXPECT_EQ(lines, 2);  // no records held: the count of unsent records is 0
}

}  // namespace
}  // namespace tarn::test
