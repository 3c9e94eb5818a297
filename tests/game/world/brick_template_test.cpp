// Brick templates: defaults, reading and writing every key, hit-point images, copies, shapes, bad
// input; the template sets; the template renderer and its widget.
#include "game/level_data/brick_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gui/widget_factory.h"
#include "engine/misc/xml_writer.h"
#include "game/effects/effect_renderer.h"
#include "game/physics/physics_body.h"
#include "game/world/brick_template_renderer.h"
#include "game/world/brick_template_renderer_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "support/temp_dir.h"
#include "tests/game/effects/effect_data_fixture.h"

namespace tarn {
namespace {

/// Every key of a template; the images and effects out of hit-point order.
const char* const FullTemplate = R"(<brick_template id="red" setting="classic" shape="1" size="40 34.641"
    max_hp="4" flag="34" mass="2.5" angle="0.785" score="150" light_k="0.6" physical_state="3"
    move_restraint="1 0" hp_from_hard_side="2" sound="hit" invulnerable_sound="clank" feed_back="shake"
    destruction_effect="burst" gem_effect="gem">
    <image hp="3" image_id="red"/>
    <image hp="1" image_id="red_cracked"/>
    <effect id="blink" type="phasing_effect" phasing_period="500" phasing_alpha="80"/>
    <effect id="glow" type="light_effect" big_radius="30"/>
    <predefined_effect id="sparks"/>
</brick_template>)";

class BrickTemplateTest : public test::EffectDataFixture {
protected:
    static BrickTemplatePtr Read(const std::string& xml) {
        return new CBrickTemplate(test::Parse(xml)->GetFirstChild());
    }
    static std::string Saved(const CBrickTemplate& brickTemplate) {
        brio::misc::CXmlWriter writer(false);
        {
            brio::misc::CXmlElement root(writer, "BrickTemplates");
            brickTemplate.Save(root);
        }
        return test::WrittenText(writer);
    }
    static CBrickTemplate::Image Picture(const wchar_t* id) {
        return CBrickTemplate::Image(std::wstring(id));
    }
};

TEST_F(BrickTemplateTest, TheDefaultTemplate) {
    const CBrickTemplate plain;
    EXPECT_EQ(plain.GetSetting(), L"");
    EXPECT_EQ(plain.GetShape(), CBrickTemplate::ShapeRectangle);
    EXPECT_EQ(plain.GetShapeSize().x, 50.0f);
    EXPECT_EQ(plain.GetShapeSize().y, 26.0f);
    EXPECT_EQ(plain.GetMaxHp(), 3);
    EXPECT_EQ(plain.GetMass(), 1.0f);
    EXPECT_EQ(plain.GetLightCoefficient(), 1.0f);
    EXPECT_EQ(plain.GetFlags(), 0u);
    EXPECT_EQ(plain.GetPhysicalState(), CBrickTemplate::PhysicalDynamic);
    EXPECT_TRUE(plain.GetImages().empty());
    EXPECT_TRUE(plain.GetEffects().empty());
    EXPECT_FALSE(plain.GetDestroyEffect());
    EXPECT_EQ(plain.GetMaxHpImage(), nullptr);

    // With sets loaded the first set's id is the default setting.
    const brio::test::TempDir dir("templates");
    std::ofstream(dir.Path() / "settings.xml")
        << R"(<?xml version="1.0"?><TarnSettings><setting id="first"/><setting id="second"/></TarnSettings>)";
    ASSERT_TRUE(GetSettingIdList().LoadFile((dir.Path() / "settings.xml").wstring(), L"TarnSettings", false));
    EXPECT_EQ(&CreateSettingIdList(), &CBrickTemplateSets::Instance());
    EXPECT_EQ(CBrickTemplate().GetSetting(), L"first");
}

TEST_F(BrickTemplateTest, EveryKeyIsReadAndWrittenBack) {
    const BrickTemplatePtr red = Read(FullTemplate);
    EXPECT_EQ(red->GetId(), L"red");
    EXPECT_EQ(red->GetSetting(), L"classic");
    EXPECT_EQ(red->GetShape(), CBrickTemplate::ShapeTriangle);
    EXPECT_EQ(red->GetBodyShape(), physics::ShapeTriangle);
    EXPECT_EQ(red->GetShapeSize().y, 34.641f);
    EXPECT_EQ(red->GetMaxHp(), 4);
    EXPECT_EQ(red->GetFlags(), CBrickTemplate::FlagHardSide | CBrickTemplate::FlagIgnoresBalls);
    EXPECT_EQ(red->GetMass(), 2.5f);
    EXPECT_EQ(red->GetAngle(), 0.785f);
    EXPECT_EQ(red->GetScore(), 150);
    EXPECT_EQ(red->GetLightCoefficient(), 0.6f);
    EXPECT_EQ(red->GetPhysicalState(), CBrickTemplate::PhysicalRestrained);
    EXPECT_EQ(red->GetRestrainDirection().x, 1.0f);
    EXPECT_EQ(red->GetHpFromHardSide(), 2);
    EXPECT_EQ(red->GetSound(), L"hit");
    EXPECT_EQ(red->GetInvulnerableSound(), L"clank");
    EXPECT_EQ(red->GetFeedBack(), L"shake");
    ASSERT_EQ(red->GetImages().size(), 2u);
    EXPECT_EQ(red->GetImages().begin()->second.GetImageId(), L"red_cracked");
    // The gem effect first, then the children in order.
    ASSERT_EQ(red->GetEffects().size(), 4u);
    EXPECT_EQ(red->GetEffects()[0]->GetType(), L"gem_brick_effect");
    EXPECT_EQ(red->GetEffects()[1]->GetId(), L"blink");
    EXPECT_EQ(red->GetEffects()[3]->GetType(), L"particle_effect");
    ASSERT_TRUE(red->GetDestroyEffect());
    EXPECT_EQ(red->GetDestroyEffect()->GetId(), L"burst");

    const std::string text = Saved(*red);
    const BrickTemplatePtr again(new CBrickTemplate(test::Parse(text)->GetFirstChild().GetFirstChild()));
    EXPECT_EQ(Saved(*again), text);
    ASSERT_EQ(again->GetEffects().size(), red->GetEffects().size());
    for (std::size_t i = 0; i < red->GetEffects().size(); ++i)
        EXPECT_TRUE(again->GetEffects()[i]->Equals(*red->GetEffects()[i])) << i;
    EXPECT_TRUE(again->GetDestroyEffect()->Equals(*red->GetDestroyEffect()));
    EXPECT_EQ(again->GetFlags(), red->GetFlags());
    EXPECT_EQ(again->GetAngle(), red->GetAngle());
}

TEST_F(BrickTemplateTest, ImagesByHitPoints) {
    const BrickTemplatePtr brick = Read(R"(<brick_template id="b" max_hp="3">
        <image hp="0" image_id="zero"/><image hp="1" image_id="one"/><image hp="3" image_id="three"/></brick_template>)");
    struct Case {
        int hp;
        const wchar_t* image;
    } const cases[] = {{2, L"one"}, {1, L"one"}, {3, L"three"}, {9, L"three"}, {0, L"zero"}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        const CBrickTemplate::Image* image = brick->GetImageForHp(c.hp);
        if (!c.image) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetImageId(), c.image);
    }
    EXPECT_EQ(brick->GetMaxHpImage()->GetImageId(), L"three");

    brick->SetHpImage(9, Picture(L"top"));
    brick->SetHpImage(-4, Picture(L"bottom"));
    brick->SetHpImage(1, Picture(L"new_one"));
    ASSERT_EQ(brick->GetImages().size(), 3u);
    EXPECT_EQ(brick->GetImageForHp(3)->GetImageId(), L"top");
    EXPECT_EQ(brick->GetImageForHp(0)->GetImageId(), L"bottom");
    EXPECT_EQ(brick->GetImageForHp(2)->GetImageId(), L"new_one");
}

TEST_F(BrickTemplateTest, CopiesOwnClonesOfTheEffectsAndAssignmentKeepsIdentity) {
    const BrickTemplatePtr red = Read(FullTemplate);
    const CBrickTemplate copy(*red);
    const BrickTemplatePtr clone = red->Clone();
    for (const CBrickTemplate* other : {&copy, static_cast<const CBrickTemplate*>(clone.get())}) {
        ASSERT_EQ(other->GetEffects().size(), red->GetEffects().size());
        for (std::size_t i = 0; i < red->GetEffects().size(); ++i) {
            EXPECT_NE(other->GetEffects()[i], red->GetEffects()[i]);
            EXPECT_TRUE(other->GetEffects()[i]->Equals(*red->GetEffects()[i]));
        }
        EXPECT_NE(other->GetDestroyEffect(), red->GetDestroyEffect());
        EXPECT_TRUE(other->GetDestroyEffect()->Equals(*red->GetDestroyEffect()));
    }

    const BrickTemplatePtr target = Read(R"(<brick_template id="blue"/>)");
    const BrickTemplateRendererPtr renderer = target->CreateRenderer(false);
    *target = *red;
    EXPECT_EQ(renderer->GetTemplate(), target);
    EXPECT_EQ(target->GetRefCount(), 2);
    EXPECT_EQ(target->GetId(), L"red");
    EXPECT_EQ(target->GetImages().size(), 2u);
    EXPECT_NE(target->GetEffects()[1], red->GetEffects()[1]);

    const EffectDataPtr destroy = red->GetDestroyEffect();
    target->SetDestroyEffect(destroy);
    EXPECT_NE(target->GetDestroyEffect(), destroy);
    target->SetDestroyEffect(nullptr);
    EXPECT_FALSE(target->GetDestroyEffect());
    target->ClearEffects();
    target->AddEffect(nullptr);
    target->AddEffect(destroy);
    EXPECT_EQ(target->GetEffects().size(), 1u);
}

TEST_F(BrickTemplateTest, ShapesAndSizes) {
    struct Case {
        const char* shape;
        float width, height;
        float expectedHeight;
        int body;
    } const cases[] = {
        {"0", 30, 12, 12, physics::ShapeBox},
        {"0", -3, -2, 0, physics::ShapeBox},
        {"1", 20, 5, 20 * std::sqrt(3.0f) / 2, physics::ShapeTriangle},
        {"2", 16, 40, 16, physics::ShapeSphere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const BrickTemplatePtr brick =
            Read(std::string("<brick_template id=\"s\" shape=\"") + c.shape + "\"/>");
        brick->SetShapeSize(c.width, c.height);
        EXPECT_EQ(brick->GetShapeSize().x, std::max(c.width, 0.0f));
        EXPECT_FLOAT_EQ(brick->GetShapeSize().y, c.expectedHeight);
        EXPECT_EQ(brick->GetBodyShape(), c.body);
    }
    EXPECT_EQ(BodyShapeOfTemplateShape(7), physics::ShapeBox);
}

TEST_F(BrickTemplateTest, BadInputIsLoggedAndTheRestLoads) {
    const BrickTemplatePtr odd = Read(R"(<brick_template shape="5" max_hp="many" score="7" size="wide"/>)");
    EXPECT_EQ(odd->GetId(), L"");
    EXPECT_EQ(odd->GetShape(), CBrickTemplate::ShapeRectangle);
    EXPECT_EQ(odd->GetMaxHp(), 3);
    EXPECT_EQ(odd->GetScore(), 7);
    EXPECT_EQ(odd->GetShapeSize().x, 50.0f);
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"no id").empty());
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"shape outside 0..2").empty());
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"size").empty());
    EXPECT_FALSE(m_Log.FindRecords(L"core", L"attribute max_hp in group brick_template").empty());

    // A missing picture is an image without texture.
    const BrickTemplatePtr blank =
        Read(R"(<brick_template id="b"><image hp="1" image_id="nowhere"/></brick_template>)");
    EXPECT_EQ(blank->GetImageForHp(1)->GetImage().GetTexture(), nullptr);
}

TEST_F(BrickTemplateTest, SetsKeepTheFirstTemplateOfAnIdAndFindInListOrder) {
    const brio::test::TempDir dir("sets");
    std::ofstream(dir.Path() / "settings.xml") << R"(<?xml version="1.0"?><TarnSettings>
        <setting id="classic"><BrickTemplates>
            <brick_template id="red" score="1"/><brick_template id="red" score="2"/><brick_template id="Blue"/>
        </BrickTemplates></setting>
        <setting id="later"><BrickTemplates><brick_template id="red" score="3"/><brick_template id="green"/></BrickTemplates></setting>
        <other id="odd"/>
    </TarnSettings>)";
    std::ofstream(dir.Path() / "usersettings.xml") << R"(<?xml version="1.0"?><UserTarnSettings>
        <setting id="mine"><BrickTemplates><brick_template id="green" score="4"/><brick_template id="pink"/></BrickTemplates></setting>
    </UserTarnSettings>)";
    CBrickTemplateSets sets;
    EXPECT_EQ(sets.GetDefaultSettingId(), L"");
    ASSERT_TRUE(sets.LoadFile((dir.Path() / "settings.xml").wstring(), L"TarnSettings", false));
    ASSERT_TRUE(sets.LoadFile((dir.Path() / "usersettings.xml").wstring(), L"UserTarnSettings", true));
    EXPECT_FALSE(sets.LoadFile((dir.Path() / "missing.xml").wstring(), L"Missing", false));

    ASSERT_EQ(sets.GetSettings().size(), 4u);
    EXPECT_EQ(sets.GetDefaultSettingId(), L"classic");
    const GameSetting& classic = sets.GetSettings().front();
    ASSERT_EQ(classic.templates.size(), 2u);
    EXPECT_EQ(classic.templates.begin()->first, L"Blue");  // by character code
    EXPECT_EQ(sets.FindTemplate(L"red")->GetScore(), 1);
    EXPECT_EQ(sets.FindTemplate(L"red")->GetSetting(), L"classic");
    EXPECT_EQ(sets.FindTemplate(L"green")->GetScore(), 0);
    EXPECT_EQ(sets.FindTemplate(L"pink")->GetSetting(), L"mine");
    EXPECT_FALSE(sets.FindTemplate(L"grey"));
    EXPECT_EQ(std::next(sets.GetSettings().begin(), 2)->id, L"odd");  // every sibling is a set
    EXPECT_TRUE(sets.FindSetting(L"mine")->user);
    EXPECT_FALSE(sets.FindSetting(L"later")->user);
    EXPECT_EQ(sets.FindSetting(L"none"), sets.end());

    // Loading again replaces the group in the settings tree.
    ASSERT_TRUE(sets.LoadFile((dir.Path() / "settings.xml").wstring(), L"TarnSettings", false));
    EXPECT_EQ(m_App.GetSettings().EnumChildren(L"TarnSettings"), 1u);
}

/// An editor's copy answers GetMaxHpImage with the image of its own hit points.
class CurrentImageTemplate : public CBrickTemplate {
public:
    using CBrickTemplate::CBrickTemplate;
    const Image* GetMaxHpImage() const override { return GetImageForHp(1); }
};

TEST_F(BrickTemplateTest, TheRendererDrawsTheHighestOrTheCurrentImage) {
    const BrickTemplatePtr brick(new CurrentImageTemplate(test::Parse(R"(<brick_template id="b">
        <image hp="1" image_id="one"/><image hp="3" image_id="three"/>
        <effect type="phasing_effect"/><effect type="light_effect"/></brick_template>)")
                                                              ->GetFirstChild()));
    EXPECT_EQ(brick->CreateRenderer(false)->GetImage()->GetImageId(), L"three");
    const BrickTemplateRendererPtr current = brick->CreateRenderer(true);
    EXPECT_EQ(current->GetImage()->GetImageId(), L"one");
    EXPECT_TRUE(current->DrawsCurrentImage());
    ASSERT_EQ(current->GetEffectRenderers().size(), 2u);
    EXPECT_EQ(typeid(*current->GetEffectRenderers()[0]), typeid(CPhasingEffectRenderer));

    brick->ClearEffects();
    current->UpdateEffectRenderers();
    EXPECT_TRUE(current->GetEffectRenderers().empty());
}

TEST_F(BrickTemplateTest, TheWidgetIsFinishedWithoutRendererOrWhenAPictureLessTemplateRanOut) {
    // A particle decoration without a system runs out at its first update.
    const char* const spent = R"(<predefined_effect id="sparks"/>)";
    const BrickTemplatePtr pictured =
        Read(std::string(R"(<brick_template id="p"><image hp="1" image_id="one"/>)") + spent +
             "</brick_template>");
    const BrickTemplatePtr bare =
        Read(std::string(R"(<brick_template id="q">)") + spent + "</brick_template>");
    const BrickTemplatePtr quiet =
        Read(R"(<brick_template id="r"><effect type="phasing_effect"/></brick_template>)");

    const boost::intrusive_ptr<CBrickTemplateRendererWidget> widget(new CBrickTemplateRendererWidget);
    EXPECT_TRUE(widget->IsFinished());
    struct Case {
        BrickTemplatePtr brickTemplate;
        bool finished;
    } const cases[] = {{pictured, false}, {bare, true}, {quiet, false}, {nullptr, true}};
    for (const Case& c : cases) {
        widget->SetRenderer(c.brickTemplate ? c.brickTemplate->CreateRenderer(false) : nullptr);
        EXPECT_EQ(widget->IsFinished(), !c.brickTemplate);
        widget->UpdateTree();
        EXPECT_EQ(widget->IsFinished(), c.finished) << (c.brickTemplate ? "template" : "none");
    }

    const boost::intrusive_ptr<CBrickTemplateRendererWidget> sized(
        new CBrickTemplateRendererWidget(bare->CreateRenderer(false), 80, 40));
    EXPECT_EQ(sized->GetSize().x, 80.0f);
    EXPECT_EQ(sized->GetRenderer()->GetTemplate(), bare);
    EXPECT_FALSE(sized->IsFinished());

    brio::gui::CWidget* made = brio::gui::GetWidgetFactory().CreateObject(L"brick_template_renderer_widget");
    const brio::gui::CBaseWidget::WidgetPtr owned(made);
    ASSERT_NE(dynamic_cast<CBrickTemplateRendererWidget*>(made), nullptr);
}

}  // namespace
}  // namespace tarn
