// The brick-template editor's model over two template sets and a campaign: typed field values, the
// ids of new templates, commits that keep, move or refuse a template, and deletes with the use check.
#include "editors/brick/template_editing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/sound/audio_manager.h"
#include "game/level_data/campaigns.h"
#include "support/log_service.h"
#include "tests/game/fx/recording_audio_device.h"

namespace tarn::be {
namespace {

using brio::gui::CEditWidget;

boost::intrusive_ptr<CEditWidget> Edit(const std::wstring& text) {
    boost::intrusive_ptr<CEditWidget> edit(new CEditWidget());
    edit->SetText(text);
    return edit;
}

BrickTemplatePtr Template(const std::wstring& id, const std::wstring& setting, bool withImage = true) {
    BrickTemplatePtr made(new CBrickTemplate());
    made->SetId(id);
    made->SetSetting(setting);
    if (withImage) made->SetHpImage(3, CBrickTemplate::Image(L"red"));
    return made;
}

class TemplateEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        brio::test::LogService::Instance().Clear();
        CTemplateEditing::ResetNewIdCounter();
        for (const wchar_t* id : {L"first", L"second"}) {
            GameSetting set;
            set.id = id;
            sets.GetSettings().push_back(set);
        }
        Add(Template(L"red", L"first"));
        Add(Template(L"blue", L"first"));
        Add(Template(L"bare", L"second", false));
        editing.SetMessageWindow([this](const std::wstring& id) { shown.push_back(id); });
    }
    void Add(const BrickTemplatePtr& t) { sets.FindSetting(t->GetSetting())->templates[t->GetId()] = t; }
    /// A campaign with one level whose layer has a brick of the template.
    void UseInALevel(const BrickTemplatePtr& t, bool inGroup) {
        le::CCampaign campaign;
        le::Level level;
        le::Layer layer;
        le::Brick brick;
        brick.Template = t;
        if (inGroup) {
            layer.Groups.emplace_back();
            layer.Groups.back().Objects.Bricks.push_back(brick);
        } else {
            layer.Objects.Bricks.push_back(brick);
        }
        level.Data.Layers.push_back(layer);
        campaign.AddLevel(le::Level());  // a level without the template first
        campaign.AddLevel(level);
        campaigns.AddCampaign(campaign, false);
    }
    BrickTemplatePtr Red() { return Find(L"first", L"red"); }
    BrickTemplatePtr Blue() { return Find(L"first", L"blue"); }
    BrickTemplatePtr Find(const wchar_t* set, const wchar_t* id) {
        const auto& templates = sets.FindSetting(set)->templates;
        const auto it = templates.find(id);
        return it == templates.end() ? nullptr : it->second;
    }

    CBrickTemplateSets sets;
    le::CCampaigns campaigns;
    CTemplateEditing editing{sets, campaigns};
    std::vector<std::wstring> shown;
};

TEST_F(TemplateEditingTest, TypedValuesAreReadLimitedAndFittedToTheShape) {
    struct Case {
        const char* name;
        CBrickTemplate::Shapes shape;
        bool (CTemplateEditing::*apply)(const CTemplateEditing::EditPtr&);
        const wchar_t* text;
        bool changed;
        float width, height;
    };
    const float triangle = 30.0f * std::sqrt(3.0f) / 2;
    // A refused text also asks for the form again, which shows the kept size.
    const Case cases[] = {
        {"circle width", CBrickTemplate::ShapeCircle, &CTemplateEditing::ApplyWidth, L"30", true, 30, 30},
        {"triangle width", CBrickTemplate::ShapeTriangle, &CTemplateEditing::ApplyWidth, L"30", true, 30,
         triangle},
        {"rectangle width", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyWidth, L"30", true, 30,
         26},
        {"rectangle height", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyHeight, L"12.5", true,
         50, 12.5f},
        {"height and letters", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyHeight, L"12.5x", true,
         50, 26},
        {"width of 0", CBrickTemplate::ShapeTriangle, &CTemplateEditing::ApplyWidth, L"0", true, 50,
         50.0f * std::sqrt(3.0f) / 2},
        {"negative width", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyWidth, L"-4", true, 50,
         26},
        {"letters", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyWidth, L"wide", true, 50, 26},
        {"below 0.001 off", CBrickTemplate::ShapeRectangle, &CTemplateEditing::ApplyWidth, L"50.0005", false,
         50, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrickTemplatePtr t = Template(L"t", L"first");
        t->SetShape(c.shape);
        t->SetShapeSize(50, 26);
        editing.Select(t);
        EXPECT_EQ((editing.*c.apply)(Edit(c.text)), c.changed);
        EXPECT_FLOAT_EQ(editing.GetEdited()->GetShapeSize().x, c.width);
        EXPECT_NEAR(editing.GetEdited()->GetShapeSize().y, c.height, 1e-4);
    }
    EXPECT_EQ(Red()->GetShapeSize().x, 50.0f);  // only copies change

    editing.Select(Red());
    CEditorBrickTemplate& copy = *editing.GetEdited();
    EXPECT_TRUE(editing.ApplyAngle(Edit(L"90")));
    EXPECT_FLOAT_EQ(copy.GetAngle(), 1.57075f);
    EXPECT_NEAR(AngleInDegrees(copy.GetAngle()), 90.0f, 1e-4);
    copy.SetCurrentHp(3);
    EXPECT_TRUE(editing.ApplyMaxHp(Edit(L"1")));
    EXPECT_EQ(copy.GetMaxHp(), 1);
    EXPECT_EQ(copy.GetCurrentHp(), 1);
    EXPECT_TRUE(editing.ApplyMaxHp(Edit(L"4")));
    EXPECT_TRUE(editing.ApplyMaxHp(Edit(L"four")));  // refused: the form shows 4 again
    EXPECT_EQ(copy.GetMaxHp(), 4);
    EXPECT_TRUE(editing.ApplyMass(Edit(L"-5")));
    EXPECT_EQ(copy.GetMass(), 1.0f);
    EXPECT_FALSE(editing.ApplyHpFromHardSide(Edit(L"0")));  // the value it holds, outside 1 .. 1000
    EXPECT_TRUE(editing.ApplyHpFromHardSide(Edit(L"-3")));
    EXPECT_EQ(copy.GetHpFromHardSide(), 0);
    boost::intrusive_ptr<brio::gui::CSliderWidget> slider(new brio::gui::CSliderWidget());
    slider->SetValue(0.25f, false);
    EXPECT_TRUE(editing.ApplyLightK(slider));
    EXPECT_EQ(copy.GetLightCoefficient(), 0.25f);
    EXPECT_FALSE(editing.ApplyLightK(nullptr));

    editing.Select(nullptr);
    EXPECT_FALSE(editing.ApplyWidth(Edit(L"10")));  // nothing edited
}

TEST_F(TemplateEditingTest, ShapesChoicesAndIds) {
    editing.Select(Red());
    CEditorBrickTemplate& copy = *editing.GetEdited();
    EXPECT_TRUE(editing.ApplyWidth(Edit(L"70")));
    EXPECT_TRUE(editing.ApplyShape(1));
    EXPECT_EQ(copy.GetShape(), CBrickTemplate::ShapeTriangle);
    EXPECT_FLOAT_EQ(copy.GetShapeSize().x, 50);  // the typed width is replaced
    EXPECT_NEAR(copy.GetShapeSize().y, 43.30f, 0.01f);
    EXPECT_FALSE(editing.ApplyShape(1));
    EXPECT_TRUE(editing.ApplyShape(7));
    EXPECT_EQ(copy.GetShapeSize(), brio::misc::Vector<float>(50, 50));
    EXPECT_TRUE(editing.ApplyShape(0));
    EXPECT_EQ(copy.GetShapeSize(), brio::misc::Vector<float>(50, 26));

    EXPECT_TRUE(editing.ApplySound(2, L"clank"));
    EXPECT_EQ(copy.GetSound(), L"clank");
    EXPECT_TRUE(editing.ApplySound(0, L"(none)"));
    EXPECT_EQ(copy.GetSound(), L"");
    EXPECT_FALSE(editing.ApplySound(0, L"(none)"));
    EXPECT_TRUE(editing.ApplyFlag(true, CBrickTemplate::FlagImmortal));
    EXPECT_FALSE(editing.ApplyFlag(true, CBrickTemplate::FlagImmortal));
    EXPECT_TRUE(editing.ApplyFlag(false, CBrickTemplate::FlagImmortal));
    EXPECT_EQ(copy.GetFlags(), 0u);

    EXPECT_FALSE(editing.ApplyId(L"blue"));  // another set's template
    EXPECT_FALSE(editing.ApplyId(L"red"));   // its own id
    EXPECT_TRUE(editing.ApplyId(L"green"));
    editing.Select(Blue());
    EXPECT_FALSE(editing.ApplyId(L"green"));  // another edited copy has it
    editing.Select(Red());
    EXPECT_EQ(editing.GetEdited(), &copy);  // the copy outlives a change of selection
    EXPECT_TRUE(editing.ApplyId(L"red"));   // its template's own id comes back
    EXPECT_EQ(copy.GetId(), L"red");

    // A typed id stays when a new top picture comes; an id the designer did not type follows it.
    copy.AddHpImage(CBrickTemplate::Image(L"red_big"), 4);
    EXPECT_FALSE(editing.TakeTopImageId());
    EXPECT_EQ(copy.GetId(), L"red");
    editing.Select(Blue());
    ASSERT_NE(editing.GetEdited(), nullptr);
    editing.GetEdited()->AddHpImage(CBrickTemplate::Image(L"blue_big"), editing.GetEdited()->GetMaxHp() + 1);
    EXPECT_TRUE(editing.TakeTopImageId());
    EXPECT_EQ(editing.GetEdited()->GetId(), L"blue_big");
}

TEST_F(TemplateEditingTest, NewTemplatesTakeTheFirstFreeNumberedId) {
    EXPECT_EQ(MakeNumberedId(L"brick_template", 0), L"brick_template_0000");
    EXPECT_EQ(MakeNumberedId(L"brick_template", 7), L"brick_template_0007");
    EXPECT_EQ(MakeNumberedId(L"brick_template", 10), L"brick_template_00010");
    EXPECT_EQ(MakeNumberedId(L"brick_template", 999), L"brick_template_00999");
    EXPECT_EQ(MakeNumberedId(L"brick_template", 10000), L"brick_template_10000");

    const BrickTemplatePtr a = editing.NewTemplate(L"second", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetId(), L"brick_template_0000");
    EXPECT_EQ(a->GetShape(), CBrickTemplate::ShapeCircle);
    EXPECT_EQ(a->GetShapeSize(), brio::misc::Vector<float>(50, 26));
    ASSERT_EQ(a->GetImages().size(), 1u);
    EXPECT_EQ(a->GetImages().begin()->first, 1);
    EXPECT_EQ(a->GetImages().begin()->second.GetImageId(), L"bricks_circ_blank");
    EXPECT_EQ(Find(L"second", L"brick_template_0000"), a);
    EXPECT_EQ(editing.GetSelected(), a);

    const BrickTemplatePtr b = editing.NewTemplate(L"first", 0);
    EXPECT_EQ(b->GetId(), L"brick_template_0001");
    EXPECT_EQ(b->GetImages().begin()->second.GetImageId(), L"bricks_rect_blank");

    EXPECT_EQ(editing.NewTemplate(L"planets", 2), nullptr);
    EXPECT_TRUE(brio::test::LogService::Instance().HasRecord(L"lua", L"planets"));
    // The counter is shared by every editor and stays at the last number taken.
    sets.FindSetting(L"first")->templates.erase(L"brick_template_0001");
    CTemplateEditing other(sets, campaigns);
    EXPECT_EQ(other.NewTemplate(L"first", 2)->GetId(), L"brick_template_0001");
}

TEST_F(TemplateEditingTest, CommitsKeepMoveOrRefuse) {
    const BrickTemplatePtr red = Red();
    editing.Select(red);
    editing.GetEdited()->SetMass(7);
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);
    EXPECT_EQ(Find(L"first", L"red"), red);  // the same object
    EXPECT_EQ(red->GetMass(), 7.0f);

    auto& log = brio::test::LogService::Instance();
    log.Clear();
    editing.ApplySetting(L"second");
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);
    EXPECT_EQ(Find(L"first", L"red"), nullptr);
    const BrickTemplatePtr moved = Find(L"second", L"red");
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, red);
    EXPECT_EQ(moved->GetSetting(), L"second");
    EXPECT_EQ(dynamic_cast<CEditorBrickTemplate*>(moved.get()), nullptr);  // a plain template
    EXPECT_TRUE(log.FindRecords(L"lua", L"sett1").empty());  // no trace of the sets walked

    // The same copy again: it now belongs to the moved template, which takes the later edit.
    editing.GetEdited()->SetScore(40);
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);
    EXPECT_EQ(Find(L"second", L"red"), moved);
    EXPECT_EQ(moved->GetScore(), 40);

    editing.ApplySetting(L"gone");
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::NoSet);
    EXPECT_EQ(Find(L"second", L"red"), moved);  // still in its set

    editing.Select(Find(L"second", L"bare"));
    editing.GetEdited()->SetMass(3);
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::NoImages);
    EXPECT_EQ(Find(L"second", L"bare")->GetMass(), 1.0f);

    // A set that already holds another template of that id keeps both where they are.
    Add(Template(L"blue", L"second"));
    editing.Select(Blue());
    editing.ApplySetting(L"second");
    shown.clear();
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::IdTaken);
    EXPECT_NE(Find(L"first", L"blue"), nullptr);
    EXPECT_EQ(shown, std::vector<std::wstring>{IdTakenWindowId});
}

TEST_F(TemplateEditingTest, ATemplateInUseIsNeitherRenamedNorDeleted) {
    int commits = 0;
    editing.SetCommitListener([&commits]() { ++commits; });
    std::wstring onCanvas;
    editing.SetCanvasUse([&onCanvas](const std::wstring& id) { return id == onCanvas; });
    struct Case {
        const char* use;
        std::function<void()> make;
        CTemplateEditing::CommitResult commit;
        CTemplateEditing::DeleteResult remove;
        const wchar_t* renameWindow;
        const wchar_t* deleteWindow;
    };
    using Commit = CTemplateEditing::CommitResult;
    using Delete = CTemplateEditing::DeleteResult;
    const Case cases[] = {
        {"a level's layer", [&] { UseInALevel(Red(), false); }, Commit::UsedByLevel, Delete::UsedByLevel,
         RenameRefusedWindowId, DeleteRefusedWindowId},
        {"a level's group", [&] { UseInALevel(Red(), true); }, Commit::UsedByLevel, Delete::UsedByLevel,
         RenameRefusedWindowId, DeleteRefusedWindowId},
        // Placed since the last save: no level record names it yet.
        {"the canvas", [&] { onCanvas = L"red"; }, Commit::UsedByLevel, Delete::UsedByLevel,
         RenameRefusedWindowId, DeleteRefusedWindowId},
        {"a campaign's bonus brick",
         [&] {
             le::CCampaign campaign;
             campaign.SetBonusBrickTemplate(L"red");
             campaigns.AddCampaign(campaign, false);
         },
         Commit::UsedAsBonusBrick, Delete::UsedAsBonusBrick, BonusBrickRefusedWindowId,
         BonusBrickRefusedWindowId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        campaigns.Clear();
        onCanvas.clear();
        shown.clear();
        c.make();
        editing.Select(Red());
        editing.ApplyId(L"crimson");
        EXPECT_EQ(editing.GetEdited()->GetId(), L"crimson");
        EXPECT_EQ(editing.CommitTemplate(), c.commit);
        EXPECT_EQ(editing.DeleteTemplate(), c.remove);
        EXPECT_EQ(shown, (std::vector<std::wstring>{c.renameWindow, c.deleteWindow}));
        EXPECT_NE(Find(L"first", L"red"), nullptr);
        EXPECT_EQ(Find(L"first", L"crimson"), nullptr);
        // A new top picture does not rename it either.
        editing.ApplyId(L"red");
        editing.GetEdited()->AddHpImage(CBrickTemplate::Image(L"red_big"), 4);
        EXPECT_FALSE(editing.TakeTopImageId());
        EXPECT_EQ(editing.GetEdited()->GetId(), L"red");
        editing.ApplyId(L"crimson");
    }
    EXPECT_EQ(commits, 0);

    editing.Select(Blue());
    EXPECT_EQ(editing.DeleteTemplate(), CTemplateEditing::DeleteResult::Deleted);
    EXPECT_EQ(Find(L"first", L"blue"), nullptr);
    EXPECT_EQ(editing.GetEdited(), nullptr);
    EXPECT_EQ(editing.GetCopies().size(), 1u);  // red's copy stays
    EXPECT_EQ(editing.DeleteTemplate(), CTemplateEditing::DeleteResult::NoTemplate);

    campaigns.Clear();
    onCanvas.clear();
    shown.clear();
    editing.Select(Red());
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);  // renamed now
    EXPECT_NE(Find(L"first", L"crimson"), nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(TemplateEditingTest, AnEmptyOrTakenIdIsRefusedWithAMessage) {
    editing.Select(Red());
    struct Case {
        const wchar_t* typed;
        bool taken;
        std::vector<std::wstring> shown;
    };
    const Case cases[] = {
        {L"", false, {IdEmptyWindowId}},
        {L"blue", false, {IdTakenWindowId}},  // another template of the same set
        {L"bare", false, {IdTakenWindowId}},  // of another set
        {L"red", false, {}},                  // its own: nothing changes, nothing to say
        {L"crimson", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        shown.clear();
        EXPECT_EQ(editing.ApplyId(c.typed), c.taken);
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_EQ(editing.GetEdited()->GetId(), L"crimson");
    // A picture whose id is empty is not taken as the id either.
    shown.clear();
    editing.GetEdited()->AddHpImage(CBrickTemplate::Image(L""), 4);
    EXPECT_FALSE(editing.TakeTopImageId());
    EXPECT_EQ(editing.GetEdited()->GetId(), L"crimson");
    EXPECT_TRUE(shown.empty());
}

TEST_F(TemplateEditingTest, ANewPictureKeepsTheIdOfAUsedTemplateAndItsTypedIdComesBack) {
    UseInALevel(Red(), false);
    editing.Select(Red());
    CEditorBrickTemplate& copy = *editing.GetEdited();
    copy.AddHpImage(CBrickTemplate::Image(L"red_big"), 4);
    EXPECT_FALSE(editing.TakeTopImageId());
    EXPECT_EQ(copy.GetId(), L"red");
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);
    EXPECT_EQ(Find(L"first", L"red")->GetImages().count(4), 1u);

    EXPECT_TRUE(editing.ApplyId(L"crimson"));
    EXPECT_TRUE(editing.ApplyId(L"red"));
    EXPECT_EQ(editing.CommitTemplate(), CTemplateEditing::CommitResult::Committed);
    EXPECT_TRUE(shown.empty());
}

TEST_F(TemplateEditingTest, ASecondSoundStopsTheFirstAndLineZeroPlaysNone) {
    brio::test::TempDir dir{"template_sounds"};
    std::ofstream(dir.Path() / "ding.wav") << "RIFF ding";
    double now = 0.0;
    brio::core::CTimeManager time{[&now] { return now; }};
    auto device = std::make_unique<test::CRecordingAudioDevice>();
    brio::sound::CAudioManager audio(time.AttachTimer(L"AudioManager"), std::move(device));
    for (const wchar_t* id : {L"ding", L"dong"})
        ASSERT_TRUE(audio.AddSoundType(id, L"sfx", dir.File("ding.wav"), -1));
    editing.SetAudioManager(&audio);

    editing.Select(nullptr);  // no template needed
    editing.PlaySound(1, L"ding");
    const unsigned int first = editing.GetSoundHandle();
    ASSERT_NE(first, 0u);
    audio.Update();
    EXPECT_TRUE(audio.IsSoundPlaying(first));
    editing.PlaySound(2, L"dong");
    audio.Update();
    EXPECT_FALSE(audio.IsSoundPlaying(first));
    EXPECT_TRUE(audio.IsSoundPlaying(editing.GetSoundHandle()));
    editing.PlaySound(0, L"(none)");
    EXPECT_EQ(editing.GetSoundHandle(), 0u);
    editing.SetAudioManager(nullptr);
}

}  // namespace
}  // namespace tarn::be
