// The object property dialogs run modally over a test window on the controls of a small level: two
// layers of images, a light, a group, special objects and two paths; fields typed and committed by
// synthetic keys and focus changes.
#include "editors/level/object_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/layer.h"
#include "editors/level/light_control.h"
#include "editors/level/node_types.h"
#include "editors/level/special_object_dialogs.h"
#include "engine/core/settings.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "modal_dialog_fixture.h"
#include "support/log_service.h"

namespace tarn::le {
namespace {

using brio::gui::CCheckboxWidget;
using brio::gui::CComboBoxWidget;
using brio::gui::CEditWidget;
using brio::gui::CSliderWidget;
using brio::misc::Vector;
using brio::platform::VK_ESCAPE;
using brio::platform::VK_RETURN;
using Step = std::function<void()>;

/// A dialog window with the family's fields (and the size fields when full), then extra.
std::string FamilyWindow(const std::string& id, bool full, const std::string& extra = "",
                         const std::string& leftOut = "") {
    std::string xml = "<window id=\"" + id + "\" width=\"300\" height=\"300\">";
    std::vector<std::string> edits = {"edit_id",  "edit_x",     "edit_y",   "edit_alpha",
                                      "edit_red", "edit_green", "edit_blue"};
    if (full) edits.insert(edits.end(), {"edit_width", "edit_height", "edit_angle"});
    for (const std::string& edit : edits)
        if (edit != leftOut)
            xml += "<edit_widget id=\"" + edit + "\" edit_template=\"edit\" width=\"60\" height=\"12\"/>";
    for (const char* slider : {"slider_alpha", "slider_red", "slider_green", "slider_blue"})
        if (slider != leftOut)
            xml += std::string("<slider_widget id=\"") + slider + "\" width=\"60\" height=\"8\"/>";
    xml += R"(<combobox_widget id="combo_paths" combobox_template="combo" width="60" height="10"/>
        <checkbox_widget id="check_snap"/>
        <button_widget id="ok" x="10" y="270" width="40" height="20"/>
        <button_widget id="cancel" x="60" y="270" width="40" height="20"/>)";
    return xml + extra + "</window>";
}

std::string Windows() {
    return "<GUI>" + FamilyWindow("dialog_object_edit", true) + FamilyWindow("dialog_group_edit", true) +
           FamilyWindow("dialog_special_object_edit", true) +
           FamilyWindow("dialog_black_hole_edit", true,
                        R"(<edit_widget id="edit_mass" edit_template="edit" width="60" height="12"/>
                           <edit_widget id="edit_radius" edit_template="edit" width="60" height="12"/>
                           <checkbox_widget id="check_clockwise"/>)") +
           FamilyWindow(
               "dialog_portal_edit", true,
               R"(<combobox_widget id="combobox_portal_ids" combobox_template="combo" width="60" height="10"/>)") +
           FamilyWindow(
               "dialog_image_edit", true,
               R"(<combobox_widget id="filter_setting" combobox_template="combo" width="60" height="10">
                             <line text="every"/></combobox_widget>
                           <combobox_widget id="filter_shape" combobox_template="combo" width="60" height="10">
                             <line text="any"/><line text="rect"/></combobox_widget>
                           <fixed_table_widget id="image_list" cell_size_x="16" cell_size_y="16"
                             size_in_imagebox_x="2" size_in_imagebox_y="0" visible_height="3"/>)") +
           FamilyWindow("dialog_light_edit", false,
                        R"(<edit_widget id="inner_radius" edit_template="edit" width="60" height="12"/>
                           <edit_widget id="outer_radius" edit_template="edit" width="60" height="12"/>)") +
           FamilyWindow("dialog_sparse_edit", true, "", "edit_y") + R"(
        <window id="dialog_object_id_empty" width="100" height="50"/>
        <window id="dialog_number_out_of_range" width="100" height="50"/>
        <window id="dialog_incorrect_characters" width="100" height="50"/>
        <window id="dialog_object_id_already_used" width="100" height="50"/>
      </GUI>)";
}

class ObjectDialogsTest : public test::LayersDialogTest {
protected:
    void SetUp() override {
        LayersDialogTest::SetUp();
        LoadAppSettings(Windows());
        LoadFieldTemplates();
        LoadAppSettings(R"(<Game><SpecialObjects><kinds>
            <special_object id="black_hole_special_object"/><special_object id="entrance_portal_special_object"/>
            <special_object id="exit_portal_special_object"/><special_object id="ball_generator_special_object"/>
            </kinds></SpecialObjects></Game>)");
        m_PreviousRefit = SetSelectionRefit([this](CLevelEditorMainWindow*) { ++m_Refits; });
        for (const auto& [name, from, to] :
             {std::tuple{L"line", Vector<float>(0, 0), Vector<float>(100, 0)},
              std::tuple{L"down", Vector<float>(0, 0), Vector<float>(0, 100)}}) {
            CPath path;
            path.SetName(name);
            path.AddPoint(from);
            path.AddPoint(to)->SetLine(true);
            path.UpdateLength();
            m_Paths->AddPath(path);
        }
        AddLayer();
        AddLayer();
    }
    void TearDown() override {
        SetSelectionRefit(m_PreviousRefit);
        GetSettingIdList().Clear();
        ModalDialogTest::TearDown();
    }

    CImageControl* Image(const std::wstring& id, float x, float y, const std::wstring& image = L"",
                         std::size_t layer = 0) {
        le::Image record;
        record.Id = id;
        record.Pos = {x, y};
        record.Size = {40, 20};
        record.image.SetImage(image);
        return Add<CImageControl>(record, TreeNodeImage, layer);
    }
    CLightControl* Lamp(const std::wstring& id, float inner, float outer) {
        Light record;
        record.Id = id;
        record.InnerCircle = inner;
        record.OuterCircle = outer;
        return Add<CLightControl>(record, TreeNodeLight);
    }
    CSpecialObjectControl* Special(const std::wstring& id, const wchar_t* kind, float x = 0) {
        CSpecialObject record;
        record.Id = id;
        record.Pos = {x, 50};
        record.SetTemplate(kind);
        return Add<CSpecialObjectControl>(record, TreeNodeSpecialObject);
    }
    static CBlackHoleParam& Hole(const CSpecialObjectControl* control) {
        return dynamic_cast<CBlackHoleParam&>(*control->GetParam());
    }
    static CPortalParam& Portal(const CSpecialObjectControl* control) {
        return dynamic_cast<CPortalParam&>(*control->GetParam());
    }

    /// Loads the dialog from its window and runs it with these steps.
    int Run(CObjectDialogBase& dialog, const std::wstring& id, std::vector<Step> steps) {
        m_Dialog = &dialog;
        return RunSteps(
            [&] {
                LoadObjectDialog(dialog, id);
                return RunObjectDialog(dialog, *m_Opener);
            },
            std::move(steps));
    }
    template <class Widget>
    Widget& Field(const wchar_t* id) const {
        return dynamic_cast<Widget&>(*m_Dialog->GetWidget(id, true));
    }
    CEditWidget& Edit(const wchar_t* id) const { return Field<CEditWidget>(id); }
    /// Focus in the field, the text typed, the focus taken away: the field commits.
    void Enter(const wchar_t* id, const std::wstring& text) {
        CEditWidget& edit = Edit(id);
        m_Dialog->SetChildFocused(&edit);
        edit.SetText(L"");
        Type(text);
        m_Dialog->SetChildFocused(nullptr);
    }
    std::wstring Text(const wchar_t* id) const { return Edit(id).GetText(); }

    CObjectDialogBase* m_Dialog = nullptr;
    int m_Refits = 0;
    SelectionRefit m_PreviousRefit;
};

TEST(ObjectDialogNumbersTest, FloatTextShowsSevenDigits) {
    EXPECT_EQ(FloatText(120), L"120");
    EXPECT_EQ(FloatText(0.5f), L"0.5");
    EXPECT_EQ(FloatText(100.0f / 3), L"33.33333");
    EXPECT_EQ(FloatText(12345678), L"1.234568e+07");
}

TEST_F(ObjectDialogsTest, PositionFieldsOverOneAndSeveralControls) {
    const struct {
        std::vector<float> xs;
        const wchar_t* idText;
        bool idDisabled;
        const wchar_t* xText;
    } cases[] = {
        {{10}, L"p0", false, L"10"},
        {{10, 10}, L"multiple objects", true, L"10"},
        {{10, 20}, L"multiple objects", true, L""},
    };
    int serial = 0;
    for (const auto& c : cases) {
        std::vector<CImageControl*> images;
        for (float x : c.xs)
            images.push_back(Image(L"p" + std::to_wstring(serial++), x, images.size() * 7.0f));
        boost::intrusive_ptr<CDialogImageEdit> dialog(
            new CDialogImageEdit(nullptr, images, &m_Layers, m_Paths));
        m_Refits = 0;
        EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                      EXPECT_EQ(Text(L"edit_id"), c.idText);
                      EXPECT_EQ(Edit(L"edit_id").GetFlags() & brio::gui::FlagDisabled ? true : false,
                                c.idDisabled);
                      EXPECT_EQ(Text(L"edit_x"), c.xText);
                      EXPECT_EQ(Text(L"edit_y"), images.size() == 1 ? L"0" : L"");
                      // Letters, a blank before or after and an empty field change nothing: refused,
                      // but for an empty field over several, which shows none.
                      for (const wchar_t* refused : {L"abc", L"100 ", L" 100", L""}) {
                          if (*refused || images.size() == 1) AnswerNextMessage();
                          Enter(L"edit_x", refused);
                          EXPECT_EQ(Text(L"edit_x"), c.xText) << brio::misc::WideToUtf8(refused);
                      }
                      for (std::size_t i = 0; i < images.size(); ++i)
                          EXPECT_EQ(images[i]->GetPos().x, c.xs[i]);
                      Enter(L"edit_x", L"100");
                      EXPECT_EQ(Text(L"edit_x"), L"100");
                      Key(VK_RETURN);
                  }}),
                  1);
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i]->GetPos(), Vector<float>(100, i * 7.0f));
            EXPECT_EQ(images[i]->GetData().Pos, Vector<float>(100, i * 7.0f));
        }
        EXPECT_EQ(m_Refits, 5);  // each commit of "edit_x"
        EXPECT_EQ(m_Messages.size(), images.size() == 1 ? 4u : 3u);
    }
}

TEST_F(ObjectDialogsTest, PlacesAndSidesOutOfRangeAreRefusedWithAMessage) {
    CImageControl* image = Image(L"p", 10, 20);
    image->SetSize(40, 30);
    const struct {
        const wchar_t* field;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"edit_x", L"-99999", L"10"},
        {L"edit_y", L"1000000000000", L"20"},
        {L"edit_width", L"-1", L"40"},
        {L"edit_height", L"10001", L"30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.field) + L" " + c.typed));
        boost::intrusive_ptr<CDialogImageEdit> dialog(
            new CDialogImageEdit(nullptr, {image}, &m_Layers, m_Paths));
        std::wstring shown;
        EXPECT_EQ(Run(*dialog, L"dialog_image_edit",
                      {[&] { Enter(c.field, c.typed); }, CloseMessage(),
                       [&] {
                           shown = Text(c.field);
                           Key(VK_RETURN);
                       }}),
                  1);
        EXPECT_EQ(m_Messages, std::vector<std::wstring>{L"dialog_number_out_of_range"});
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(image->GetPos(), Vector<float>(10, 20));
        EXPECT_EQ(image->GetSize(), Vector<float>(40, 30));
    }
}

TEST_F(ObjectDialogsTest, IdChecksInTheirOrder) {
    CImageControl* image = Image(L"sign", 0, 0);
    Image(L"wall", 0, 0, L"", 1);  // another layer
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> messages;
        const wchar_t* id;
    } cases[] = {
        {L"sign", {}, L"sign"},
        {L"", {L"dialog_object_id_empty"}, L"sign"},
        {L"a-b", {L"dialog_incorrect_characters"}, L"sign"},
        {L"wall", {L"dialog_object_id_already_used"}, L"sign"},
        {L"Wall", {}, L"Wall"},  // ids compare case-sensitively
        {L"   ", {}, L"   "},
    };
    for (const auto& c : cases) {
        boost::intrusive_ptr<CDialogImageEdit> dialog(
            new CDialogImageEdit(nullptr, {image}, &m_Layers, m_Paths));
        std::vector<Step> steps = {[&] { Enter(L"edit_id", c.text); }};
        for (std::size_t i = 0; i < c.messages.size(); ++i) steps.push_back(CloseMessage());
        steps.push_back([&] {
            EXPECT_EQ(Text(L"edit_id"), c.id);
            Key(VK_RETURN);
        });
        EXPECT_EQ(Run(*dialog, L"dialog_image_edit", steps), 1) << brio::misc::WideToUtf8(c.text);
        EXPECT_EQ(m_Messages, c.messages) << brio::misc::WideToUtf8(c.text);
        EXPECT_EQ(image->GetName(), c.id);
        EXPECT_EQ(image->GetData().Id, c.id);
        image->SetName(L"sign");
    }

    // Several controls: the disabled field renames nothing.
    CImageControl* other = Image(L"other", 0, 0);
    boost::intrusive_ptr<CDialogImageEdit> dialog(
        new CDialogImageEdit(nullptr, {image, other}, &m_Layers, m_Paths));
    EXPECT_EQ(
        Run(*dialog, L"dialog_image_edit", {[&] { Enter(L"edit_id", L"fresh"); }, [&] { Key(VK_RETURN); }}),
        1);
    EXPECT_EQ(image->GetName(), L"sign");
    EXPECT_EQ(other->GetName(), L"other");
}

TEST_F(ObjectDialogsTest, ColourFieldsAndSlidersKeepTheOtherChannels) {
    CImageControl* a = Image(L"a", 0, 0);
    CImageControl* b = Image(L"b", 0, 0);
    a->SetColor({10, 20, 30, 200});
    b->SetColor({90, 20, 30, 200});
    boost::intrusive_ptr<CDialogImageEdit> dialog(new CDialogImageEdit(nullptr, {a, b}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  EXPECT_EQ(Text(L"edit_red"), L"");
                  EXPECT_EQ(Field<CSliderWidget>(L"slider_red").GetValue(), 0.0f);
                  EXPECT_EQ(Text(L"edit_green"), L"20");
                  EXPECT_EQ(Field<CSliderWidget>(L"slider_alpha").GetValue(), 200.0f * (1.0f / 255.0f));
                  Enter(L"edit_red", L"128");
                  EXPECT_EQ(a->GetColor(), (brio::graphics::Color{128, 20, 30, 200}));
                  EXPECT_EQ(b->GetColor(), (brio::graphics::Color{128, 20, 30, 200}));
                  EXPECT_EQ(Field<CSliderWidget>(L"slider_red").GetValue(), 128.0f * (1.0f / 255.0f));
                  // Out of range or not whole: refused, the channel kept and shown again.
                  for (const wchar_t* refused : {L"300", L"-5", L"4.5", L"1e39"}) {
                      AnswerNextMessage();
                      Enter(L"edit_blue", refused);
                      EXPECT_EQ(a->GetColor().b, 30);
                      EXPECT_EQ(b->GetData().Color.b, 30);
                      EXPECT_EQ(Text(L"edit_blue"), L"30");
                  }
                  Enter(L"edit_blue", L"255");
                  Enter(L"edit_green", L"0");
                  Field<CSliderWidget>(L"slider_alpha").SetValue(0.5f, true);
                  EXPECT_EQ(Text(L"edit_alpha"), L"127");
                  Key(VK_RETURN);
              }}),
              1);
    EXPECT_EQ(a->GetColor(), (brio::graphics::Color{128, 0, 255, 127}));
    EXPECT_EQ(b->GetColor(), (brio::graphics::Color{128, 0, 255, 127}));
    EXPECT_EQ(m_Refits, 0);  // colours do not move the frame
    EXPECT_EQ(m_Messages, std::vector<std::wstring>(4, L"dialog_number_out_of_range"));
}

TEST_F(ObjectDialogsTest, SizeAndAngleFields) {
    CImageControl* a = Image(L"a", 0, 0);
    CImageControl* b = Image(L"b", 0, 0);
    b->SetSize(40, 30);
    boost::intrusive_ptr<CDialogImageEdit> dialog(new CDialogImageEdit(nullptr, {a, b}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  EXPECT_EQ(Text(L"edit_width"), L"40");
                  EXPECT_EQ(Text(L"edit_height"), L"");
                  EXPECT_EQ(Text(L"edit_angle"), L"0");
                  Enter(L"edit_height", L"25");
                  EXPECT_EQ(Text(L"edit_height"), L"25");
                  Enter(L"edit_angle", L"90");
                  EXPECT_EQ(Text(L"edit_angle"), L"90");
                  // Refused: no number, an angle past 36000 degrees either way.
                  for (const auto& [field, text] : {std::pair{L"edit_width", L"x"}, {L"edit_angle", L"36001"},
                                                    {L"edit_angle", L"-1e9"}, {L"edit_angle", L"nan"}}) {
                      AnswerNextMessage();
                      Enter(field, text);
                  }
                  EXPECT_EQ(Text(L"edit_angle"), L"90");
                  Enter(L"edit_angle", L"-36000");
                  Enter(L"edit_angle", L"90");
                  Key(VK_RETURN);
              }}),
              1);
    for (const CImageControl* image : {a, b}) {
        EXPECT_EQ(image->GetSize(), Vector<float>(40, 25));
        EXPECT_EQ(image->GetAngle(), static_cast<float>(90 * 3.1415 / 180));
    }
    // Kept past its run, the dialog takes no more edits.
    CEditWidget& width = Edit(L"edit_width");
    width.SetText(L"99");
    dialog->OnChildAction(L"lost_focus", &width);
    EXPECT_EQ(a->GetSize(), Vector<float>(40, 25));
}

TEST_F(ObjectDialogsTest, PathsAndSnapping) {
    CImageControl* lone = Image(L"lone", 30, 40);
    boost::intrusive_ptr<CDialogImageEdit> dialog(new CDialogImageEdit(nullptr, {lone}, &m_Layers, m_Paths));
    // A single control without a path shows the "(none)" line and keeps following none on OK; a path
    // chosen and cancelled is taken back.
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  CComboBoxWidget& paths = Field<CComboBoxWidget>(L"combo_paths");
                  ASSERT_EQ(paths.EnumLines(), 3u);
                  EXPECT_EQ(paths.GetLine(0), L"(none)");
                  EXPECT_EQ(paths.GetLine(2), L"down");
                  EXPECT_EQ(paths.GetSelectedLine(), 0);
                  EXPECT_EQ(lone->GetPathEditor(), nullptr);
                  Key(VK_RETURN);
              }}),
              1);
    EXPECT_EQ(lone->GetPathEditor(), nullptr);
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  Field<CComboBoxWidget>(L"combo_paths").SelectLine(1, true);
                  EXPECT_EQ(lone->GetPathEditor(), m_Paths->GetPaths()[0]);
                  Key(VK_ESCAPE);
              }}),
              0);
    EXPECT_EQ(lone->GetPathEditor(), nullptr);

    CImageControl* other = Image(L"other", 60, 5);
    lone->SetPathEditor(m_Paths->GetPaths()[1]);
    lone->SetSnap(true);
    other->SetPathEditor(m_Paths->GetPaths()[1]);
    dialog.reset(new CDialogImageEdit(nullptr, {lone, other}, &m_Layers, m_Paths));
    m_Refits = 0;
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  EXPECT_EQ(Field<CComboBoxWidget>(L"combo_paths").GetSelectedLine(), 2);
                  CCheckboxWidget& snap = Field<CCheckboxWidget>(L"check_snap");
                  EXPECT_EQ(snap.GetState(), CCheckboxWidget::StateUnspecified);
                  snap.Check(true, true);
                  EXPECT_TRUE(other->IsSnap());
                  EXPECT_EQ(other->GetPos().x, 0.0f);  // onto the path
                  Field<CComboBoxWidget>(L"combo_paths").SelectLine(1, true);
                  Key(VK_RETURN);
              }}),
              1);
    for (const CImageControl* image : {lone, other}) {
        EXPECT_EQ(image->GetPathEditor(), m_Paths->GetPaths()[0]);
        EXPECT_TRUE(image->IsSnap());
        EXPECT_EQ(image->GetPos().y, 0.0f);
    }
    EXPECT_EQ(m_Refits, 2);
}

TEST_F(ObjectDialogsTest, CancelPutsBackEveryFieldOfEverySelectedControl) {
    CImageControl* a = Image(L"a", 10, 5, L"white");
    CLightControl* lamp = Lamp(L"lamp", 20, 50);
    CSpecialObjectControl* hole = Special(L"hole", BlackHoleTemplateId, 70);
    Hole(hole).SetMass(2);
    a->SetPathEditor(m_Paths->GetPaths()[1]);
    const auto state = [](const CControl* c) {
        return std::tuple{c->GetName(),  c->GetPos(),        c->GetSize(), c->GetAngle(),
                          c->GetColor(), c->GetPathEditor(), c->IsSnap()};
    };
    const std::vector<CControl*> mixed = {a, lamp, hole};
    std::vector<decltype(state(a))> before;
    for (const CControl* c : mixed) before.push_back(state(c));

    // The mixed dialog, then the kind's own: each control and its record as they were.
    boost::intrusive_ptr<CObjectDialogBase> dialogs[] = {
        new CObjectsChangeDialog<CControl>(nullptr, mixed, &m_Layers, m_Paths),
        new CDialogImageEdit(nullptr, {a}, &m_Layers, m_Paths)};
    const wchar_t* ids[] = {L"dialog_object_edit", L"dialog_image_edit"};
    for (int d = 0; d < 2; ++d) {
        m_Refits = 0;
        EXPECT_EQ(Run(*dialogs[d], ids[d], {[&] {
                      if (d == 1) Enter(L"edit_id", L"renamed");
                      Enter(L"edit_x", L"300");
                      Enter(L"edit_width", L"77");
                      Enter(L"edit_angle", L"45");
                      Enter(L"edit_red", L"1");
                      Field<CComboBoxWidget>(L"combo_paths").SelectLine(0, true);
                      Field<CCheckboxWidget>(L"check_snap").Check(true, true);
                      // Still focused when Cancel comes: committed, then undone with the rest.
                      CEditWidget& y = Edit(L"edit_y");
                      m_Dialog->SetChildFocused(&y);
                      y.SetText(L"-40");
                      Key(VK_ESCAPE);
                  }}),
                  0);
        for (std::size_t i = 0; i < mixed.size(); ++i) EXPECT_EQ(state(mixed[i]), before[i]) << d << " " << i;
        EXPECT_EQ(a->GetData().Pos, Vector<float>(10, 5));
        EXPECT_EQ(a->GetData().Color, (brio::graphics::Color{255, 255, 255, 255}));
        EXPECT_EQ(a->GetImageId(), L"white");
        EXPECT_EQ(lamp->GetData().Pos, Vector<float>(0, 0));
        EXPECT_EQ(hole->GetData().Pos, Vector<float>(70, 50));
        EXPECT_EQ(hole->GetData().Angle, 0.0f);
        EXPECT_EQ(Hole(hole).GetMass(), 2.0f);
        EXPECT_GE(m_Refits, 1);
    }
}

TEST_F(ObjectDialogsTest, CancelOnAGroupPutsItsMembersBack) {
    CImageControl* member = Image(L"member", 40, 0);
    LevelObjectRecord record;
    record.Id = L"group";
    CGroupControl* group = Add<CGroupControl>(record, TreeNodeGroup);
    group->AddMember(*member, nullptr);
    boost::intrusive_ptr<CObjectsChangeDialog<CGroupControl>> dialog(
        new CObjectsChangeDialog<CGroupControl>(nullptr, {group}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_group_edit", {[&] {
                  Enter(L"edit_x", L"100");
                  Enter(L"edit_angle", L"90");
                  Enter(L"edit_green", L"0");
                  EXPECT_NE(member->GetPos(), Vector<float>(40, 0));
                  Key(VK_ESCAPE);
              }}),
              0);
    EXPECT_EQ(group->GetPos(), Vector<float>(0, 0));
    EXPECT_EQ(member->GetPos(), Vector<float>(40, 0));
    EXPECT_EQ(member->GetAngle(), 0.0f);
    EXPECT_EQ(member->GetColor(), (brio::graphics::Color{255, 255, 255, 255}));
}

TEST_F(ObjectDialogsTest, ImageCellsGiveEverySelectedImageTheirPicture) {
    LoadAppSettings(R"(<Resources><group id="bricks"><group id="classic">
        <image id="brick_rect_a"/><image id="brick_circ_b"/><image id="brick_rect_c"/><image id="brick_rect_b"/>
        </group></group></Resources>)");
    GetSettingIdList().GetSettings().emplace_back();
    GetSettingIdList().GetSettings().back().id = L"classic";
    CImageControl* a = Image(L"a", 0, 0, L"brick_rect_a");
    CImageControl* b = Image(L"b", 0, 0, L"brick_circ_b");
    boost::intrusive_ptr<CDialogImageEdit> dialog(new CDialogImageEdit(nullptr, {a, b}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  CFixedTableWidget& table = Field<CFixedTableWidget>(L"image_list");
                  EXPECT_EQ(table.GetSelectedCell(), Vector<int>(-1, -1));  // the images differ
                  ASSERT_EQ(table.GetHintOfCell(1, 0), L"brick_rect_c");
                  table.SetSelectedCell(1, 0, false);
                  EXPECT_EQ(a->GetImageId(), L"brick_rect_c");
                  EXPECT_EQ(b->GetImageId(), L"brick_rect_c");
                  EXPECT_EQ(m_Refits, 1);
                  table.SetSelectedCell(1, 0, true);  // the picture they have: no refresh
                  EXPECT_EQ(m_Refits, 1);
                  // The shape filter refills the table and changes no image.
                  Field<CComboBoxWidget>(L"filter_shape").SelectLine(1, true);
                  EXPECT_EQ(table.GetHintOfCell(0, 1), L"brick_rect_c");
                  EXPECT_EQ(a->GetImageId(), L"brick_rect_c");
                  Key(VK_RETURN);
              }}),
              1);

    // Opening on images of one picture selects its first cell and changes nothing.
    dialog.reset(new CDialogImageEdit(nullptr, {a, b}, &m_Layers, m_Paths));
    m_Refits = 0;
    EXPECT_EQ(Run(*dialog, L"dialog_image_edit", {[&] {
                  EXPECT_EQ(Field<CFixedTableWidget>(L"image_list").GetSelectedCell(), Vector<int>(0, 1));
                  EXPECT_EQ(m_Refits, 0);
                  Key(VK_ESCAPE);
              }}),
              0);
}

TEST_F(ObjectDialogsTest, TheOuterRadiusNeverEndsBelowTheInner) {
    CLightControl* lamp = Lamp(L"lamp", 20, 50);
    boost::intrusive_ptr<CDialogLightEdit> dialog(new CDialogLightEdit(nullptr, {lamp}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_light_edit", {[&] {
                  EXPECT_EQ(Text(L"inner_radius"), L"20");
                  EXPECT_EQ(Text(L"outer_radius"), L"50");
                  EXPECT_EQ(m_Dialog->GetWidget(L"edit_width", false), nullptr);
                  Enter(L"inner_radius", L"80");
                  EXPECT_EQ(lamp->GetOuterCircle(), 80.0f);
                  Enter(L"outer_radius", L"30");
                  EXPECT_EQ(Text(L"outer_radius"), L"80");
                  AnswerNextMessage();
                  Enter(L"outer_radius", L"9x");
                  EXPECT_EQ(Text(L"outer_radius"), L"80");
                  Key(VK_RETURN);
              }}),
              1);
    EXPECT_EQ(lamp->GetInnerCircle(), 80.0f);
    EXPECT_EQ(lamp->GetOuterCircle(), 80.0f);
}

TEST_F(ObjectDialogsTest, SpecialObjectsGetTheDialogOfTheirKindOnlyWhenTheyShareATemplate) {
    CSpecialObjectControl* generators[] = {Special(L"g1", L"ball_generator_special_object"),
                                           Special(L"g2", L"ball_generator_special_object")};
    CSpecialObjectControl* holes[] = {Special(L"h1", BlackHoleTemplateId),
                                      Special(L"h2", BlackHoleTemplateId)};
    CSpecialObjectControl* entrance = Special(L"in", EntrancePortalTemplateId);
    const struct {
        SpecialObjectControls controls;
        const std::type_info& kind;
    } cases[] = {
        {{generators[0], generators[1]}, typeid(CObjectsChangeDialog<CSpecialObjectControl>)},
        {{holes[0], entrance}, typeid(CObjectsChangeDialog<CSpecialObjectControl>)},
        {{entrance, holes[0]}, typeid(CObjectsChangeDialog<CSpecialObjectControl>)},
        {{holes[0], holes[1]}, typeid(CBlackHoleDialog)},
        {{entrance}, typeid(CPortalDialog)},
    };
    for (const auto& c : cases) {
        const boost::intrusive_ptr<CObjectDialogBase> dialog =
            MakeSpecialObjectDialog(nullptr, c.controls, &m_Layers, m_Paths);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(typeid(*dialog), c.kind) << c.kind.name();
        EXPECT_TRUE(dialog->GetWidget(L"edit_width", false));  // loaded from its window
    }
    EXPECT_FALSE(MakeSpecialObjectDialog(nullptr, {}, &m_Layers, m_Paths));
}

TEST_F(ObjectDialogsTest, BlackHoleFields) {
    CSpecialObjectControl* holes[] = {Special(L"h1", BlackHoleTemplateId),
                                      Special(L"h2", BlackHoleTemplateId)};
    Hole(holes[0]).SetMass(2);
    Hole(holes[1]).SetMass(5);
    Hole(holes[0]).SetRadius(8);
    Hole(holes[1]).SetRadius(8);
    Hole(holes[1]).SetClockwise(true);
    for (const bool cancel : {false, true}) {
        const boost::intrusive_ptr<CObjectDialogBase> dialog =
            MakeSpecialObjectDialog(nullptr, {holes[0], holes[1]}, &m_Layers, m_Paths);
        ASSERT_TRUE(dialog);
        const int result = RunSteps(
            [&] {
                m_Dialog = dialog.get();
                return RunObjectDialog(*dialog, *m_Opener);
            },
            {[&] {
                if (cancel) {
                    Enter(L"edit_mass", L"9");
                    Enter(L"edit_radius", L"1");
                    Field<CCheckboxWidget>(L"check_clockwise").Check(false, true);
                    Key(VK_ESCAPE);
                    return;
                }
                EXPECT_EQ(Text(L"edit_mass"), L"");
                EXPECT_EQ(Text(L"edit_radius"), L"8");
                CCheckboxWidget& clockwise = Field<CCheckboxWidget>(L"check_clockwise");
                EXPECT_FALSE(clockwise.IsChecked());
                AnswerNextMessage();
                Enter(L"edit_mass", L"abc");
                EXPECT_EQ(Text(L"edit_mass"), L"");
                EXPECT_EQ(Hole(holes[0]).GetMass(), 2.0f);
                Enter(L"edit_mass", L"3");
                EXPECT_EQ(Text(L"edit_mass"), L"3");
                EXPECT_EQ(Hole(holes[1]).GetMass(), 3.0f);
                for (const wchar_t* refused : {L"-1", L"3 ", L"1e10"}) {
                    AnswerNextMessage();
                    Enter(L"edit_mass", refused);
                    EXPECT_EQ(Text(L"edit_mass"), L"3");
                }
                AnswerNextMessage();
                Enter(L"edit_radius", L"-1");
                EXPECT_EQ(Text(L"edit_radius"), L"8");
                Enter(L"edit_radius", L"0");
                clockwise.Check(true, true);
                EXPECT_TRUE(Hole(holes[0]).IsClockwise());
                Key(VK_RETURN);
            }});
        EXPECT_EQ(result, cancel ? 0 : 1);
        for (const CSpecialObjectControl* hole : holes) {
            EXPECT_EQ(Hole(hole).GetMass(), 3.0f);
            EXPECT_EQ(Hole(hole).GetRadius(), 0.0f);
            EXPECT_TRUE(Hole(hole).IsClockwise());
        }
    }
}

TEST_F(ObjectDialogsTest, PortalsChooseAmongTheLevelsExitPortals) {
    CSpecialObjectControl* entrances[] = {Special(L"in1", EntrancePortalTemplateId),
                                          Special(L"in2", EntrancePortalTemplateId)};
    const auto run = [&](const std::vector<Step>& steps) {
        const boost::intrusive_ptr<CObjectDialogBase> dialog =
            MakeSpecialObjectDialog(nullptr, {entrances[0], entrances[1]}, &m_Layers, m_Paths);
        return RunSteps(
            [&] {
                m_Dialog = dialog.get();
                return RunObjectDialog(*dialog, *m_Opener);
            },
            steps);
    };
    // No exit portals: nothing to choose.
    EXPECT_EQ(run({[&] {
                  EXPECT_EQ(Field<CComboBoxWidget>(L"combobox_portal_ids").EnumLines(), 0u);
                  Key(VK_RETURN);
              }}),
              1);

    Special(L"out b", L"exit_portal_special_object");
    Add<CSpecialObjectControl>(
        [] {
            CSpecialObject record;
            record.Id = L"out a";
            record.SetTemplate(L"exit_portal_special_object");
            return record;
        }(),
        TreeNodeSpecialObject, 1);
    EXPECT_EQ(ExitPortalIds(m_Layers), (std::vector<std::wstring>{L"out b", L"out a"}));
    Portal(entrances[0]).SetExitPortal(L"out a");
    Portal(entrances[1]).SetExitPortal(L"out b");
    EXPECT_EQ(run({[&] {
                  CComboBoxWidget& exits = Field<CComboBoxWidget>(L"combobox_portal_ids");
                  ASSERT_EQ(exits.EnumLines(), 2u);
                  EXPECT_EQ(exits.GetSelectedLine(), -1);
                  exits.SelectLine(1, true);
                  Key(VK_RETURN);
              }}),
              1);
    for (const CSpecialObjectControl* entrance : entrances)
        EXPECT_EQ(Portal(entrance).GetExitPortal(), L"out a");
    EXPECT_EQ(run({[&] {
                  EXPECT_EQ(Field<CComboBoxWidget>(L"combobox_portal_ids").GetSelectedLine(), 1);
                  Key(VK_ESCAPE);
              }}),
              0);
    EXPECT_EQ(Portal(entrances[1]).GetExitPortal(), L"out a");
}

TEST_F(ObjectDialogsTest, AMissingFieldIsLoggedAndLeftOut) {
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    CImageControl* a = Image(L"a", 10, 5);
    boost::intrusive_ptr<CObjectsChangeDialog<CControl>> dialog(
        new CObjectsChangeDialog<CControl>(nullptr, {a}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_sparse_edit", {[&] {
                  Enter(L"edit_x", L"12");
                  Key(VK_RETURN);
              }}),
              1);
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot found widget with id=\"edit_y\"").size(), 1u);
    EXPECT_EQ(a->GetPos(), Vector<float>(12, 5));

    // No window at all: every field is missing, and the dialog still opens and closes.
    log.Clear();
    dialog.reset(new CObjectsChangeDialog<CControl>(nullptr, {a}, &m_Layers, m_Paths));
    EXPECT_EQ(Run(*dialog, L"dialog_nowhere", {[&] { Key(VK_ESCAPE); }}), 0);
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot found widget").size(), 16u);  // each field once
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot find window with id=\"dialog_nowhere\"").size(), 1u);
}

TEST_F(ObjectDialogsTest, TheGameDescriptionsHoldEveryFieldTheDialogsLookUp) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup& gui = content.GetChild(L"GUI");
    const brio::core::CSettingsGroup* editor = gui.GetChildRef(L"level_editor", false);
    ASSERT_TRUE(editor);
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    CImageControl* image = Image(L"a", 0, 0);
    CLightControl* lamp = Lamp(L"l", 1, 2);
    CSpecialObjectControl* hole = Special(L"h", BlackHoleTemplateId);
    CSpecialObjectControl* portal = Special(L"p", EntrancePortalTemplateId);
    LevelObjectRecord record;
    CGroupControl* group = Add<CGroupControl>(record, TreeNodeGroup);
    const std::pair<boost::intrusive_ptr<CObjectDialogBase>, const wchar_t*> dialogs[] = {
        {new CObjectsChangeDialog<CControl>(nullptr, {image, lamp}, &m_Layers, m_Paths),
         L"dialog_object_edit"},
        {new CObjectsChangeDialog<CGroupControl>(nullptr, {group}, &m_Layers, m_Paths), L"dialog_group_edit"},
        {new CObjectsChangeDialog<CSpecialObjectControl>(nullptr, {hole}, &m_Layers, m_Paths),
         L"dialog_special_object_edit"},
        {new CBlackHoleDialog(nullptr, {hole}, &m_Layers, m_Paths), L"dialog_black_hole_edit"},
        {new CPortalDialog(nullptr, {portal}, &m_Layers, m_Paths), L"dialog_portal_edit"},
        {new CDialogImageEdit(nullptr, {image}, &m_Layers, m_Paths), L"dialog_image_edit"},
        {new CDialogLightEdit(nullptr, {lamp}, &m_Layers, m_Paths), L"dialog_light_edit"},
    };
    for (const auto& [dialog, id] : dialogs) {
        const brio::core::CSettingsGroup* description =
            editor->GetChildByAttributeRef(L"window", L"id", id, false);
        ASSERT_NE(description, nullptr) << brio::misc::WideToUtf8(id);
        dialog->Load(*description, content.GetChild(L"GUITemplates"));
        for (const wchar_t* button : {L"ok", L"cancel"}) EXPECT_TRUE(dialog->GetWidget(button, false));
    }
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
    const brio::core::CSettingsGroup* message =
        editor->GetChildByAttributeRef(L"window", L"id", L"dialog_object_id_already_used", false);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetValue(L"lua_table"), L"le_message");
}

}  // namespace
}  // namespace tarn::le
