// The level editor window's object commands on a level of the content's window: clicks with the
// create-object tool, groups, deletion with its purge of every reference, named selections, the
// property dialogs opened from the tool and the tree, and the key frames and time line after edits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/light_control.h"
#include "editors/level/selections.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "tests/editors/level/le_window_fixture.h"

namespace tarn::le {
namespace {

using Tree = brio::gui::CTreeWidget;

/// A level whose counters stand at 0, a brick template set "classic" with the template "stone" and
/// its image "blue", two special-object kinds; the palettes are filled from them.
class LevelEditorObjectsTest : public LevelEditorCanvasTest {
protected:
    void SetUp() override {
        LevelEditorCanvasTest::SetUp();
        LoadAppSettings(R"(<Resources><group id="bricks"><group id="classic"><image id="blue"/></group>
            </group></Resources>)");
        LoadAppSettings(R"(<Game><SpecialObjects><kinds>
            <special_object id="black_hole_special_object" image_id="white"/>
            <special_object id="entrance_portal_special_object" image_id="white"/>
            </kinds></SpecialObjects></Game>)");
        const std::string xml = R"(<?xml version="1.0"?><brick_template id="stone" shape="0" max_hp="1"/>)";
        ASSERT_TRUE(m_Templates.ParseXml(xml.data(), xml.size()));
        GetSettingIdList().Clear();
        GetSettingIdList().GetSettings().emplace_back();
        GetSettingIdList().GetSettings().back().id = L"classic";
        m_Stone = new CBrickTemplate(m_Templates.GetChild(L"brick_template"));
        GetSettingIdList().GetSettings().back().templates[L"stone"] = m_Stone;
    }
    void TearDown() override {
        LevelEditorCanvasTest::TearDown();
        GetSettingIdList().Clear();
    }

    /// The level opened with its counters at 0; the brick filters let every template through.
    Window& OpenAtZero(const std::vector<Layer>& layers, const std::vector<CPath>& paths = {}) {
        Window& editor = OpenLevel(layers, paths);
        for (const wchar_t* id : {L"filter_setting", L"filter_shape", L"filter_hp", L"filter_flag"})
            Widget<brio::gui::CComboBoxWidget>(id).SelectLine(0, true);
        editor.GetCurrentLevel()->GetData().Uids.fill(0);
        return editor;
    }
    static Layer NamedLayer(const wchar_t* id) {
        Layer layer;
        layer.Id = id;
        return layer;
    }
    CFixedTableWidget& Table(const wchar_t* id) { return Widget<CFixedTableWidget>(id); }
    /// A left press and release at a point of the view.
    void ClickCanvas(float x, float y) {
        const Vector<float> at =
            m_Editor->GetViewWidget()->GetOffset() + m_Editor->GetOffset() + Vector<float>(x, y);
        const LParam where = MakeLParam(static_cast<int>(at.x), static_cast<int>(at.y));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, where);
        Send(WM_LBUTTONUP, 0, where);
    }
    TreeNode* LayersFolder() { return m_Editor->GetObjectTree()->GetFirstNode(); }
    TreeNode* LayerNode(std::size_t index) { return m_Editor->GetLayers().GetLayers().at(index)->GetNode(); }
    static Texts Children(const TreeNode* node) {
        Texts texts;
        for (const TreeNode* child = node ? node->GetFirstChild() : nullptr; child;
             child = child->GetNextSibling())
            texts.push_back(child->GetText());
        return texts;
    }
    static Texts Names(const CLayer& layer) {
        Texts names;
        for (const ControlPtr& control : layer.GetControls()) names.push_back(control->GetName());
        return names;
    }
    TreeNode* Node(const std::wstring& name) {
        CControl* control = m_Editor->GetLayers().FindControl(name);
        return control ? control->GetNode() : nullptr;
    }
    /// Exactly these nodes selected.
    void Select(std::vector<TreeNode*> nodes) {
        m_Editor->GetObjectTree()->ClearSelection();
        for (TreeNode* node : nodes) node->RaiseFlag(TreeNode::FlagSelected);
    }
    /// A press of the editor's button of that id, as the panel reports it.
    void Press(const wchar_t* id) { m_Editor->OnChildAction(L"pressed", &Widget<brio::gui::CWidget>(id)); }

    /// The tree, the layers' control lists and the named selections tell the same story: the
    /// layer nodes under "Layers" are the layer list, in order; each layer's list is its node's
    /// objects in tree order, a group followed by its members; every node and its object point at
    /// each other; the selection nodes are the selection list and hold only controls of the layers.
    void ExpectAgreement() {
        const LayerList::Layers& layers = m_Editor->GetLayers().GetLayers();
        std::vector<const CControl*> all;
        std::size_t index = 0;
        for (TreeNode* node = LayersFolder()->GetFirstChild(); node; node = node->GetNextSibling(), ++index) {
            ASSERT_LT(index, layers.size());
            ASSERT_EQ(NodeLayer(node), layers[index].get()) << brio::misc::WideToUtf8(node->GetText());
            EXPECT_EQ(layers[index]->GetNode(), node);
            std::vector<const CControl*> walked;
            for (TreeNode* object = node->GetFirstChild(); object; object = object->GetNextSibling()) {
                walked.push_back(NodeControl(object));
                for (TreeNode* member = object->GetFirstChild(); member; member = member->GetNextSibling()) {
                    walked.push_back(NodeControl(member));
                    EXPECT_EQ(NodeControl(member)->GetParentGroup(), NodeControl(object));
                }
            }
            std::vector<const CControl*> listed;
            for (const ControlPtr& control : layers[index]->GetControls()) listed.push_back(control.get());
            EXPECT_EQ(walked, listed) << brio::misc::WideToUtf8(node->GetText());
            for (const CControl* control : listed) {
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(NodeControl(control->GetNode()), control)
                    << brio::misc::WideToUtf8(control->GetName());
                EXPECT_EQ(control->GetNode()->GetText(), control->GetName());
            }
            all.insert(all.end(), listed.begin(), listed.end());
        }
        EXPECT_EQ(index, layers.size());
        const Selections& selections = m_Editor->GetSelections();
        std::size_t place = 0;
        for (const TreeNode* node = SelectionsFolder(*m_Editor->GetObjectTree())->GetFirstChild(); node;
             node = node->GetNextSibling(), ++place) {
            ASSERT_LT(place, selections.size());
            EXPECT_EQ(NodeSelection(node), selections[place].get());
        }
        EXPECT_EQ(place, selections.size());
        for (const SelectionPtr& selection : selections)
            for (const CControl* control : selection->GetControls())
                EXPECT_NE(std::find(all.begin(), all.end(), control), all.end())
                    << brio::misc::WideToUtf8(selection->GetName()) << " holds a control of no layer";
    }

    brio::core::CSettings m_Templates;
    BrickTemplatePtr m_Stone;
};

TEST_F(LevelEditorObjectsTest, AChoiceEmptiesTheOtherPalettesAndTheScriptSeesEachOfThem) {
    OpenAtZero({NamedLayer(L"front")});
    ASSERT_TRUE(m_Lua.Run(
        "seen = '' tarn_le_window = {OnChildAction = function(w, event, sender) "
        "if event == 'cell_selected' then seen = seen .. tostring(sender.GetId()) .. ';' end end}"));
    const auto seen = [this] {
        lua_getglobal(m_Lua.GetLuaState(), "seen");
        const std::string text = lua_tostring(m_Lua.GetLuaState(), -1);
        lua_pop(m_Lua.GetLuaState(), 1);
        EXPECT_TRUE(m_Lua.Run("seen = ''"));
        return text;
    };
    Table(L"image_table").SetSelectedCell(0, 0, true);
    EXPECT_EQ(seen(), "brick_templates_list;special_object_table;image_table;");
    EXPECT_EQ(Table(L"brick_templates_list").GetSelectedCell(), Vector<int>(-1, -1));
    Click(L"create_light");
    EXPECT_EQ(seen(), "brick_templates_list;image_table;special_object_table;");
    EXPECT_EQ(Table(L"image_table").GetSelectedCell(), Vector<int>(-1, -1));
}

TEST_F(LevelEditorObjectsTest, ClicksWithTheCreateToolPlaceThePalettesChoiceUnderTheNextId) {
    Window& editor = OpenAtZero({NamedLayer(L"front")});
    Key('1');
    ASSERT_EQ(editor.GetCurrentTool(), ToolCreateObject);
    CFixedTableWidget& bricks = Table(L"brick_templates_list");
    CFixedTableWidget& images = Table(L"image_table");
    CFixedTableWidget& specials = Table(L"special_object_table");
    ASSERT_NE(bricks.GetCell(0, 0), nullptr);
    ASSERT_NE(images.GetCell(0, 0), nullptr);
    auto& light = Widget<brio::gui::CButtonWidget>(L"create_light");
    const auto chosen = [&] {
        return std::vector<bool>{bricks.GetSelectedCell().x >= 0, images.GetSelectedCell().x >= 0,
                                 specials.GetSelectedCell().x >= 0,
                                 light.GetButtonState() == brio::gui::CButtonWidget::StateDisabled};
    };
    const struct {
        CFixedTableWidget* table;  // null: the light button
        int column;
        float x, y;
        const wchar_t* id;
    } steps[] = {
        {&bricks, 0, 100, 50, L"brick 0"},  {&bricks, 0, 140, 50, L"brick 1"},
        {&images, 0, 200, 80, L"image 0"},  {&specials, 0, 250, 90, L"black_hole_special_object 1"},
        {nullptr, 0, 300, 100, L"light 0"}, {&specials, 1, 320, 100, L"entrance_portal_special_object 2"},
    };
    int index = 0;
    for (const auto& step : steps) {
        if (step.table)
            step.table->SetSelectedCell(0, step.column, false);
        else
            Click(L"create_light");
        std::vector<bool> one(4, false);
        one[step.table == &bricks ? 0 : step.table == &images ? 1 : step.table == &specials ? 2 : 3] = true;
        EXPECT_EQ(chosen(), one) << "exactly one choice, step " << index;
        ClickCanvas(step.x, step.y);
        const CLayer& layer = *editor.GetLayers().GetLayers()[0];
        ASSERT_FALSE(layer.GetControls().empty());
        const CControl& made = *layer.GetControls().front();
        EXPECT_EQ(made.GetName(), step.id) << "first in its layer, drawn on top";
        EXPECT_EQ(Children(LayerNode(0)).front(), step.id) << "first in the tree";
        EXPECT_EQ(made.GetPos(), Vector<float>(step.x, step.y)) << brio::misc::WideToUtf8(step.id);
        ++index;
    }
    EXPECT_EQ(Widget<brio::gui::CLabelWidget>(L"brick_id_prevew").GetText(),
              L"entrance_portal_special_object");
    const auto* image = dynamic_cast<const CImageControl*>(editor.GetLayers().FindControl(L"image 0"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageId(), L"blue");
    EXPECT_GT(image->GetSize().x, 0.0f) << "the picture's size";
    EXPECT_EQ(editor.GetCurrentLevel()->GetData().Uids,
              (std::array<std::int32_t, UidKinds>{2, 0, 3, 0, 1, 0, 0}));

    // A right press or another tool makes nothing and is handled; the scroll is truncated toward 0.
    const std::size_t count = editor.GetLayers().GetLayers()[0]->GetControls().size();
    const Vector<int> inView(300, 300);
    EXPECT_TRUE(editor.OnMouseDown(inView, brio::gui::CBaseWidget::RightButton, 0, false));
    Key('2');
    EXPECT_TRUE(editor.OnMouseDown(inView, brio::gui::CBaseWidget::LeftButton, 0, false));
    EXPECT_FALSE(editor.OnMouseDown(inView, brio::gui::CBaseWidget::LeftButton, 0, true)) << "broadcast";
    EXPECT_EQ(editor.GetLayers().GetLayers()[0]->GetControls().size(), count);
    Key('1');
    auto& horizontal = Widget<brio::gui::CScrollWidget>(L"objects_scroll_h");
    auto& vertical = Widget<brio::gui::CScrollWidget>(L"objects_scroll_v");
    horizontal.SetValue(12.7f);
    vertical.SetValue(3.2f);
    ASSERT_FLOAT_EQ(editor.GetViewScrollOffset().x, -12.7f);
    ASSERT_FLOAT_EQ(editor.GetViewScrollOffset().y, -3.2f);
    ClickCanvas(50, 60);
    EXPECT_EQ(editor.GetLayers().GetLayers()[0]->GetControls().front()->GetPos(),
              Vector<float>(50 + 12, 60 + 3));
    ExpectAgreement();
}

TEST_F(LevelEditorObjectsTest, NewObjectsGoIntoTheFirstSelectedLayerElseTheFirstLayer) {
    OpenAtZero({NamedLayer(L"a"), NamedLayer(L"b"), NamedLayer(L"c")});
    Key('1');
    Click(L"create_light");
    Select({LayerNode(2), LayerNode(1)});
    ClickCanvas(10, 10);
    EXPECT_EQ(Children(LayerNode(1)), Texts{L"light 0"}) << "the first selected in tree order";
    Select({Node(L"light 0")});
    ClickCanvas(20, 10);
    EXPECT_EQ(Children(LayerNode(0)), Texts{L"light 1"});
    ExpectAgreement();
}

TEST_F(LevelEditorObjectsTest, NoChoiceARemovedTemplateOrNoLayerCreatesNothing) {
    Window& editor = OpenAtZero({NamedLayer(L"only")});
    Key('1');
    ClickCanvas(10, 10);
    EXPECT_TRUE(editor.GetLayers().GetLayers()[0]->GetControls().empty()) << "no palette choice";

    Table(L"brick_templates_list").SetSelectedCell(0, 0, false);
    GetSettingIdList().GetSettings().back().templates.clear();
    log.Clear();
    ClickCanvas(10, 10);
    EXPECT_TRUE(editor.GetLayers().GetLayers()[0]->GetControls().empty());
    EXPECT_TRUE(log.HasRecord(L"lua", L"stone")) << "the removed template is logged";

    Select({LayerNode(0)});
    Key(VK_DELETE);
    EXPECT_TRUE(editor.GetLayers().GetLayers().empty());
    EXPECT_EQ(LayersFolder()->GetFirstChild(), nullptr) << "the folder stays, empty";
    log.Clear();
    Click(L"create_light");
    ClickCanvas(10, 10);
    Press(L"add_object_group");
    EXPECT_EQ(log.FindRecords(L"lua", L"no layer").size(), 2u);
    EXPECT_EQ(LayersFolder()->GetFirstChild(), nullptr);
    editor.DoUpdate();
    Press(L"add_layer");
    EXPECT_EQ(Children(LayersFolder()), Texts{L"layer 0"});
    ExpectAgreement();
}

/// Three images at (0, 0), (10, 0) and (20, 30) and a brick in layer "l".
class LevelEditorGroupsTest : public LevelEditorObjectsTest {
protected:
    Window& OpenObjects() {
        Layer layer = NamedLayer(L"l");
        layer.Objects.Images = {Picture(L"p", L"red", 0, 0, 0), Picture(L"q", L"green", 10, 0, 1),
                                Picture(L"r", L"blue", 20, 30, 2)};
        layer.Objects.Bricks = {StaticBrick(L"s", 50, 50)};
        layer.Objects.Bricks[0].Layer = 3;
        return OpenAtZero({layer});
    }
};

TEST_F(LevelEditorGroupsTest, AGroupStandsAtItsMembersMeanAndUngroupingPutsThemWhereItWas) {
    Window& editor = OpenObjects();
    ASSERT_EQ(Children(LayerNode(0)), (Texts{L"p", L"q", L"r", L"s"}));
    Select({Node(L"q"), Node(L"p"), Node(L"r")});
    Press(L"add_object_group");
    EXPECT_EQ(Children(LayerNode(0)), (Texts{L"group 0", L"s"})) << "first in its layer";
    CControl* group = editor.GetLayers().FindControl(L"group 0");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPos(), Vector<float>(10, 10));
    EXPECT_EQ(Children(group->GetNode()), (Texts{L"p", L"q", L"r"})) << "members in tree order";
    EXPECT_TRUE(group->GetNode()->ReadFlag(TreeNode::FlagExpanded));
    ExpectAgreement();

    // The group with the brick: its children and the brick make a new group, the old one is left empty.
    Select({group->GetNode(), Node(L"s")});
    Press(L"add_object_group");
    EXPECT_EQ(Children(LayerNode(0)), (Texts{L"group 1", L"group 0"}));
    EXPECT_EQ(Children(Node(L"group 1")), (Texts{L"p", L"q", L"r", L"s"}));
    EXPECT_TRUE(Children(group->GetNode()).empty());
    ExpectAgreement();

    Select({Node(L"group 1")});
    Press(L"ungroup");
    EXPECT_EQ(Children(LayerNode(0)), (Texts{L"p", L"q", L"r", L"s", L"group 0"}));
    EXPECT_EQ(editor.GetLayers().FindControl(L"group 1"), nullptr);
    EXPECT_EQ(editor.GetLayers().FindControl(L"r")->GetPos(), Vector<float>(20, 30)) << "members stay put";
    EXPECT_EQ(editor.GetLayers().FindControl(L"r")->GetParentGroup(), nullptr);
    ExpectAgreement();

    // Nothing selected: an empty group in the middle of the view, first in the first layer.
    Select({});
    Press(L"add_object_group");
    CControl* empty = editor.GetLayers().FindControl(L"group 2");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPos(), editor.GetViewWidget()->GetSize() * 0.5f);
    EXPECT_EQ(Children(LayerNode(0)).front(), L"group 2");
    EXPECT_EQ(editor.GetCurrentLevel()->GetData().Uids[UidObjectGroup], 3);
    ExpectAgreement();
}

TEST_F(LevelEditorGroupsTest, DeletingPurgesEverySelectionAndRespreadsTheirPaths) {
    CPath rail;
    rail.SetName(L"rail");
    rail.AddPoint({0, 0});
    rail.AddPoint({90, 0})->SetLine(true);
    rail.SetEvenDistribution(true);
    rail.UpdateLength();
    Layer layer = NamedLayer(L"l");
    for (const wchar_t* id : {L"a", L"b", L"c"}) {
        Image image = Picture(id, L"red", 0, 0);
        image.Animation.IsSnap = true;
        image.Animation.Path = L"rail";
        layer.Objects.Images.push_back(image);
    }
    layer.Objects.Images[1].Layer = 1;
    layer.Objects.Images[2].Layer = 2;
    layer.Objects.Bricks = {StaticBrick(L"s", 50, 50)};
    layer.Objects.Bricks[0].Layer = 3;
    Window& editor = OpenAtZero({layer, NamedLayer(L"second")}, {rail});
    LayerList& layers = editor.GetLayers();
    CControl* a = layers.FindControl(L"a");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetPathEditor(), nullptr);
    // Named selections of everything, one of the brick alone.
    Select({Node(L"a"), Node(L"b"), Node(L"c"), Node(L"s")});
    Press(L"save_selection");
    Select({Node(L"s")});
    Press(L"save_selection");
    ASSERT_EQ(editor.GetSelections().size(), 2u);
    EXPECT_EQ(editor.GetSelections()[0]->GetName(), L"selection  0");

    // b goes: a and c spread over the rail again (0 and 45).
    Select({Node(L"b")});
    Key(VK_DELETE);
    EXPECT_EQ(layers.FindControl(L"b"), nullptr);
    EXPECT_EQ(Names(*layers.GetLayers()[0]), (Texts{L"a", L"c", L"s"}));
    EXPECT_NEAR(layers.FindControl(L"c")->GetPos().x, 45.0f, 0.01f);
    EXPECT_EQ(editor.GetSelections()[0]->GetControls().size(), 3u);
    ExpectAgreement();

    // A group and its member in one go, then a layer holding a group; the brick's selection empties.
    Select({Node(L"a"), Node(L"c")});
    Press(L"add_object_group");
    Select({Node(L"group 0"), Node(L"a")});
    Key(VK_DELETE);
    EXPECT_EQ(Names(*layers.GetLayers()[0]), Texts{L"s"});
    EXPECT_EQ(editor.GetSelections()[0]->GetControls().size(), 1u);
    ExpectAgreement();
    Select({Node(L"s")});
    Press(L"add_object_group");
    Select({LayerNode(0)});
    Key(VK_DELETE);
    ASSERT_EQ(layers.GetLayers().size(), 1u);
    EXPECT_EQ(layers.GetLayers()[0]->GetName(), L"second");
    EXPECT_TRUE(editor.GetSelections()[0]->GetControls().empty());
    EXPECT_TRUE(editor.GetSelections()[1]->GetControls().empty());
    ExpectAgreement();

    // The selections and the path go; objects that followed the path stop snapping.
    Click(L"create_light");
    Key('1');
    ClickCanvas(30, 30);
    CControl* light = layers.FindControl(L"light 0");
    ASSERT_NE(light, nullptr);
    TreeNode* paths = LayersFolder()->GetNextSibling();
    ASSERT_NE(paths->GetFirstChild(), nullptr);
    light->SetPathEditor(
        CPathEditorControl::PathPtr(reinterpret_cast<CPathEditor*>(paths->GetFirstChild()->GetUserData())));
    light->SetSnap(true);
    Select({SelectionsFolder(*editor.GetObjectTree())->GetFirstChild(), paths->GetFirstChild()});
    Steps({Answer(1)});  // the light follows the path: the designer is asked
    Key(VK_DELETE);
    EXPECT_EQ(m_Modals, Texts{L"dialog_delete_followed_path"});
    EXPECT_EQ(editor.GetSelections().size(), 1u);
    EXPECT_EQ(paths->GetFirstChild(), nullptr);
    EXPECT_EQ(light->GetPathEditor(), nullptr);
    EXPECT_FALSE(light->IsSnap());
    ExpectAgreement();
}

TEST_F(LevelEditorGroupsTest, ALevelsStoredSelectionsAreShownWhenItIsChosen) {
    Layer layer = NamedLayer(L"l");
    layer.Objects.Images = {Picture(L"p", L"red", 0, 0, 0), Picture(L"q", L"green", 10, 0, 1)};
    CCampaign campaign;
    campaign.SetId(L"stored");
    Level& level = campaign.AddLevel(Level());
    level.GetData().Layers = {layer};
    Selection stored;
    stored.Name = L"kept";
    stored.Ids = {L"q", L"gone", L"p"};
    level.GetData().Selections = {stored};
    CCampaigns::Instance().AddCampaign(campaign, false);
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    Window& editor = Open();
    editor.SelectCampaign(0);
    log.Clear();
    editor.SelectLevel(0);
    EXPECT_EQ(Children(SelectionsFolder(*editor.GetObjectTree())), Texts{L"kept"});
    ASSERT_EQ(editor.GetSelections().size(), 1u);
    const CSelection::Controls& controls = editor.GetSelections()[0]->GetControls();
    ASSERT_EQ(controls.size(), 2u) << "the missing id dropped";
    EXPECT_EQ(controls[0]->GetName(), L"q");
    EXPECT_TRUE(log.HasRecord(L"lua", L"gone"));
    ExpectAgreement();
}

// One walk of creations, groupings, ungroupings, selections and deletions, the three views of the
// level checked to agree after every step.
TEST_F(LevelEditorGroupsTest, TreeLayersAndSelectionsAgreeThroughoutASequence) {
    Window& editor = OpenObjects();
    Press(L"add_layer");
    Key('1');
    Click(L"create_light");
    const std::vector<std::function<void()>> steps = {
        [&] { ClickCanvas(10, 10); },
        [&] {
            Select({LayerNode(1)});
            ClickCanvas(20, 10);
        },
        [&] {
            Select({Node(L"p"), Node(L"light 1"), Node(L"s")});
            Press(L"save_selection");
        },
        [&] {
            Select({Node(L"p"), Node(L"light 1")});
            Press(L"add_object_group");
        },
        [&] {
            Select({Node(L"q"), Node(L"group 0")});
            Press(L"add_object_group");
        },
        [&] {
            Select({Node(L"group 1")});
            Press(L"ungroup");
        },
        [&] {
            Select({Node(L"light 1"), Node(L"r")});
            Press(L"save_selection");
        },
        [&] {
            Select({Node(L"light 1"), Node(L"group 0")});
            Key(VK_DELETE);
        },
        [&] {
            Select({Node(L"q")});
            Press(L"add_object_group");
        },
        [&] {
            Select({LayerNode(0)});
            Key(VK_DELETE);
        },
        [&] { ClickCanvas(40, 40); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        SCOPED_TRACE(i);
        ExpectAgreement();
    }
    EXPECT_EQ(editor.GetSelections().size(), 2u);
}

TEST_F(LevelEditorObjectsTest, AMoveAtAFrameBecomesAKeyAndTheTimeLineFollowsTheSelection) {
    Layer layer = NamedLayer(L"l");
    layer.Objects.Bricks = {StaticBrick(L"s", 50, 50)};
    layer.Anim = 1;
    Window& editor = OpenAtZero({layer, NamedLayer(L"other")});
    auto& show = Widget<brio::gui::CCheckboxWidget>(L"show_timeline");
    auto& tween = Widget<brio::gui::CCheckboxWidget>(L"motion_tween");
    auto& behaviour = Widget<brio::gui::CComboBoxWidget>(L"combobox_animbehavior");
    tween.Check(true, false);
    show.Check(true, true);
    CTimeLineWidget& timeLine = *editor.GetTimeLine();
    EXPECT_EQ(timeLine.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_TRUE(timeLine.GetAnimationBars().empty()) << "nothing selected";

    CControl* brick = editor.GetLayers().FindControl(L"s");
    Select({brick->GetNode()});
    brick->SetSelected(true);
    editor.OnChildAction(L"selection_changed", editor.GetObjectTree());
    ASSERT_EQ(timeLine.GetAnimationBars().size(), 1u);
    EXPECT_EQ(behaviour.GetSelectedLine(), 1);

    timeLine.SetCurrentFrame(12, false);
    brick->SetPos(70, 50);
    editor.OnChildAction(L"controls_modified", nullptr);
    const CLayer& keyed = *editor.GetLayers().GetLayers()[0];
    ASSERT_EQ(keyed.GetKeyPoints().size(), 2u);
    EXPECT_EQ(keyed.GetKeyPoints().front().Frame, 0);
    EXPECT_TRUE(keyed.GetKeyPoints().front().Mt) << "the segment to the new key is tweened";
    EXPECT_EQ(keyed.GetKeyPoints().back().Frame, 12);
    const auto& bar = *timeLine.GetAnimationBars().front().first;
    ASSERT_NE(bar.GetKeyPointByFrame(0), nullptr);
    EXPECT_TRUE(bar.GetKeyPointByFrame(0)->IsLock());
    EXPECT_NE(bar.GetKeyPointByFrame(12), nullptr);

    // The close button unchecks the box: frame 0, every layer at time 0, the combo box empty.
    editor.OnChildAction(L"timeline_close", &timeLine);
    EXPECT_FALSE(show.IsChecked());
    EXPECT_EQ(timeLine.GetCurrentFrame(), 0);
    EXPECT_NE(timeLine.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_EQ(behaviour.GetSelectedLine(), -1);
    EXPECT_NE(behaviour.GetFlags() & brio::gui::FlagDisabled, 0);
    show.Check(true, true);
    EXPECT_EQ(timeLine.GetAnimationBars().size(), 1u) << "the bars made again from the selection";

    // Deleting the layer takes its bar, whose keys pointed into it, off the time line.
    Select({LayerNode(0)});
    Key(VK_DELETE);
    EXPECT_TRUE(timeLine.GetAnimationBars().empty());
}

/// The dialogs the double clicks open, each answered with Cancel.
class LevelEditorDialogsTest : public LevelEditorObjectsTest {
protected:
    Window& OpenKinds() {
        Layer layer = NamedLayer(L"l");
        layer.Objects.Images = {Picture(L"i", L"red", 0, 0, 0), Picture(L"j", L"red", 10, 0, 1)};
        layer.Objects.Bricks = {StaticBrick(L"b", 50, 50)};
        layer.Objects.Bricks[0].Layer = 2;
        Light lamp;
        lamp.Id = L"lamp";
        lamp.Layer = 3;
        layer.Objects.Lights = {lamp};
        CSpecialObject hole;
        hole.SetTemplate(BlackHoleTemplateId);
        hole.Id = L"pail";
        hole.Layer = 4;
        layer.Objects.SpecialObjects = {hole};
        ObjectGroup group;
        group.Object.Id = L"clan";
        group.Object.Layer = 5;
        layer.Groups = {group};
        CPath rail;
        rail.SetName(L"rail");
        rail.AddPoint({0, 0});
        rail.AddPoint({90, 0});
        rail.UpdateLength();
        Window& editor = OpenAtZero({layer}, {rail});
        Select({});
        Press(L"save_selection");  // nothing selected: no selection
        Select({Node(L"b")});
        Press(L"save_selection");
        return editor;
    }
    /// The dialog that opens when run is done, or "" when none.
    std::wstring Opened(const std::function<void()>& run) {
        Steps({Answer(0)});
        run();
        m_Root.Update();
        return m_Modals.empty() ? L"" : m_Modals.front();
    }
    /// A double click on the text of the node.
    void DoubleClickText(TreeNode& node) {
        Tree& tree = *m_Editor->GetObjectTree();
        for (TreeNode* n = node.GetParent(); n; n = n->GetParent()) n->RaiseFlag(TreeNode::FlagExpanded);
        tree.LayoutNodes();
        // The shown rows in order: the top-level nodes and the children of expanded nodes.
        std::size_t row = 0;
        int depth = 0;
        bool found = false;
        std::function<void(TreeNode*, int)> walk = [&](TreeNode* first, int level) {
            for (TreeNode* n = first; n && !found; n = n->GetNextSibling()) {
                if (n == &node) {
                    found = true;
                    depth = level;
                    return;
                }
                ++row;
                if (n->ReadFlag(TreeNode::FlagExpanded)) walk(n->GetFirstChild(), level + 1);
            }
        };
        walk(tree.GetFirstNode(), 0);
        ASSERT_TRUE(found);
        // Past the mark and the icon.
        const float icon =
            node.GetIcon().GetTexture() ? static_cast<float>(node.GetIcon().GetTextureSize().x) : 0.0f;
        // The tree shows about nine rows: the row is scrolled to the top.
        tree.SetScrollValue(true, tree.GetRowHeight() * static_cast<float>(row));
        Vector<float> origin(0, 0);
        for (const brio::gui::CBaseWidget* w = &tree; w;
             w = dynamic_cast<const brio::gui::CWidget*>(w)
                     ? static_cast<const brio::gui::CWidget*>(w)->GetParent()
                     : nullptr)
            origin = origin + w->GetOffset();
        const Vector<float> at =
            origin +
            Vector<float>(tree.GetIndent() * static_cast<float>(depth + 1) + icon + 2.0f,
                          tree.GetRowHeight() * (static_cast<float>(row) + 0.5f) - tree.GetScrollValue(true));
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
};

TEST_F(LevelEditorDialogsTest, DoubleClicksOnTreeTextsOpenTheirObjectsDialogs) {
    Window& editor = OpenKinds();
    const TreeNode* paths = LayersFolder()->GetNextSibling();
    TreeNode* selection = SelectionsFolder(*editor.GetObjectTree())->GetFirstChild();
    ASSERT_NE(selection, nullptr);
    const struct {
        TreeNode* node;
        const wchar_t* dialog;
    } cases[] = {
        {Node(L"pail"), L"dialog_black_hole_edit"},
        {Node(L"lamp"), L"dialog_light_edit"},
        {Node(L"clan"), L"dialog_group_edit"},
        {const_cast<TreeNode*>(paths->GetFirstChild()), L"dialog_path_edit"},
        {selection, L"dialog_selection_edit"},
        {Node(L"i"), L""},
        {Node(L"b"), L"dialog_brick_edit"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(Opened([&] { DoubleClickText(*c.node); }), c.dialog)
            << brio::misc::WideToUtf8(c.node->GetText());
    }
}

TEST_F(LevelEditorDialogsTest, TheToolsDoubleClickOpensTheDialogOfTheSelectedKinds) {
    Window& editor = OpenKinds();
    brio::gui::CWidget& tool = *editor.GetTool(ToolSelectControl);
    const struct {
        std::vector<const wchar_t*> nodes;  // "layer" for the layer node
        const wchar_t* dialog;
    } cases[] = {
        {{L"i", L"j"}, L"dialog_image_edit"},
        {{L"lamp"}, L"dialog_light_edit"},
        {{L"pail"}, L"dialog_black_hole_edit"},
        {{L"clan"}, L"dialog_group_edit"},
        {{L"i", L"lamp"}, L"dialog_object_edit"},
        {{L"layer", L"b"}, L"dialog_object_edit"},
        {{L"i", L"clan"}, L""},
        {{L"b"}, L"dialog_brick_edit"},
        {{L"layer"}, L""},
    };
    for (const auto& c : cases) {
        std::vector<TreeNode*> nodes;
        for (const wchar_t* name : c.nodes)
            nodes.push_back(std::wstring(name) == L"layer" ? LayerNode(0) : Node(name));
        Select(nodes);
        EXPECT_EQ(Opened([&] { editor.OnChildAction(L"control_double_click", &tool); }), c.dialog)
            << brio::misc::WideToUtf8(c.nodes.front()) << " ...";
    }
}

TEST_F(LevelEditorDialogsTest, OkBringsTheNodeTextsAndTheKeysUpToDate) {
    Window& editor = OpenKinds();
    CControl* lamp = editor.GetLayers().FindControl(L"lamp");
    Widget<brio::gui::CCheckboxWidget>(L"show_timeline").Check(true, true);
    editor.GetTimeLine()->SetCurrentFrame(12, false);
    Steps({[&] {
        lamp->SetName(L"lantern");
        Answer(1)();
    }});
    editor.EditLights({lamp});
    EXPECT_EQ(m_Modals, Texts{L"dialog_light_edit"});
    EXPECT_EQ(lamp->GetNode()->GetText(), L"lantern");
    const CLayer& layer = *editor.GetLayers().GetLayers()[0];
    ASSERT_EQ(layer.GetKeyPoints().size(), 2u) << "keys 0 and 12";
    EXPECT_EQ(layer.GetKeyPoints().back().Frame, 12);
    EXPECT_EQ(lamp->GetKeyStates().size(), 2u);

    // Cancel: nothing follows.
    Steps({[&] {
        lamp->SetName(L"other");
        Answer(0)();
    }});
    editor.EditLights({lamp});
    EXPECT_EQ(lamp->GetNode()->GetText(), L"lantern");
}

}  // namespace
}  // namespace tarn::le
