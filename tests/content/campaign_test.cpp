// The campaign shipped with the game, read from the archive the packer generated through the game's
// campaign reader: ten levels or more, each loading into a level without an error and carrying a
// thumbnail, every id it names known to the content, its bricks inside the field and apart, and
// together covering every bonus, every special object and the brick kinds.
#include "game/level_data/campaign.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/renderer.h"
#include "engine/lua/lua.h"
#include "game/common/timer_names.h"
#include "game/effects/effects_factory.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/script_thread_manager.h"
#include "game/world/special/special_objects_factory.h"
#include "support/gl_window.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "tests/game/world/level_fixture.h"
#include "tools/content/brick_layout.h"

namespace tarn::test {
namespace {

using brio::core::CSettingsGroup;
namespace fs = std::filesystem;

constexpr const wchar_t* CampaignGuid = L"{6a1d3c2e-5b7f-4e21-9c0d-3f8a2b6e1d45}";

/// The property files a level's load reads.
constexpr const wchar_t* PropertyFiles[] = {
    L"properties/constants.xml",     L"properties/effects.xml",   L"properties/particle.xml",
    L"properties/bonuses.xml",       L"properties/special_objects.xml", L"properties/brick_possible_effects.xml",
    L"properties/Templates.xml",     L"properties/backgrounds.xml",
};

/// The Effects entry of the template's destruction effect; null without one.
const CSettingsGroup* DestructionEntry(const CBrickTemplate* brickTemplate, const CSettingsGroup& effects) {
    const EffectDataPtr destroy = brickTemplate ? brickTemplate->GetDestroyEffect() : EffectDataPtr();
    return destroy ? effects.GetChildByAttributeRef(L"effect", L"id", destroy->GetId()) : nullptr;
}

bool Explodes(const CBrickTemplate* brickTemplate, const CSettingsGroup& effects) {
    const CSettingsGroup* entry = DestructionEntry(brickTemplate, effects);
    return entry && entry->GetValue(L"type") == L"brick_explosion_effect";
}

/// What the levels hold together.
struct Coverage {
    std::set<std::wstring> bonuses, specialTypes, buildTemplates, effectKinds;
    std::set<int> shapes;
    bool severalHitPoints = false, immortal = false, onPath = false, brickScript = false, levelScript = false,
         randomBuild = false, explodes = false;
};

class CampaignTest : public LevelFixture {
protected:
    CampaignTest() : m_Previous(fs::current_path()) {
        for (const wchar_t* timer : {L"visual_effects_timer", L"brick_feedback_timer", BonusMainTimerId,
                                     L"occurrence_timer"})
            m_Time.AttachTimer(timer);
        fs::current_path(TARN_CONTENT_DIR);  // read only: the user's campaigns go to a temporary folder
        for (const wchar_t* file : PropertyFiles) EXPECT_TRUE(m_App.GetSettings().LoadXml(file)) << file;
        // The content's pictures on a renderer, so that every texture a level names is looked up.
        if (m_Window.IsOpen()) {
            m_Renderer = std::make_unique<brio::graphics::CRenderer>(&m_Window);
            m_Resources = std::make_unique<brio::core::CResourceManager>();
            if (m_Renderer->InitWindow(false, true, 64, 64)) m_Resources->SetRenderer(m_Renderer.get());
            brio::core::CSettings resources;
            EXPECT_TRUE(resources.LoadXml(L"properties/resources.xml"));
            m_Resources->LoadResources(resources.GetChild(L"Resources"));
        }
        CBrickTemplateSets::Instance().Clear();
        EXPECT_TRUE(CBrickTemplateSets::Instance().LoadFile(L"properties/settings.xml", L"TarnSettings", false));
        RegisterEffectTypes();
        RegisterSpecialObjectTypes();
        m_Campaigns.SetFolder(m_User.File("campaigns"));
        m_Campaigns.Load();
        m_Campaign = m_Campaigns.GetCampaignByGUID(CampaignGuid);
    }
    ~CampaignTest() override {
        m_Level.reset();
        m_Campaigns.ClearCache();  // the thumbnails' surfaces before their resource manager
        m_Resources.reset();
        m_Renderer.reset();
        m_Player.SetCampaign(nullptr);
        CBrickTemplateSets::Instance().Clear();
        fs::current_path(m_Previous);
    }
    const CSettingsGroup& Settings(const wchar_t* group) const { return m_App.GetSettings().GetChild(group); }
    bool Has(const wchar_t* group, const wchar_t* element, const std::wstring& id) const {
        return Settings(group).GetChildByAttributeRef(element, L"id", id) != nullptr;
    }
    /// Every id of the lists the content must know, noted into the coverage.
    void Walk(const std::wstring& level, const le::ObjectLists& objects, Coverage& coverage) {
        for (const le::Brick& brick : objects.Bricks) {
            ASSERT_NE(brick.Template, nullptr) << level << ": brick " << brick.Id;
            coverage.shapes.insert(brick.Template->GetShape());
            coverage.severalHitPoints = coverage.severalHitPoints || brick.Hp > 1;
            coverage.immortal = coverage.immortal || (brick.Flags & le::FlagImmortal);
            coverage.onPath = coverage.onPath || (brick.Animation.IsSnap && !brick.Animation.Path.empty());
            if (brick.Template->GetDestroyEffect()) {
                ASSERT_NE(DestructionEntry(brick.Template.get(), Settings(L"Effects")), nullptr)
                    << level << ": destruction effect of brick " << brick.Id;
            }
            coverage.explodes = coverage.explodes || Explodes(brick.Template.get(), Settings(L"Effects"));
            for (const std::string& script : brick.Scripts) {
                coverage.brickScript = coverage.brickScript || !script.empty();
                // A shipped level writes nothing to the player's terminal.
                EXPECT_EQ(script.find("Error("), std::string::npos) << level << ": brick " << brick.Id << ": " << script;
            }
            for (const auto& [bonus, chance] : brick.Bonuses) {
                EXPECT_TRUE(Has(L"Bonuses", L"bonus", bonus)) << level << ": bonus " << bonus;
                coverage.bonuses.insert(bonus);
            }
            for (const EffectDataPtr& effect : brick.Effects) {
                ASSERT_TRUE(effect && !effect->GetType().empty())
                    << level << ": a decoration of brick " << brick.Id << " names nothing";
                coverage.effectKinds.insert(effect->GetType());
            }
        }
        for (const le::CSpecialObject& object : objects.SpecialObjects) {
            const CSettingsGroup* entry = Settings(L"SpecialObjects").GetChildByAttributeRef(L"special_object", L"id", object.Template);
            ASSERT_NE(entry, nullptr) << level << ": special object " << object.Template;
            coverage.specialTypes.insert(entry->GetValue(L"type"));
        }
    }

    fs::path m_Previous;
    brio::test::CGlWindow m_Window{64, 64};
    std::unique_ptr<brio::graphics::CRenderer> m_Renderer;
    std::unique_ptr<brio::core::CResourceManager> m_Resources;
    brio::test::TempDir m_User{"campaign_user"};
    le::CCampaigns m_Campaigns;
    le::CCampaign* m_Campaign = nullptr;
};

TEST_F(CampaignTest, EveryLevelLoadsWithoutAnError) {
    ASSERT_NE(m_Campaign, nullptr) << "no campaign " << CampaignGuid << " in properties/campaigns";
    ASSERT_GE(m_Campaign->EnumLevels(), 10);
    ASSERT_TRUE(m_Window.IsOpen()) << "a window for the content's pictures";
    m_Player.SetCampaign(m_Campaign);
    CLevel& level = MakeLevel();
    level.SetRect({0, 36, 1024, 732});
    for (int i = 0; i < m_Campaign->EnumLevels(); ++i) {
        le::Level& record = *m_Campaign->GetLevel(i);
        SCOPED_TRACE(record.Name);
        EXPECT_NE(m_App.GetSettings().GetChildByAttributeRef(L"background", L"name", record.Background, true), nullptr);
        m_Player.SetLevelIndex(i);
        m_Log.Clear();
        EXPECT_TRUE(level.Load(record));
        Frames(3, 16);
        for (const brio::test::LogRecord& line : m_Log.GetRecords())
            EXPECT_LT(line.level, 30) << line.channel << ": " << line.text;
        std::size_t bricks = 0, specials = 0;
        for (const le::Layer& layer : record.GetLayers()) {
            bricks += layer.Objects.Bricks.size();
            specials += layer.Objects.SpecialObjects.size();
            for (const le::ObjectGroup& group : layer.Groups) bricks += group.Objects.Bricks.size();
        }
        EXPECT_EQ(static_cast<std::size_t>(level.EnumBricks() + level.GetDyingBricks().size()), bricks);
        EXPECT_EQ(level.GetSpecialObjects().size(), specials);
        EXPECT_NE(level.GetBoard(), nullptr);
    }
}

TEST_F(CampaignTest, EveryLevelAndBallScriptOfOurLevelsRunsInItsLevelStateWithoutAReport) {
    ASSERT_NE(m_Campaign, nullptr);
    m_Player.SetCampaign(m_Campaign);
    CLevel& level = MakeLevel();
    level.SetRect({0, 36, 1024, 732});
    int scripts = 0;
    for (int i = 0; i < m_Campaign->EnumLevels(); ++i) {
        le::Level& record = *m_Campaign->GetLevel(i);
        SCOPED_TRACE(record.Name);
        m_Player.SetLevelIndex(i);
        m_Log.Clear();
        ASSERT_TRUE(level.Load(record));
        scripts += !record.GetData().Script.empty();
        Frames(3, 16);
        // Each brick's scripts, as the level starts them: a hit by another brick, by a ball, and its
        // destruction (what a level state reaches is all they need). The state notes every start.
        brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
        ASSERT_NE(lua, nullptr);
        ASSERT_TRUE(
            lua->Run("local create = CreateScript\n"
                     "started = ''\n"
                     "function CreateScript(name, ...)\n"
                     "    started = started .. name .. ';'\n"
                     "    return create(name, ...)\n"
                     "end"));
        CBall ball;
        std::map<std::string, int> expected;  // the starts by their names' ends
        for (const auto& brick : level.GetBricks()) {
            const le::Brick* source = nullptr;
            for (const le::Layer& layer : record.GetLayers())
                for (const le::Brick& b : layer.Objects.Bricks)
                    if (b.Id == brick->GetId()) source = &b;
            if (!source) continue;
            for (const auto& [field, suffix] :
                 {std::pair{0, "_brickcoll"}, {1, "_ballcoll"}, {2, "_destroy"}}) {
                if (source->Scripts[field].empty()) continue;
                ++scripts;
                ++expected[suffix];
                if (field == 0) brick->OnBrickCollision(*brick);
                if (field == 1) brick->OnBallCollision(ball);
                if (field == 2) brick->SetDead(true);  // destroyed by the level's next frame
            }
        }
        Frames(3, 16);
        lua_getglobal(lua->GetLuaState(), "started");
        const char* text = lua_tostring(lua->GetLuaState(), -1);
        std::map<std::string, int> started;
        std::istringstream names(text ? text : "");
        for (std::string name; std::getline(names, name, ';');)
            if (name.rfind("brick_script", 0) == 0) ++started[name.substr(name.rfind('_'))];
        lua_pop(lua->GetLuaState(), 1);
        EXPECT_EQ(started, expected);
        for (const brio::test::LogRecord& line : m_Log.GetRecords())
            EXPECT_LT(line.level, 30) << line.channel << ": " << line.text;
    }
    EXPECT_GE(scripts, 2);  // the campaign's own: a level script and a ball script at least
}

TEST_F(CampaignTest, TheLevelsTogetherCoverTheGame) {
    ASSERT_NE(m_Campaign, nullptr);
    Coverage coverage;
    for (le::Level& record : m_Campaign->GetLevels()) {
        le::LevelData& data = record.GetData();
        for (const le::Layer& layer : data.Layers) {
            Walk(record.Name, layer.Objects, coverage);
            for (const le::ObjectGroup& group : layer.Groups) Walk(record.Name, group.Objects, coverage);
        }
        for (const auto& [bonus, chance] : data.RandomBonuses) coverage.bonuses.insert(bonus);
        for (const auto& [bonus, chance] : data.BrickBonuses) coverage.bonuses.insert(bonus);
        if (data.ChangeEffectRandom)
            coverage.randomBuild = true;
        else
            EXPECT_TRUE(Has(L"Templates", L"level_build_template", data.ChangeEffect)) << record.Name;
        coverage.buildTemplates.insert(data.ChangeEffect);
        coverage.levelScript = coverage.levelScript || !data.Script.empty();
    }
    for (const CSettingsGroup::Ptr& bonus : Settings(L"Bonuses").GetChildren())
        if (bonus->GetId() == L"bonus") {
            EXPECT_EQ(coverage.bonuses.count(bonus->GetValue(L"id")), 1u) << bonus->GetValue(L"id");
        }
    for (const wchar_t* type : {L"ball_transformer_special_object", L"ball_generator_special_object",
                                L"entrance_portal_special_object", L"exit_portal_special_object",
                                L"direction_changer_special_object", L"black_hole_special_object"})
        EXPECT_EQ(coverage.specialTypes.count(type), 1u) << type;
    EXPECT_EQ(coverage.shapes, (std::set<int>{0, 1, 2}));
    for (const wchar_t* kind : {L"phasing_effect", L"float_effect", L"particle_effect", L"light_effect", L"gem_brick_effect"})
        EXPECT_EQ(coverage.effectKinds.count(kind), 1u) << kind;
    EXPECT_GE(coverage.buildTemplates.size(), 2u);
    EXPECT_TRUE(coverage.randomBuild);
    EXPECT_TRUE(coverage.severalHitPoints);
    EXPECT_TRUE(coverage.immortal);
    EXPECT_TRUE(coverage.explodes);
    EXPECT_TRUE(coverage.onPath);
    EXPECT_TRUE(coverage.brickScript);
    EXPECT_TRUE(coverage.levelScript);
}

TEST_F(CampaignTest, EveryLevelHasAThumbnailOfItsObjects) {
    ASSERT_NE(m_Campaign, nullptr);
    ASSERT_TRUE(m_Window.IsOpen()) << "a window for the thumbnails' surfaces";
    m_Campaign->LoadLevelsThumbnails();
    for (int i = 0; i < m_Campaign->EnumLevels(); ++i) {
        le::Level& record = *m_Campaign->GetLevel(i);
        SCOPED_TRACE(record.Name);
        const brio::graphics::CAnimatedTexture* texture = m_Campaign->GetLevelThumbnail(i);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFrames().size(), 1u);
        EXPECT_EQ(texture->GetWidth(), le::ThumbnailSize);
        EXPECT_EQ(texture->GetHeight(), le::ThumbnailSize);
        // The stored picture shows the bricks against the background: far from one flat colour.
        unsigned char* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_TRUE(m_Campaign->ReadEntry(record.ThumbnailEntryName(), data, size));
        brio::graphics::ImageBuffer picture;
        const bool decoded = brio::graphics::LoadJpegFromMemory(data, size, picture);
        std::free(data);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(picture.width * picture.height, le::ThumbnailSize * le::ThumbnailSize);
        int darkest = 255 * 3, brightest = 0;
        for (int p = 0; p < picture.width * picture.height; ++p) {
            const std::uint32_t pixel = picture.pixels[p];
            const int sum = ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255);
            darkest = std::min(darkest, sum);
            brightest = std::max(brightest, sum);
        }
        EXPECT_GT(brightest - darkest, 150);
    }
}

TEST_F(CampaignTest, EveryLevelHoldsFortyToAHundredAndFortyBricksInsideTheFieldAndApart) {
    ASSERT_NE(m_Campaign, nullptr);
    for (le::Level& record : m_Campaign->GetLevels()) {
        SCOPED_TRACE(record.Name);
        std::vector<content::BrickOutline> bricks;
        for (const le::Layer& layer : record.GetData().Layers) {
            const std::vector<content::BrickOutline> own = content::OutlinesOf(layer.Objects);
            bricks.insert(bricks.end(), own.begin(), own.end());
            for (const le::ObjectGroup& group : layer.Groups) EXPECT_TRUE(group.Objects.Bricks.empty());
        }
        EXPECT_GE(bricks.size(), 40u);
        EXPECT_LE(bricks.size(), 140u);
        const auto fault = content::FindLayoutFault(bricks);
        EXPECT_FALSE(fault) << "brick " << fault->Id << " " << fault->Text;
    }
}

TEST(BrickLayoutTest, BricksMayMeetEdgeToEdgeButNotOverlap) {
    constexpr float Pi = 3.14159265f;
    constexpr float Tall = 48.497f;  // a triangle of base 56
    struct Case {
        const char* name;
        content::BrickOutline a, b;
        bool overlap;
    } const cases[] = {
        {"boxes side by side", {L"a", 0, 100, 100, 64, 32}, {L"b", 0, 164, 100, 64, 32}, false},
        {"boxes a pixel into each other", {L"a", 0, 100, 100, 64, 32}, {L"b", 0, 162, 100, 64, 32}, true},
        {"boxes course on course", {L"a", 0, 100, 100, 64, 32}, {L"b", 0, 132, 132, 64, 32}, false},
        {"a box turned into its neighbour", {L"a", 0, 100, 100, 64, 32, 0.5f}, {L"b", 0, 164, 100, 64, 32}, true},
        {"circles touching", {L"a", 2, 100, 100, 40, 40}, {L"b", 2, 140, 100, 40, 40}, false},
        {"circles overlapping", {L"a", 2, 100, 100, 40, 40}, {L"b", 2, 130, 100, 40, 40}, true},
        {"a circle on a box's corner", {L"a", 2, 150, 130, 40, 40}, {L"b", 0, 100, 100, 64, 32}, false},
        {"a circle in a box's corner", {L"a", 2, 140, 125, 40, 40}, {L"b", 0, 100, 100, 64, 32}, true},
        {"triangles up and down along a band", {L"a", 1, 100, 100 + 2 * Tall / 3, 56, Tall},
         {L"b", 1, 128, 100 + Tall / 3, 56, Tall, Pi}, false},
        {"triangles up and down sunk into each other", {L"a", 1, 100, 100 + 2 * Tall / 3, 56, Tall},
         {L"b", 1, 120, 100 + Tall / 3, 56, Tall, Pi}, true},
        {"a triangle's apex under a box", {L"a", 1, 100, 140, 56, Tall}, {L"b", 0, 100, 100, 64, 32}, true},
        {"a triangle under a box", {L"a", 1, 100, 116 + 2 * Tall / 3, 56, Tall}, {L"b", 0, 100, 100, 64, 32}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(content::Overlap(c.b, c.a), c.overlap) << c.name << ", the other way";
    }
    const content::Field field;
    EXPECT_TRUE(content::InsideField({L"a", 0, 32, 52, 64, 32}, field));
    EXPECT_FALSE(content::InsideField({L"a", 0, 31, 52, 64, 32}, field));
    EXPECT_FALSE(content::InsideField({L"a", 0, 512, 40, 64, 32}, field));  // under the HUD
    EXPECT_FALSE(content::InsideField({L"a", 2, 1010, 400, 40, 40}, field));
    EXPECT_FALSE(content::InsideField({L"a", 1, 512, 760, 56, Tall}, field));
}

TEST_F(CampaignTest, AnExplosiveBrickTakesItsNeighboursAndAGemBrickReleasesAGem) {
    ASSERT_NE(m_Campaign, nullptr);
    ASSERT_TRUE(m_Window.IsOpen());
    m_Player.SetCampaign(m_Campaign);
    CLevel& level = MakeLevel();
    level.SetRect({0, 36, 1024, 732});
    // The first level with both kinds.
    CBrick* explosive = nullptr;
    CBrick* gem = nullptr;
    for (int i = 0; i < m_Campaign->EnumLevels() && !(explosive && gem); ++i) {
        m_Player.SetLevelIndex(i);
        level.Load(*m_Campaign->GetLevel(i));
        Frames(3, 16);
        explosive = gem = nullptr;
        for (const auto& brick : level.GetBricks()) {
            if (!explosive && Explodes(brick->GetTemplate().get(), Settings(L"Effects"))) explosive = brick.get();
            if (!gem && brick->FindEffect(L"gem_brick_effect")) gem = brick.get();
        }
    }
    ASSERT_TRUE(explosive && gem) << "no level with an explosive brick and a gem brick";
    const int bricks = level.EnumBricks();
    explosive->SetHp(0);
    gem->SetHp(0);
    std::size_t gems = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1, 16);
        gems = std::max(gems, level.GetGems().size());
    }
    EXPECT_GE(gems, 1u);
    EXPECT_LT(level.EnumBricks(), bricks - 2) << "the blast destroyed no neighbour";
}

/// Where the level's live bricks that physics moves stand.
std::map<const CBrick*, brio::misc::Vector<float>> FreeBricks(const CLevel& level) {
    std::map<const CBrick*, brio::misc::Vector<float>> free;
    for (const auto& brick : level.GetBricks())
        if (!brick->IsDead() && brick->GetPhysicalState() == CBrick::PhysicalDynamic) free[brick.get()] = brick->GetPos();
    return free;
}

/// The farthest a brick of `before` still standing in the level has moved since.
float FarthestMoved(const CLevel& level, const std::map<const CBrick*, brio::misc::Vector<float>>& before) {
    float farthest = 0;
    for (const auto& brick : level.GetBricks())
        if (const auto was = before.find(brick.get()); was != before.end() && !brick->IsDead())
            farthest = std::max(farthest, std::sqrt((brick->GetPos() - was->second).ModSqr()));
    return farthest;
}

/// The bonuses that push or pull bricks about a ball, and an explosive brick's blast (no bonus): each
/// moves a brick of the first level that has it and bricks physics moves.
TEST_F(CampaignTest, EveryPushAndPullMovesABrickInALevelThatHasIt) {
    ASSERT_NE(m_Campaign, nullptr);
    ASSERT_TRUE(m_Window.IsOpen());
    m_Player.SetCampaign(m_Campaign);
    CLevel& level = MakeLevel();
    level.SetRect({0, 36, 1024, 732});
    for (const wchar_t* kind : {L"gravitation_ball", L"anti_gravitation_ball", L"vacuum_ball", L"air_ball", L""}) {
        const std::string name = *kind ? brio::misc::WideToUtf8(kind) : "an explosive brick";
        // The first level with the kind (a brick that may drop the bonus, or an explosive brick) and free bricks.
        CBrick* source = nullptr;
        for (int i = 0; i < m_Campaign->EnumLevels() && !source; ++i) {
            m_Player.SetLevelIndex(i);
            level.Load(*m_Campaign->GetLevel(i));
            Frames(3, 16);
            if (FreeBricks(level).empty()) continue;
            for (const auto& brick : level.GetBricks())
                if (*kind ? brick->GetBonusChances().count(kind) > 0 : Explodes(brick->GetTemplate().get(), Settings(L"Effects")))
                    source = brick.get();
        }
        ASSERT_NE(source, nullptr) << "no level with free bricks has " << name;
        const auto free = FreeBricks(level);
        if (*kind) {
            // A ball at rest under the lowest free brick (the leftmost of a row, never one chosen by
            // where it lies in memory), and the bonus's effect as its capsule gives it.
            brio::misc::Vector<float> at = free.begin()->second;
            for (const auto& [brick, pos] : free)
                if (pos.y > at.y || (pos.y == at.y && pos.x < at.x)) at = pos;
            boost::intrusive_ptr<CBall> ball(new CBall(&level));
            ball->SetSizeIndex(2, true);
            ball->SetPos(at.x, at.y + 60);
            ball->SetSpeed(0);
            level.AddBall(ball);
            const CSettingsGroup* entry = Settings(L"Effects").GetChildByAttributeRef(L"effect", L"bonus_id", kind);
            ASSERT_NE(entry, nullptr) << name;
            level.AddEffect(CEffectsFactory::Instance().CreateAndLoadEffect(entry->GetValue(L"id")));
        } else {
            source->SetHp(0);
        }
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1, 16);
            physics::CPhysicsManager::Instance().Simulate(16);
            physics::CPhysicsManager::Instance().FetchResults();
        }
        EXPECT_GT(FarthestMoved(level, free), 4.0f) << name << " moved no brick";
    }
}

struct PackResult {
    int code = -1;
    bool written = false;
    std::string errors;
};

PackResult RunPacker(const brio::test::TempDir& folder);

/// The packer on a copy of the content's properties and the given level source: its exit code, whether
/// it wrote an archive, and what it reported.
PackResult Pack(const brio::test::TempDir& folder, const std::string& levelSource) {
    fs::create_directories(folder.Path() / "source" / "campaigns");
    fs::copy(fs::path(TARN_CONTENT_DIR) / "properties", folder.Path() / "properties", fs::copy_options::recursive);
    fs::remove_all(folder.Path() / "properties" / "campaigns");
    std::ofstream(folder.Path() / "source" / "campaigns" / "campaign.xml")
        << R"(<?xml version="1.0"?><campaign id="c" guid="g"><level id="1" name="one" background="level_1" source="one.xml"/></campaign>)";
    std::ofstream(folder.Path() / "source" / "campaigns" / "one.xml") << "<?xml version=\"1.0\"?>" << levelSource;
    return RunPacker(folder);
}

/// The packer on the content folder in the given folder.
PackResult RunPacker(const brio::test::TempDir& folder) {
    const std::string command = std::string("\"") + TARN_BINARY_DIR + "/tools/content/pack_campaigns\" \"" +
                                folder.Path().string() + "\" > /dev/null 2> \"" +
                                (folder.Path() / "errors.txt").string() + "\"";
    const int status = std::system(command.c_str());
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.Path()))
        EXPECT_NE(file.path().extension(), ".jpg") << "thumbnails are encoded in memory: " << file.path();
    std::ifstream errors(folder.Path() / "errors.txt");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            fs::exists(folder.Path() / "properties" / "campaigns" / "000001.qbx"),
            std::string(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>())};
}

TEST(CampaignPackerTest, WritesNothingFromABadSource) {
    struct Case {
        const char* name;
        const char* source;
        int code;
        /// What the report names besides the level's file.
        const char* names;
    } const cases[] = {
        {"a good level", R"(<level><layer id="l"><brick id="b" template="rect_red" pos="100 100" size="64 32"/>)"
                         R"(<brick id="c" template="rect_red" pos="164 100" size="64 32"/></layer></level>)", 0, ""},
        {"not XML", "<level><layer id=", 1, ""},
        {"an unknown template", R"(<level><layer id="l"><brick id="b7" template="no_such_brick"/></layer></level>)", 1,
         "\"b7\" names an unknown template"},
        {"an unknown decoration", R"(<level><layer id="l"><brick id="b" template="rect_red"><predefined_effect id="nothing"/></brick></layer></level>)", 1,
         "\"b\" names an unknown decoration"},
        {"overlapping bricks", R"(<level><layer id="l"><brick id="left" template="rect_red" pos="100 100" size="64 32"/>)"
                               R"(<brick id="right" template="rect_red" pos="150 100" size="64 32"/></layer></level>)", 1,
         "\"right\" overlaps brick \"left\""},
        {"a brick outside the field", R"(<level><layer id="l"><brick id="out" template="circle_red" pos="1020 300" size="40 40"/></layer></level>)", 1,
         "\"out\" lies outside the field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brio::test::TempDir folder("campaign_packer");
        const PackResult result = Pack(folder, c.source);
        EXPECT_EQ(result.code, c.code) << result.errors;
        EXPECT_EQ(result.written, c.code == 0);
        if (c.code != 0) {
            EXPECT_NE(result.errors.find("one.xml"), std::string::npos) << result.errors;
        }
        EXPECT_NE(result.errors.find(c.names), std::string::npos) << result.errors;
    }
}

TEST(CampaignPackerTest, PacksOurCampaignWithoutAWarning) {
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    brio::test::TempDir folder("campaign_packer");
    fs::copy(fs::path(TARN_CONTENT_DIR), folder.Path(), fs::copy_options::recursive);
    fs::remove_all(folder.Path() / "properties" / "campaigns");
    const PackResult result = RunPacker(folder);
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_TRUE(result.written);
    std::vector<std::string> warnings;
    for (const brio::test::LogRecord& record : log.GetRecords())
        if (record.level >= brio::core::Warning) warnings.push_back(brio::misc::WideToUtf8(record.text));
    EXPECT_TRUE(warnings.empty()) << warnings.size()
                                  << " warnings, the first: " << (warnings.empty() ? "" : warnings.front());
}

}  // namespace
}  // namespace tarn::test
