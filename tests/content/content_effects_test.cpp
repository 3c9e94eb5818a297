// The content's effect entries made through the effects factory, with the content's settings, the
// game's named timers and its pictures on the real device: every entry of a type this build
// registers loads, and nothing is logged as missing or wrong while they do.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effects_factory.h"
#include "game/effects/float_text_effect.h"
#include "game/render/icon_object.h"
#include "support/gl_window.h"
#include "support/log_service.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
using brio::core::CSettingsGroup;

constexpr const wchar_t* kPropertyFiles[] = {
    L"properties/resources.xml", L"properties/fonts.xml",    L"properties/constants.xml",
    L"properties/effects.xml",   L"properties/particle.xml", L"properties/bonuses.xml",
    L"properties/guitemplates.xml", L"properties/Templates.xml",
};

/// The game's timer tree, as far as effects attach to it.
constexpr const wchar_t* kTimers[] = {L"game",          L"bonus_main_timer",     L"visual_effects_timer",
                                      L"occurrence_timer", L"gameplay_timer",    L"animation_timer",
                                      L"level_object_animation_timer", L"script_timer", L"feedback_timer"};

class ContentEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Previous = fs::current_path();
        fs::current_path(TARN_CONTENT_DIR);
        for (const wchar_t* id : kTimers) m_Time.AttachTimer(id);
        brio::graphics::CImage::SetTimeManager(&m_Time);
        for (const wchar_t* file : kPropertyFiles) ASSERT_TRUE(m_App.GetSettings().LoadXml(file));
        ASSERT_TRUE(m_Window.IsOpen()) << SDL_GetError();
        m_Renderer = std::make_unique<brio::graphics::CRenderer>(&m_Window);
        ASSERT_TRUE(m_Renderer->InitWindow(false, true, 64, 64));
        m_Resources = std::make_unique<brio::core::CResourceManager>();
        m_Resources->SetRenderer(m_Renderer.get());
        m_Resources->LoadResources(m_App.GetSettings().GetChild(L"Resources"));
        m_Resources->LoadResources(m_App.GetSettings().GetChild(L"Fonts"));
        RegisterEffectTypes();
        m_Log.Clear();
    }
    void TearDown() override {
        m_Resources.reset();
        m_Renderer.reset();
        brio::graphics::CImage::SetTimeManager(nullptr);
        fs::current_path(m_Previous);
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();  // before anything logs
    fs::path m_Previous;
    brio::core::CApplication m_App;
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    brio::test::CGlWindow m_Window{64, 64};
    std::unique_ptr<brio::graphics::CRenderer> m_Renderer;
    std::unique_ptr<brio::core::CResourceManager> m_Resources;
};

TEST_F(ContentEffectsTest, EveryRegisteredEffectLoadsWithoutAComplaint) {
    const CEffectsFactory& factory = CEffectsFactory::Instance();
    std::vector<EffectPtr> made;  // kept until the end, as an owner would keep them
    int count = 0;
    for (const auto& entry : m_App.GetSettings().GetChild(L"Effects").GetChildren()) {
        const std::wstring& type = entry->GetValue(L"type");
        if (entry->GetId() != L"effect" || type.empty() || !factory.IsRegistered(type)) continue;
        const std::wstring& id = entry->GetValue(L"id");
        EffectPtr effect = factory.CreateAndLoadEffect(id);
        EXPECT_NE(effect, nullptr) << brio::misc::WideToUtf8(id);
        made.push_back(effect);
        ++count;
    }
    EXPECT_GT(count, 0);
    std::string complaints;
    for (const brio::test::LogRecord& record : m_Log.GetRecords())
        if (record.level >= 20) complaints += brio::misc::WideToUtf8(record.channel + L": " + record.text) + "\n";
    EXPECT_EQ(complaints, "");
}

// The floating text of caught bonuses and gems is made by the code, not the factory: its entry has a
// font and a duration, so that the text is shown and goes again.
TEST_F(ContentEffectsTest, FloatTextEntryHasAFontAndADuration) {
    const auto* entry = m_App.GetSettings().GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id",
                                                                                       CFloatTextEffect::EntryId);
    ASSERT_NE(entry, nullptr);
    boost::intrusive_ptr<CFloatTextEffect> text(new CFloatTextEffect);
    EXPECT_TRUE(text->Load(*entry));
    EXPECT_GT(text->GetTime(), 0.0f);
}

/// The shortest time of a kind that lasts; shorter ones are a flash or an animation (the lightning, the
/// lost life's fading board), gone before an icon could slide in.
constexpr float kLastingKindMs = 5000;

// Every bonus kind whose effect lasts shows its icon in the HUD while it runs: the icon its entry
// loads has the kind's picture and a value to print (seconds left or a count).
TEST_F(ContentEffectsTest, EveryTimedKindShowsItsPictureAndItsCountInTheHud) {
    const CSettingsGroup& effects = m_App.GetSettings().GetChild(L"Effects");
    int timed = 0;
    for (const auto& bonus : m_App.GetSettings().GetChild(L"Bonuses").GetChildren()) {
        const std::wstring& kind = bonus->GetValue(L"id");
        const CSettingsGroup* entry = effects.GetChildByAttributeRef(L"effect", L"id", kind + L"_effect");
        if (bonus->GetId() != L"bonus" || !entry || !entry->IsValue(L"time") ||
            entry->GetFloatValue(L"time") < kLastingKindMs)
            continue;
        SCOPED_TRACE(brio::misc::WideToUtf8(kind));
        ++timed;
        CIconObject icon;
        icon.Load(*entry);
        EXPECT_EQ(icon.GetBonusId(), kind);
        EXPECT_NE(icon.GetBonusImage().GetTexture(), nullptr) << "no picture";
        EXPECT_NE(icon.GetKind(), CIconObject::KindNone) << "no count";
    }
    EXPECT_GE(timed, 20);
}

}  // namespace
}  // namespace tarn::test
