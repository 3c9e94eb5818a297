// The background editor's window on a description of the test's own (every control in one tab page,
// a 128 by 96 canvas template): its controls, the input routing, the commands of the fields and
// buttons, and the backgrounds file as it reads, saves, removes and leaves. Questions are answered by
// the test.
#include "editors/background/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editors/background/panel_widget.h"
#include "editors/common/widget_helpers.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "game/common/xml_attribute_writer.h"
#include "platform/events.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::bge {
namespace {

namespace fs = std::filesystem;
using brio::gui::CWidget;
using brio::misc::Vector;
using V = Vector<float>;
using namespace brio::gui::test_content;

/// A window whose questions are answered by the test, one answer per question (1 when none is left),
/// and whose exit is counted.
class TestWindow : public CBackgroundEditorMainWindow {
public:
    std::vector<std::wstring> asked;
    std::vector<int> answers;
    /// An answer: the program ends while the question is open.
    static constexpr int ProgramEnds = -1;
    /// The text of the exit question as it was shown.
    std::vector<std::wstring> questions;
    std::wstring questionTemplate = L"Save %s? (%s)";
    int quits = 0;
    /// The levels that play on each background, by its name.
    std::map<std::wstring, std::vector<std::wstring>> levels;

protected:
    int RunDialog(const std::wstring& id, const std::function<void(brio::gui::CWindow&)>& prepare) override {
        asked.push_back(id);
        if (!answers.empty() && answers.front() == ProgramEnds) {
            // As a SIGTERM ends the question's modal run: the program's end, then the default answer.
            answers.erase(answers.begin());
            OnProgramEnd();
            return 0;
        }
        if (prepare) {
            boost::intrusive_ptr<brio::gui::CWindow> dialog(new brio::gui::CWindow());
            boost::intrusive_ptr<brio::gui::CLabelWidget> label(
                new brio::gui::CLabelWidget(nullptr, questionTemplate, L"label_question", 0, 0));
            dialog->AddWidget(label);
            prepare(*dialog);
            questions.push_back(label->GetText());
        }
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void QuitEditor() override { ++quits; }

public:
    /// The "on_add_object" events heard from the backgrounds: each refills the object list.
    int additions = 0;
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        if (event == L"on_add_object") ++additions;
        CBackgroundEditorMainWindow::OnChildAction(event, sender);
    }
    std::vector<std::wstring> FindLevelsUsing(const std::wstring& background) override {
        return levels[background];
    }
};

/// The element of a control by its id's kind.
std::string Element(const std::string& id) {
    auto starts = [&id](const char* prefix) { return id.rfind(prefix, 0) == 0; };
    const std::string at = " id=\"" + id + "\"";
    if (starts("edit_")) return "<edit_widget" + at + " edit_template=\"field\" width=\"20\" height=\"8\"/>";
    if (starts("check")) return "<checkbox_widget" + at + " checkbox_template=\"check\"/>";
    if (starts("label_")) return "<label_widget" + at + " font=\"small\"/>";
    if (id == "combobox_animbehavior")
        return "<combobox_widget" + at +
               " combobox_template=\"drop\"><line text=\"one\"/><line text=\"loop\"/><line "
               "text=\"pingpong\"/><line "
               "text=\"inverse\"/></combobox_widget>";
    if (starts("combobox_") || id == "list_groups")
        return "<combobox_widget" + at + " combobox_template=\"drop\"/>";
    if (starts("list_")) return "<list_widget" + at + " list_template=\"lines\"/>";
    if (starts("button_")) return "<button_widget" + at + " image=\"button\"/>";
    return "<image_box_widget" + at + " width=\"8\" height=\"8\"/>";
}

/// The window "bge": the canvases at (0, 0) 128 by 96 under the panel at (100, 0) 28 by 96; its
/// exit button at (0, 80) of the panel, 8 by 8; every page control in page 0, except `without`.
std::string Description(const std::string& without = "") {
    std::string page;
    for (int n = MainPanel + 1; n < WidgetCount; ++n) {
        const WidgetNumber number = static_cast<WidgetNumber>(n);
        if (number == ListObjects || number == RadioGroupTools || number == ButtonExit) continue;
        const std::string id = brio::misc::WideToUtf8(GetWidgetId(number));
        if (id != without) page += Element(id);
    }
    return R"(<GUI><window id="bge" width="128" height="96">
        <canvases><background_widget x="0" y="0" width="128" height="96" layer="1"/></canvases>
        <panel_widget id="panel_tools" back_image="grey" x="100" y="0" width="28" height="96" layer="2">
          <tab_widget id="main_panel" x="0" y="0"><panel id="page" text="a" width="1" height="1">)" +
           page + R"(</panel><panel id="empty" text="b"/></tab_widget>
          <radio_group_widget id="radio_group_tools" radio_group_template="radios" y="40"><radio_button text="a"/><radio_button text="b"/>
            <radio_button text="c"/><radio_button text="d"/></radio_group_widget>
          <list_widget id="list_objects" list_template="lines" y="50" width="20" list_height="2"/>
          <button_widget id="button_exit" image="button" x="0" y="80"/>
        </panel_widget></window></GUI>)";
}

const char* const kTemplates = R"(<GUITemplates>
    <checkbox_template id="check" box_image="blue" check_image="red" font="small" check_time="0"/>
    <edit_template id="field" image="navy" cursor_image="white" font="small" max_chars="20"/>
    <list_template id="lines" image="navy" font="small" list_height="5"/>
    <combobox_template id="drop" image="blue" font="small" button_template="drop_button" list_template="lines"/>
    <button_template id="drop_button" image="button"/>
    <radio_group_template id="radios" columns="4" gap="0" checkbox_template="check"/>
  </GUITemplates>)";

const char* const kTwoBackgrounds = R"(<?xml version="1.0"?>
<Backgrounds>
	<background name="hills" setting="level">
		<objects>
			<image name="sun" res_id="blue" layer="1"><state time="0" position="10 20" size="8 8"/></image>
		</objects>
	</background>
	<background name="sea" setting="menu">
	</background>
</Backgrounds>
)";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MainWindowTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        fs::create_directory("properties");
    }
    void TearDown() override {
        window.reset();
        GuiContent::TearDown();
    }
    /// The window loaded from the description, after the backgrounds file was written (none: no file).
    void Open(const char* file = kTwoBackgrounds, const std::string& description = Description()) {
        if (file) std::ofstream("properties/backgrounds.xml", std::ios::binary) << file;
        for (const std::string& xml :
             {description, std::string(kTemplates),
              std::string(R"(<bge_groups><g id="solid"/></bge_groups>)"),
              std::string(
                  R"(<Resources><group id="solid"><image id="blue"/><image id="red"/></group></Resources>)"),
              std::string(R"(<TarnSettings><setting id="level"/><setting id="menu"/></TarnSettings>)")}) {
            const std::string text = "<?xml version=\"1.0\"?>" + xml;
            ASSERT_TRUE(app.GetSettings().ParseXml(text.data(), text.size()));
        }
        window = new TestWindow();
        window->Load(brio::gui::description::FindWindow(app.GetSettings(), L"bge"),
                     brio::gui::description::GetTemplates(app.GetSettings()));
        window->LoadBackgrounds();
    }
    template <class T>
    T* Control(WidgetNumber n) {
        T* control = dynamic_cast<T*>(window->GetControl(n));
        EXPECT_NE(control, nullptr) << brio::misc::WideToUtf8(GetWidgetId(n));
        return control;
    }
    /// Types the text into the field and leaves it.
    void Type(WidgetNumber field, const std::wstring& text) {
        auto* edit = Control<brio::gui::CEditWidget>(field);
        edit->SetText(text);
        window->OnChildAction(L"lost_focus", edit);
    }
    void Press(WidgetNumber button) { window->OnChildAction(L"pressed", window->GetControl(button)); }
    void Tick(WidgetNumber box, bool checked) {
        Control<brio::gui::CCheckboxWidget>(box)->Check(checked, true);
    }
    CBackgroundWidget& Current() { return *window->GetCurrentBackground(); }
    /// A new object of the picture on the current background, selected and current.
    CBackgroundObjectControl& NewObject(const V& centre, const wchar_t* picture = L"blue") {
        CBackgroundObjectControl* object = Current().CreateImageObject(picture, centre);
        EXPECT_EQ(window->GetCurrentObject(), object);
        return *object;
    }
    std::vector<std::wstring> Lines(WidgetNumber list) {
        std::vector<std::wstring> lines;
        auto* l = Control<brio::gui::CListWidget>(list);
        for (unsigned int i = 0; i < l->EnumLines(); ++i) lines.push_back(l->GetLine(i));
        return lines;
    }
    /// The background names in the file, in order.
    static std::vector<std::wstring> SavedNames() {
        brio::core::CSettings tree;
        EXPECT_TRUE(tree.LoadXml(L"properties/backgrounds.xml"));
        std::vector<std::wstring> names;
        for (const auto* group : FindBackgroundGroups(tree)) names.push_back(group->GetValue(L"name"));
        return names;
    }
    static std::string SavedFile() { return ReadBytes("properties/backgrounds.xml"); }
    /// The window's children that are not removed.
    std::size_t LiveChildren() const {
        std::size_t count = 0;
        for (const auto& child : window->GetChildren())
            count += (child->GetFlags() & brio::gui::FlagDead) == 0;
        return count;
    }

    brio::core::CApplication app;
    boost::intrusive_ptr<TestWindow> window;
};

TEST_F(MainWindowTest, EveryBackgroundIsACanvasUnderThePanelAndTheFirstIsShown) {
    Open();
    ASSERT_EQ(window->GetBackgrounds().size(), 2u);
    const auto& hills = *window->GetBackgrounds()[0];
    const auto& sea = *window->GetBackgrounds()[1];
    EXPECT_EQ(window->GetCurrentBackground(), &hills);
    EXPECT_EQ(hills.GetSize(), V(128, 96));
    EXPECT_EQ(hills.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_NE(sea.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_NE(sea.GetFlags() & brio::gui::FlagDisabled, 0);
    ASSERT_EQ(hills.GetObjects().size(), 1u);
    EXPECT_EQ(Lines(ListBackgrounds), (std::vector<std::wstring>{L"hills", L"sea"}));
    EXPECT_EQ(Lines(ListObjects), (std::vector<std::wstring>{L"sun"}));
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditBackgroundName)->GetText(), L"hills");
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ComboSettings)->GetSelectedLine(), 0);
    // The panel lies above the canvases.
    EXPECT_EQ(window->GetChildren().front().get(), window->GetControl(PanelTools));
    // The resource lists: the group, then "particles"; the first picture goes to the canvas.
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ListGroups)->EnumLines(), 2u);
    EXPECT_EQ(Lines(ListImages), (std::vector<std::wstring>{L"blue", L"red"}));
    // Without a selected object the fields are empty and disabled; the path-point buttons too.
    EXPECT_TRUE(Control<brio::gui::CEditWidget>(EditName)->GetText().empty());
    EXPECT_NE(window->GetControl(EditName)->GetFlags() & brio::gui::FlagDisabled, 0);
    EXPECT_NE(window->GetControl(ButtonInsertPathPoint)->GetFlags() & brio::gui::FlagDisabled, 0);
    EXPECT_EQ(Control<brio::gui::CLabelWidget>(LabelKeyPointCurPos)->GetText(), L"-----");
    EXPECT_TRUE(Control<brio::gui::CCheckboxWidget>(CheckShowPaths)->IsChecked());

    // Another line shows another background and hides the first.
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    EXPECT_EQ(window->GetCurrentBackground(), &sea);
    EXPECT_NE(hills.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ComboSettings)->GetSelectedLine(), 1);
}

TEST_F(MainWindowTest, AMissingControlIsLoggedAndItsCommandDoesNothing) {
    Open(kTwoBackgrounds, Description("edit_position_x"));
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Error, L"Cannot found widget with id=\"edit_position_x\""));
    EXPECT_EQ(window->GetControl(EditPositionX), nullptr);
    CBackgroundObjectControl& object = NewObject({40, 30});
    window->OnChildAction(L"lost_focus", nullptr);
    Type(EditPositionY, L"5");
    EXPECT_EQ(object.GetOffset(), V(36, 5));
}

TEST_F(MainWindowTest, TheFieldsApplyValidNumbersAndRestoreTheOthers) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});  // 8 by 8 at (36, 26)
    struct Case {
        WidgetNumber field;
        const wchar_t* text;
        V offset, size;
        const wchar_t* shown;  // the field's text afterwards
    };
    const Case cases[] = {
        {EditPositionX, L"0", {0, 26}, {8, 8}, L"0"},
        {EditPositionX, L"abc", {0, 26}, {8, 8}, L"0"},
        {EditPositionX, L"", {0, 26}, {8, 8}, L"0"},
        {EditPositionX, L"12abc", {0, 26}, {8, 8}, L"0"},
        {EditPositionX, L"00", {0, 26}, {8, 8}, L"00"},
        {EditPositionX, L"0.125", {0.125f, 26}, {8, 8}, L"0.125"},  // fractions are kept
        {EditPositionX, L" 0", {0.125f, 26}, {8, 8}, L"0.125"},
        {EditPositionX, L"1e39", {0.125f, 26}, {8, 8}, L"0.125"},
        {EditPositionY, L"-7", {0.125f, -7}, {8, 8}, L"-7"},
        {EditWidth, L"0", {0.125f, -7}, {8, 8}, L"8"},
        {EditWidth, L"-4", {0.125f, -7}, {8, 8}, L"8"},
        {EditWidth, L"20.5", {0.125f, -7}, {20.5f, 8}, L"20.5"},
        {EditHeight, L"10", {0.125f, -7}, {20.5f, 10}, L"10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(GetWidgetId(c.field)) + L" " + c.text));
        Type(c.field, c.text);
        EXPECT_EQ(object.GetOffset(), c.offset);
        EXPECT_EQ(object.GetSize(), c.size);
        EXPECT_EQ(Control<brio::gui::CEditWidget>(c.field)->GetText(), c.shown);
    }
    // A number out of the box's range is refused with the range named (CheckTypedRange's window), and
    // the box shows the value again.
    log.Clear();
    Type(EditPositionY, L"1e12");
    Type(EditWidth, L"-5");
    EXPECT_EQ(object.GetOffset(), V(0.125f, -7));
    EXPECT_EQ(object.GetSize(), V(20.5f, 10));
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditPositionY)->GetText(), L"-7");
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditWidth)->GetText(), L"20.5");
    EXPECT_EQ(log.FindRecords(L"lua", NumberRangeWindowId).size(), 2u);
    // Keeping the ratio, twice the width doubles the height.
    Tick(CheckMaintainRatio, true);
    Type(EditWidth, L"41");
    EXPECT_EQ(object.GetSize(), V(41, 20));

    // A colour channel out of 0 .. 255 is refused with the range named and keeps its value; the
    // others take theirs.
    log.Clear();
    object.SetColor(brio::graphics::Color(10, 20, 30, 40));
    const std::pair<WidgetNumber, const wchar_t*> colour[] = {
        {EditColorR, L"256"}, {EditColorG, L"7"}, {EditColorB, L"-1"}, {EditColorA, L"0"}};
    for (const auto& [field, text] : colour) Control<brio::gui::CEditWidget>(field)->SetText(text);
    window->OnChildAction(L"lost_focus", window->GetControl(EditColorA));
    const brio::graphics::Color c = object.GetColor();
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{10, 7, 30, 0}));
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditColorR)->GetText(), L"10");
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditColorB)->GetText(), L"30");
    EXPECT_EQ(log.FindRecords(L"lua", NumberRangeWindowId).size(), 2u);

    // The begin time: seconds from 0 to an hour.
    const std::pair<const wchar_t*, float> times[] = {{L"12.5", 12.5f}, {L"-1", 12.5f},     {L"3601", 12.5f},
                                                      {L"abc", 12.5f},  {L"3600", 3600.0f}, {L"0", 0.0f}};
    log.Clear();
    for (const auto& [text, seconds] : times) {
        Type(EditBeginTime, text);
        EXPECT_EQ(object.GetBeginTime(), seconds) << brio::misc::WideToUtf8(text);
        EXPECT_EQ(Control<brio::gui::CEditWidget>(EditBeginTime)->GetText(), FormatFieldNumber(seconds));
    }
    EXPECT_EQ(log.FindRecords(L"lua", NumberRangeWindowId).size(), 3u);  // -1, 3601 and "abc"

    // Every change above marked the background; marking it again leaves the list alone.
    EXPECT_EQ(Lines(ListBackgrounds)[0], L"*hills");
    Control<brio::gui::CListWidget>(ListBackgrounds)->SetLine(0, L"untouched");
    Type(EditPositionX, L"1");
    EXPECT_EQ(Lines(ListBackgrounds)[0], L"untouched");
}

TEST_F(MainWindowTest, ARefusedOrUnreadableNumberLeavesTheBackgroundUnchanged) {
    Open();
    NewObject({40, 30});
    Press(ButtonSaveAll);
    const std::string saved = SavedFile();
    ASSERT_FALSE(window->IsModified(&Current()));
    const std::pair<WidgetNumber, const wchar_t*> cases[] = {
        {EditPositionY, L"1e12"}, {EditPositionX, L"abc"}, {EditWidth, L"-5"},    {EditHeight, L""},
        {EditAngle, L"1e39"},     {EditLayer, L"x"},       {EditBeginTime, L"?"}, {EditColorR, L"256"},
        {EditBeginTime, L"-1"},   {EditColorA, L"-1"}};
    for (const auto& [field, text] : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(GetWidgetId(field)) + L" " + text));
        Type(field, text);
        EXPECT_FALSE(window->IsModified(&Current()));
        EXPECT_EQ(Lines(ListBackgrounds)[0], L"hills");
    }
    // Nothing is written behind the refusals (a window close or a termination writes only the modified).
    Press(ButtonSave);
    EXPECT_EQ(SavedFile(), saved);
    Type(EditPositionY, L"3");
    EXPECT_TRUE(window->IsModified(&Current()));
}

TEST_F(MainWindowTest, XAndLayerTakeOnlyAWholeTextOfTheirKindWithinTheirRange) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});  // at (36, 26), layer 1
    const struct {
        WidgetNumber field;
        const wchar_t* text;
        float x;
        unsigned int layer;
        const wchar_t* shown;
        bool refused;
    } cases[] = {
        {EditPositionX, L"12abc", 36, 1, L"36", true},
        {EditPositionX, L"nan", 36, 1, L"36", true},
        {EditPositionX, L"abc", 36, 1, L"36", true},
        {EditPositionX, L"", 36, 1, L"36", true},
        {EditPositionX, L"1e999", 36, 1, L"36", true},
        {EditPositionX, L"1e39", 36, 1, L"36", true},
        {EditPositionX, L"4000000000", 36, 1, L"36", true},
        {EditPositionX, L" 7 ", 36, 1, L"36", true},
        {EditPositionX, L"-10000", -10000, 1, L"-10000", false},
        {EditPositionX, L"2.5", 2.5f, 1, L"2.5", false},
        {EditLayer, L"12abc", 2.5f, 1, L"1", true},
        {EditLayer, L"-5", 2.5f, 1, L"1", true},
        {EditLayer, L"4000000000", 2.5f, 1, L"1", true},
        {EditLayer, L"2.5", 2.5f, 1, L"1", true},
        {EditLayer, L"nan", 2.5f, 1, L"1", true},
        {EditLayer, L"", 2.5f, 1, L"1", true},
        {EditLayer, L" 7 ", 2.5f, 1, L"1", true},
        {EditLayer, L"1000", 2.5f, 1000, L"1000", false},
        {EditLayer, L"3", 2.5f, 3, L"3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(GetWidgetId(c.field)) + L" \"" + c.text + L"\""));
        log.Clear();
        Type(c.field, c.text);
        EXPECT_EQ(object.GetOffset().x, c.x);
        EXPECT_EQ(object.GetLayer(), c.layer);
        EXPECT_EQ(Control<brio::gui::CEditWidget>(c.field)->GetText(), c.shown);
        EXPECT_EQ(log.FindRecords(L"lua", NumberRangeWindowId).size(), c.refused ? 1u : 0u);
    }
}

TEST(FieldNumberTest, ThreeDecimalsAtMostWithoutTrailingZeros) {
    const std::pair<float, const wchar_t*> cases[] = {
        {12, L"12"}, {0.125f, L"0.125"}, {-3.5f, L"-3.5"}, {-0.0001f, L"0"}, {1234.0627f, L"1234.063"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFieldNumber(value), text) << value;
}

TEST_F(MainWindowTest, LeavingFieldsTheUserDidNotChangeWritesNothing) {
    Open();
    CBackgroundObjectControl& object = NewObject({40.5f, 30.25f});  // at (36.5, 26.25)
    object.SetBeginTime(0.5f);
    object.SetAngle(12.5f);
    window->OnChildAction(L"on_select_object", &Current());  // the fields show the new values
    const std::pair<WidgetNumber, const wchar_t*> shown[] = {
        {EditPositionX, L"36.5"}, {EditPositionY, L"26.25"}, {EditAngle, L"12.5"}, {EditBeginTime, L"0.5"}};
    for (const auto& [field, text] : shown) EXPECT_EQ(Control<brio::gui::CEditWidget>(field)->GetText(), text);
    Control<brio::gui::CListWidget>(ListBackgrounds)->SetLine(0, L"untouched");
    for (WidgetNumber field : {EditPositionX, EditPositionY, EditAngle, EditWidth, EditHeight, EditLayer,
                               EditColorR, EditColorA, EditBeginTime, EditName, EditDescription})
        window->OnChildAction(L"lost_focus", window->GetControl(field));
    EXPECT_EQ(object.GetOffset(), V(36.5f, 26.25f));
    EXPECT_EQ(object.GetAngle(), 12.5f);
    EXPECT_EQ(object.GetBeginTime(), 0.5f);
    EXPECT_EQ(Lines(ListBackgrounds)[0], L"untouched") << "nothing marked changed";
    // A field the user changed still writes, and leaving it again afterwards writes nothing more.
    Type(EditPositionX, L"20");
    EXPECT_EQ(object.GetOffset(), V(20, 26.25f));
    object.SetOffset(20.5f, 26.25f);
    window->OnChildAction(L"on_select_object", &Current());
    window->OnChildAction(L"lost_focus", window->GetControl(EditPositionX));
    EXPECT_EQ(object.GetOffset().x, 20.5f);
}

TEST_F(MainWindowTest, AKeyStateTimeNearANeighbourIsIgnored) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});
    object.AddKeyStateAt(2.0f, false);
    object.AddKeyStateAt(4.0f, false);
    object.SelectKeyStateAt(2.0f);
    CAnimatedObjectState* middle = object.GetSelectedKeyState();
    ASSERT_NE(middle, nullptr);
    struct Case {
        const wchar_t* text;
        float time;
        bool refused;  // and said so
    };
    const Case cases[] = {{L"0.05", 2.0f, true},  {L"3.95", 2.0f, true}, {L"0.0005", 2.0f, true},
                          {L"0.11", 0.11f, false}, {L"3.5", 3.5f, false}, {L"x", 3.5f, true}};
    for (const auto& [text, time, refused] : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(text));
        window->asked.clear();
        Type(EditKeyPointNewPos, text);
        EXPECT_EQ(window->asked, refused ? std::vector<std::wstring>{L"dialog_key_time_refused"}
                                         : std::vector<std::wstring>{});
        if (refused) {
            EXPECT_EQ(window->questions.back(), L"Save " + std::wstring(text) + L"? (%s)");
        }
        EXPECT_FLOAT_EQ(middle->GetTime(), time);
        EXPECT_EQ(object.GetSelectedKeyState(), middle);
        EXPECT_EQ(Control<brio::gui::CLabelWidget>(LabelKeyPointCurPos)->GetText(), FloatToWString(time));
        EXPECT_TRUE(Control<brio::gui::CEditWidget>(EditKeyPointNewPos)->GetText().empty());
    }
    EXPECT_EQ(Control<brio::gui::CLabelWidget>(LabelLeftKeyPointPos)->GetText(), FloatToWString(0));
    EXPECT_EQ(Control<brio::gui::CLabelWidget>(LabelRightKeyPointPos)->GetText(), FloatToWString(4));
}

TEST_F(MainWindowTest, EnterSaveAndAPressElsewhereTakeWhatTheBoxShows) {
    Open();
    auto* name = Control<brio::gui::CEditWidget>(EditBackgroundName);
    /// The box focused and typed in, without leaving it.
    auto typeInto = [this](brio::gui::CEditWidget* box, const std::wstring& text) {
        window->SetChildFocused(box);
        box->SetText(text);
    };
    typeInto(name, L"dunes");
    window->OnKeyDown(brio::platform::VK_RETURN, 0, 0, false);
    EXPECT_EQ(Current().GetName(), L"dunes");
    typeInto(name, L"moor");
    Press(ButtonSave);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"moor", L"sea"}));
    typeInto(name, L"fen");
    window->OnMouseDown({20, 20}, brio::gui::CBaseWidget::LeftButton, 0, false);  // on the canvas
    EXPECT_EQ(Current().GetName(), L"fen");
    typeInto(name, L"heath");
    window->OnKeyDown(brio::platform::VK_TAB, 0, 0, false);
    EXPECT_EQ(Current().GetName(), L"heath");

    // A key state's new time likewise.
    CBackgroundObjectControl& object = NewObject({40, 30});
    object.AddKeyStateAt(2.0f, false);
    object.SelectKeyStateAt(2.0f);
    window->OnChildAction(L"on_change_key_point", &Current());
    typeInto(Control<brio::gui::CEditWidget>(EditKeyPointNewPos), L"3");
    window->OnKeyDown(brio::platform::VK_RETURN, 0, 0, false);
    EXPECT_FLOAT_EQ(object.GetKeyStates().back()->GetTime(), 3.0f);
}

TEST_F(MainWindowTest, TilingFillsTheBackgroundFromTheChosenOrigin) {
    Open();
    struct Case {
        int answer;
        float before, after;  // the object's x before and after
        std::vector<float> columns;
    };
    // The canvas is 250 by 100 at (0, 0); the object is 100 by 100 at y = 0: one row.
    const Case cases[] = {
        {1, 36, 0, {0, 100, 200}},
        {6, 10, 10, {-90, 10, 110, 210}},
        {0, 36, 36, {}},
        {7, 36, 36, {}},  // no origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        window->ReadBackgrounds();
        Current().SetSize(250, 100);
        CBackgroundObjectControl& object = NewObject({40, 30});
        object.SetSize(100, 100);
        object.SetOffset(c.before, 0);
        window->answers = {c.answer};
        Press(ButtonTileObject);
        EXPECT_EQ(window->asked.back(), L"dialog_tile_object");
        EXPECT_EQ(object.GetOffset(), V(c.after, 0));
        const auto& objects = Current().GetObjects();
        // One in every cell, the object itself in the origin's; the sun first.
        ASSERT_EQ(objects.size(), 1 + std::max<std::size_t>(c.columns.size(), 1));
        std::vector<float> columns;
        for (const auto& tile : objects)
            if (tile != objects.front()) columns.push_back(tile->GetOffset().x);
        std::sort(columns.begin(), columns.end());
        if (c.columns.empty()) continue;
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(objects.back()->GetSize(), V(100, 100));
        EXPECT_EQ(objects.back()->GetOffset().y, 0);
        EXPECT_NE(objects.back()->GetName(), object.GetName());
        EXPECT_EQ(Current().GetSelectedObject(), &object);
        EXPECT_EQ(Lines(ListObjects).size(), objects.size());
    }
    // An object less than a pixel wide is not tiled.
    CBackgroundObjectControl& thin = NewObject({40, 30});
    thin.SetSize(0.5f, 8);
    const std::size_t count = Current().GetObjects().size();
    Press(ButtonTileObject);
    EXPECT_EQ(Current().GetObjects().size(), count);
}

/// Over the game's 1024 by 768, a 64 pixel object tiles into 192 cells with one refill of the object
/// list; a 16 pixel one would need 3071 copies: none is made, and a message says so.
TEST_F(MainWindowTest, TilingIsBoundedAndFillsTheObjectListOnce) {
    struct Case {
        float side;
        std::size_t objects;  // afterwards, the sun and the object among them
        const wchar_t* last;  // the last window shown
    };
    const Case cases[] = {
        {64, 1 + 192, L"dialog_tile_object"},
        {16, 2, L"dialog_tile_too_many"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        window->ReadBackgrounds();
        Current().SetSize(1024, 768);
        CBackgroundObjectControl& object = NewObject({40, 30});
        object.SetSize(c.side, c.side);
        object.SetOffset(5, 5);
        window->answers = {1};  // from the top left
        window->additions = 0;
        Press(ButtonTileObject);
        EXPECT_EQ(window->asked.back(), c.last);
        EXPECT_EQ(Current().GetObjects().size(), c.objects);
        EXPECT_EQ(Lines(ListObjects).size(), c.objects);
        EXPECT_EQ(window->additions, c.objects > 2 ? 1 : 0);
        EXPECT_EQ(object.GetOffset(), c.objects > 2 ? V(0, 0) : V(5, 5));
    }
    EXPECT_EQ(window->questions.back(), L"Save " + std::to_wstring(MaxTileCopies) + L"? (%s)");
}

/// The object list shows the selected object's line, also when it is filled again, and the Layer box
/// the layer the file keeps for it (its key state's).
TEST_F(MainWindowTest, TheListAndTheLayerBoxShowTheSelectedObject) {
    Open(R"(<?xml version="1.0"?>
<Backgrounds><background name="hills" setting="level"><paths/><objects><image name="sun" res_id="blue">
<animation behavior="one"><state time="0" x="10" y="20" width="8" height="8" layer="0"/></animation></image>
</objects></background></Backgrounds>)");
    auto* list = Control<brio::gui::CListWidget>(ListObjects);
    NewObject({60, 60});
    EXPECT_EQ(list->GetSelectedLine(), 1);
    Current().SelectObject(Current().GetObjects()[0].get());
    EXPECT_EQ(list->GetSelectedLine(), 0);
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditLayer)->GetText(), L"0");
    window->FillObjectList();
    EXPECT_EQ(list->GetSelectedLine(), 0);
    Current().SelectObject(nullptr);
    EXPECT_EQ(list->GetSelectedLine(), -1);
}

TEST_F(MainWindowTest, RefusingToTakeAnObjectOffItsPathKeepsItOn) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});
    CPath line;
    line.AddPoint({10, 10});
    line.AddPoint({90, 10});
    const auto path = Current().GetPathEditorControl()->AddPath(line);
    object.SetPath(path);
    object.SetSnap(true);
    window->ShowObjectProperties();
    ASSERT_TRUE(Control<brio::gui::CCheckboxWidget>(CheckSnap)->IsChecked());

    window->answers = {0};
    Tick(CheckSnap, false);
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_warning_before_unset_snap"}));
    EXPECT_TRUE(Control<brio::gui::CCheckboxWidget>(CheckSnap)->IsChecked());
    EXPECT_TRUE(object.IsSnap());
    EXPECT_EQ(object.GetPath(), path);
    EXPECT_EQ(Lines(ListBackgrounds)[0], L"*hills");  // marked all the same

    window->answers = {1};
    Tick(CheckSnap, false);
    EXPECT_FALSE(object.IsSnap());
    EXPECT_EQ(object.GetPath(), nullptr);
    EXPECT_NE(window->GetControl(ComboPath)->GetFlags() & brio::gui::FlagDisabled, 0);
}

TEST_F(MainWindowTest, DeletingAPointOfATwoPointPathTakesItsObjectsOff) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});
    CPath line;
    line.AddPoint({10, 10});
    line.AddPoint({90, 10});
    CPathEditorControl& control = *Current().GetPathEditorControl();
    const auto path = control.AddPath(line);
    object.SetPath(path);
    object.SetSnap(true);
    control.SetCurrentPath(path);
    control.SelectPoint(path->GetPath().GetPathPoint(1));
    window->FillPathList();
    ASSERT_EQ(Control<brio::gui::CComboBoxWidget>(ComboPath)->EnumLines(), 1u);

    Press(ButtonDeletePathPoint);
    EXPECT_TRUE(control.GetPaths().empty());
    EXPECT_EQ(object.GetPath(), nullptr);
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ComboPath)->EnumLines(), 0u);
}

TEST_F(MainWindowTest, PastingAPathTwiceGivesTwoCopiesOfTheirOwn) {
    Open();
    CPath line;
    line.SetName(L"river");
    line.AddPoint({10, 10});
    line.AddPoint({90, 10});
    CPathEditorControl& control = *Current().GetPathEditorControl();
    control.SetCurrentPath(control.AddPath(line));
    const brio::platform::WParam copy = 3, paste = 22;
    EXPECT_TRUE(window->OnChar(static_cast<wchar_t>(paste), brio::gui::ControlPressed, 0, false));
    EXPECT_EQ(control.GetPaths().size(), 1u);                               // nothing copied yet
    EXPECT_FALSE(window->OnChar(static_cast<wchar_t>(copy), 0, 0, false));  // without Control
    EXPECT_TRUE(window->OnChar(static_cast<wchar_t>(copy), brio::gui::ControlPressed, 0, false));
    EXPECT_EQ(window->GetPathClipboard(), L"river");
    window->OnChar(static_cast<wchar_t>(paste), brio::gui::ControlPressed, 0, false);
    window->OnChar(static_cast<wchar_t>(paste), brio::gui::ControlPressed, 0, false);
    ASSERT_EQ(control.GetPaths().size(), 3u);
    const CPath& first = control.GetPaths()[1]->GetPath();
    const CPath& second = control.GetPaths()[2]->GetPath();
    EXPECT_NE(first.GetId(), second.GetId());
    EXPECT_NE(first.GetId(), line.GetId());
    EXPECT_EQ(first.GetName(), L"Path " + std::to_wstring(first.GetId()));
    EXPECT_EQ(second.GetName(), L"Path " + std::to_wstring(second.GetId()));
    EXPECT_EQ(first.GetPointCount(), 2);
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ComboPath)->EnumLines(), 3u);
}

TEST_F(MainWindowTest, PressesGoToThePanelOrTheCurrentBackgroundOnly) {
    Open();
    CWidget* panel = window->GetControl(PanelTools);
    auto press = [this](Vector<int> p) {
        for (bool broadcast : {false, true}) window->OnMouseDown(p, CWidget::LeftButton, 0, broadcast);
    };
    auto move = [this](Vector<int> p) {
        for (bool broadcast : {false, true}) window->OnMouseMove(p, 0, broadcast);
    };
    auto release = [this](Vector<int> p) {
        for (bool broadcast : {false, true}) window->OnMouseUp(p, CWidget::LeftButton, 0, broadcast);
    };
    // The exit button takes the press: no drag.
    press({102, 82});
    move({60, 60});
    release({60, 60});
    EXPECT_EQ(panel->GetOffset(), V(100, 0));
    // A free spot of the panel drags it, also outside it, until the release.
    press({120, 70});
    move({50, 95});
    EXPECT_EQ(panel->GetOffset(), V(30, 25));
    release({20, 95});
    EXPECT_EQ(panel->GetOffset(), V(0, 25));
    move({0, 0});
    EXPECT_EQ(panel->GetOffset(), V(0, 25));

    // Outside the panel a right click makes an object on the current background only.
    for (Vector<int> p : {Vector<int>{100, 10}}) {
        for (bool broadcast : {false, true}) window->OnMouseDown(p, CWidget::RightButton, 0, broadcast);
        for (bool broadcast : {false, true}) window->OnMouseUp(p, CWidget::RightButton, 0, broadcast);
    }
    EXPECT_EQ(window->GetBackgrounds()[0]->GetObjects().size(), 2u);
    EXPECT_TRUE(window->GetBackgrounds()[1]->GetObjects().empty());
    EXPECT_EQ(Lines(ListObjects).size(), 2u);
}

TEST_F(MainWindowTest, DeleteAsksAboutTheObjectElseThePath) {
    Open();
    constexpr int Delete = 46;
    window->answers = {0};
    EXPECT_FALSE(window->OnKeyDown(Delete, 0, 0, false));  // the routing's result
    EXPECT_TRUE(window->asked.empty());  // nothing selected

    CPath line;
    line.AddPoint({10, 10});
    line.AddPoint({90, 10});
    CPathEditorControl& control = *Current().GetPathEditorControl();
    control.SetCurrentPath(control.AddPath(line));
    window->answers = {1};
    window->OnKeyDown(Delete, 0, 0, false);
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_delete_path"}));
    EXPECT_TRUE(control.GetPaths().empty());

    NewObject({40, 30});
    window->answers = {1};
    EXPECT_FALSE(window->OnKeyDown(Delete, 0, 0, false));
    EXPECT_EQ(window->asked.back(), L"dialog_remove_object");
    EXPECT_EQ(Current().GetObjects().size(), 1u);
    // The panel lets the removed object go.
    EXPECT_EQ(window->GetCurrentObject(), nullptr);
    EXPECT_NE(window->GetControl(EditName)->GetFlags() & brio::gui::FlagDisabled, 0);
    Type(EditPositionX, L"3");
    EXPECT_EQ(Lines(ListObjects), (std::vector<std::wstring>{L"sun"}));
}

TEST_F(MainWindowTest, AParticleSystemHasNoSizeAndNoTilingButItsEmitter) {
    Open();
    CBackgroundObjectControl& image = NewObject({40, 30});
    EXPECT_EQ(window->GetControl(CheckFixEmitter)->GetFlags() & brio::gui::FlagDisabled,
              brio::gui::FlagDisabled);
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditWidth)->GetText(), L"8");
    EXPECT_EQ(window->GetControl(ButtonTileObject)->GetFlags() & brio::gui::FlagDisabled, 0);
    Current().CreateParticleSystemObject(L"smoke", {20, 20});
    ASSERT_NE(window->GetCurrentObject(), &image);
    for (WidgetNumber n : {EditWidth, EditHeight}) {
        EXPECT_TRUE(Control<brio::gui::CEditWidget>(n)->GetText().empty());
        EXPECT_NE(window->GetControl(n)->GetFlags() & brio::gui::FlagDisabled, 0);
    }
    EXPECT_NE(window->GetControl(ButtonTileObject)->GetFlags() & brio::gui::FlagDisabled, 0);
    EXPECT_EQ(window->GetControl(CheckFixEmitter)->GetFlags() & brio::gui::FlagDisabled, 0);
    // A changed layer refills the object list at the next update.
    Current().SelectObject(Current().GetObjects().front().get());
    Type(EditLayer, L"99");
    EXPECT_EQ(Lines(ListObjects), (std::vector<std::wstring>{L"sun", L"blue", L"smoke"}));
    window->UpdateTree();
    EXPECT_EQ(Lines(ListObjects), (std::vector<std::wstring>{L"blue", L"smoke", L"sun"}));
    // Unnamed objects (as in the shipped file) show their kind and place.
    for (int i : {0, 1}) Current().GetObjects()[i]->SetName(L"");
    Type(EditLayer, L"98");
    window->UpdateTree();
    EXPECT_EQ(Lines(ListObjects), (std::vector<std::wstring>{L"image 1", L"particles 2", L"sun"}));
}

/// A dialog that records the child actions it gets.
class Dialog : public brio::gui::CWindow {
public:
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        events.push_back(event + (sender ? L" from a widget" : L""));
    }
    std::vector<std::wstring> events;
};

TEST_F(MainWindowTest, EnterAndEscapeReachAnOpenDialog) {
    Open();
    CBackgroundObjectControl& object = NewObject({40, 30});
    const boost::intrusive_ptr<Dialog> dialog(new Dialog());
    window->AddChildWindow(dialog);
    EXPECT_TRUE(window->OnKeyDown(13, 0, 0, false));
    EXPECT_TRUE(window->OnKeyDown(27, 0, 0, false));
    EXPECT_FALSE(window->OnKeyDown(45, 0, 0, false));  // Insert: nowhere while the dialog is open
    EXPECT_EQ(dialog->events, (std::vector<std::wstring>{L"key_down_enter", L"key_down_escape"}));
    EXPECT_EQ(object.GetKeyStates().size(), 1u);
    window->RemoveChildWindow();
    object.SetOffset(70, 50);
    EXPECT_FALSE(window->OnKeyDown(45, 0, 0, false));  // Insert keys the object without it
    ASSERT_EQ(object.GetKeyStates().size(), 1u);       // at 0 s, where its state was
    const auto* state = dynamic_cast<const CBackgroundObjectState*>(object.GetKeyStates()[0].get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPosition(), V(70, 50));
}

// --- The backgrounds file ----------------------------------------------------------------------

TEST_F(MainWindowTest, SavingOneBackgroundWritesTheOthersAsLastSaved) {
    Open();
    CBackgroundWidget& hills = *window->GetBackgrounds()[0];
    CBackgroundWidget& sea = *window->GetBackgrounds()[1];
    // An object added to the sea and not saved; the hills' sun removed and not saved.
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(0, true);
    hills.SelectObject(hills.GetObjects()[0].get());
    window->answers = {1};
    window->RemoveObject();
    EXPECT_TRUE(hills.GetObjects().empty());
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    NewObject({20, 20});
    EXPECT_EQ(Lines(ListBackgrounds), (std::vector<std::wstring>{L"*hills", L"*sea"}));

    Press(ButtonSave);  // the sea
    EXPECT_EQ(Lines(ListBackgrounds), (std::vector<std::wstring>{L"*hills", L"sea"}));
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea"}));
    const std::string once = SavedFile();
    EXPECT_NE(once.find("name=\"sun\""), std::string::npos);                 // the hills as read
    EXPECT_NE(once.find("res_id=\"blue\""), once.rfind("res_id=\"blue\""));  // the sea's new object

    Press(ButtonSave);  // twice: one entry in its place
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea"}));

    // A new background reaches the file only with "save all"; it starts in the setting of the one shown.
    Press(ButtonAddBackground);
    EXPECT_EQ(&Current(), window->GetBackgrounds()[2].get());
    EXPECT_EQ(Current().GetName(), L"background001");
    EXPECT_EQ(Current().GetSetting(), L"menu");
    EXPECT_EQ(Control<brio::gui::CComboBoxWidget>(ComboSettings)->GetSelectedLine(), 1);
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    Press(ButtonSave);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea"}));
    Press(ButtonSaveAll);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea", L"background001"}));
    EXPECT_EQ(SavedFile().find("name=\"sun\""), std::string::npos);
    EXPECT_EQ(Lines(ListBackgrounds), (std::vector<std::wstring>{L"hills", L"sea", L"background001"}));
    EXPECT_FALSE(window->IsModified(&sea));
}

/// What a save keeps of a background is its element at that save: the unsaved edits of the others
/// never reach the file, neither with a save of one nor at Exit's "Skip" and "Save".
TEST_F(MainWindowTest, ASaveWritesTheOthersAsLastSavedNotAsEditedSince) {
    Open(R"(<?xml version="1.0"?>
<Backgrounds><background name="hills" setting="level"><paths/><objects><image name="sun" res_id="blue">
<animation behavior="one"><state time="0" x="10" y="20" width="8" height="8"/></animation></image>
</objects></background><background name="sea" setting="menu"><paths/><objects/></background></Backgrounds>)");
    CBackgroundWidget& hills = *window->GetBackgrounds()[0];
    hills.SelectObject(hills.GetObjects()[0].get());
    Type(EditPositionX, L"123.25");
    Type(EditAngle, L"12.5");
    ASSERT_EQ(hills.GetObjects()[0]->GetOffset().x, 123.25f);
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    Press(ButtonSave);  // the sea alone
    EXPECT_EQ(Lines(ListBackgrounds), (std::vector<std::wstring>{L"*hills", L"sea"}));
    EXPECT_EQ(SavedFile().find("123.25"), std::string::npos);
    EXPECT_EQ(SavedFile().find("12.5"), std::string::npos);

    NewObject({20, 20});
    window->answers = {ExitSkip, ExitSave};
    Press(ButtonExit);
    EXPECT_EQ(window->quits, 1);
    EXPECT_NE(SavedFile().find("res_id=\"blue\""), SavedFile().rfind("res_id=\"blue\""));  // the sea's new one
    EXPECT_EQ(SavedFile().find("123.25"), std::string::npos);
    EXPECT_EQ(SavedFile().find("12.5"), std::string::npos);
}

TEST_F(MainWindowTest, NewNamesFillTheGapsAndRemovingSelectsTheNeighbour) {
    Open(nullptr);
    EXPECT_TRUE(window->GetBackgrounds().empty());
    EXPECT_EQ(window->GetCurrentBackground(), nullptr);
    for (int i = 0; i < 3; ++i) Press(ButtonAddBackground);
    EXPECT_EQ(Current().GetSetting(), L"level");  // with none shown before, the levels' setting
    Press(ButtonSaveAll);  // the first save makes the file
    EXPECT_EQ(SavedNames(),
              (std::vector<std::wstring>{L"background001", L"background002", L"background003"}));

    // Removing the one in the middle selects the one that took its place.
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    window->answers = {0};
    Press(ButtonRemoveBackground);
    EXPECT_EQ(window->GetBackgrounds().size(), 3u);
    window->answers = {1};
    Press(ButtonRemoveBackground);
    EXPECT_EQ(Current().GetName(), L"background003");
    Press(ButtonSave);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"background001", L"background003"}));
    Press(ButtonAddBackground);
    EXPECT_EQ(Current().GetName(), L"background002");

    // Removing the last line selects the one before; the canvases leave the window.
    const std::size_t children = LiveChildren();
    Press(ButtonRemoveBackground);
    EXPECT_EQ(Current().GetName(), L"background003");
    EXPECT_EQ(LiveChildren(), children - 1);
    Press(ButtonRemoveBackground);
    Press(ButtonRemoveBackground);
    EXPECT_EQ(window->GetCurrentBackground(), nullptr);
    EXPECT_TRUE(Control<brio::gui::CEditWidget>(EditBackgroundName)->GetText().empty());
    EXPECT_EQ(LiveChildren(), children - 3);
    EXPECT_EQ(SavedNames().size(), 2u);
    Press(ButtonSave);  // with no background left, the removals
    EXPECT_TRUE(SavedNames().empty());

    // Reading again replaces the canvases.
    Press(ButtonAddBackground);
    Press(ButtonSaveAll);
    Press(ButtonLoad);
    Press(ButtonLoad);
    EXPECT_EQ(window->GetBackgrounds().size(), 1u);
    EXPECT_EQ(LiveChildren(), children - 2);
}

/// Reading the file again asks first, naming what it would drop; with nothing unsaved it reads at once.
TEST_F(MainWindowTest, ReloadAsksBeforeItDropsUnsavedEdits) {
    Open();
    NewObject({20, 20});
    window->answers = {0};
    Press(ButtonLoad);
    ASSERT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_reload_backgrounds"}));
    EXPECT_EQ(window->questions.back(), L"Save hills? (%s)");
    EXPECT_EQ(window->GetBackgrounds()[0]->GetObjects().size(), 2u) << "kept";
    window->answers = {1};
    Press(ButtonLoad);
    EXPECT_EQ(window->GetBackgrounds()[0]->GetObjects().size(), 1u) << "read again";
    Press(ButtonLoad);
    EXPECT_EQ(window->asked.size(), 2u) << "nothing to drop: no question";
}

/// A background added and left as it is is a change: leaving asks about it, and Save writes it.
TEST_F(MainWindowTest, ANewBackgroundIsAChange) {
    Open();
    Press(ButtonAddBackground);
    EXPECT_TRUE(window->IsModified(&Current()));
    EXPECT_EQ(Lines(ListBackgrounds).back(), L"*background001");
    window->answers = {ExitSave};
    Press(ButtonExit);
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_save_before_exit"}));
    EXPECT_EQ(window->quits, 1);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea", L"background001"}));
}

TEST_F(MainWindowTest, RemovingNamesTheLevelsThatUseItAndTheFileChangesAtTheSave) {
    Open();
    window->levels[L"hills"] = {L"Checkerboard (ours)", L"Tunnels (ours)"};
    // Kept: the question named the levels and nothing changed.
    window->answers = {0};
    Press(ButtonRemoveBackground);
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_remove_background_in_use"}));
    ASSERT_EQ(window->questions.size(), 1u);
    EXPECT_EQ(window->questions[0], L"Save Checkerboard (ours), Tunnels (ours)? (%s)");
    EXPECT_EQ(window->GetBackgrounds().size(), 2u);

    const std::string before = SavedFile();
    Press(ButtonRemoveBackground);
    EXPECT_EQ(window->GetBackgrounds().size(), 1u);
    EXPECT_EQ(SavedFile(), before);  // not before the save
    Press(ButtonSave);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"sea"}));

    // An unsaved removal is asked about when leaving: called off, skipped, saved.
    struct Case {
        int answer;
        int quits;
        std::vector<std::wstring> saved;
    };
    const Case cases[] = {
        {0, 0, {L"hills", L"sea"}},
        {3, 1, {L"hills", L"sea"}},
        {1, 1, {L"hills"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        window.reset();
        Open();
        Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
        Press(ButtonRemoveBackground);
        EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_remove_background"}));
        window->answers = {c.answer};
        Press(ButtonExit);
        EXPECT_EQ(window->asked.back(), L"dialog_save_removal_before_exit");
        EXPECT_EQ(window->questions.back(), L"Save sea? (%s)");
        EXPECT_EQ(window->quits, c.quits);
        EXPECT_EQ(SavedNames(), c.saved);
    }
}

TEST_F(MainWindowTest, ARenameOfABackgroundLevelsPlayOnIsRefusedNamingThem) {
    Open();
    window->levels[L"hills"] = {L"Checkerboard (ours)", L"Tunnels (ours)"};
    Type(EditBackgroundName, L"meadow");
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_rename_background_in_use"}));
    ASSERT_EQ(window->questions.size(), 1u);
    EXPECT_EQ(window->questions[0], L"Save Checkerboard (ours), Tunnels (ours)? (%s)");
    EXPECT_EQ(Current().GetName(), L"hills");
    EXPECT_EQ(Control<brio::gui::CEditWidget>(EditBackgroundName)->GetText(), L"hills");
    EXPECT_FALSE(window->IsModified(&Current()));
    // A background no level plays on takes its new name without a question.
    Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(1, true);
    Type(EditBackgroundName, L"ocean");
    EXPECT_EQ(window->asked.size(), 1u);
    Press(ButtonSaveAll);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"ocean"}));
}

/// Each background keeps a name of its own: a name another holds, or none, is refused with a message.
TEST_F(MainWindowTest, ARenameToATakenOrEmptyNameIsRefused) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"sea", L"dialog_background_name_taken"},
        {L"", L"dialog_background_name_empty"},
        {L"  ", L"dialog_background_name_empty"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(c.typed));
        window->asked.clear();
        Type(EditBackgroundName, c.typed);
        EXPECT_EQ(window->asked, (std::vector<std::wstring>{c.message}));
        EXPECT_EQ(Current().GetName(), L"hills");
        EXPECT_EQ(Control<brio::gui::CEditWidget>(EditBackgroundName)->GetText(), L"hills");
        EXPECT_FALSE(window->IsModified(&Current()));
    }
    EXPECT_EQ(window->questions.back(), L"Save sea? (%s)");
    Press(ButtonSaveAll);
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"hills", L"sea"}));
}

TEST_F(MainWindowTest, LeavingAsksAboutEachModifiedBackground) {
    const char* const three = R"(<?xml version="1.0"?>
<Backgrounds><background name="a"/><background name="b"/><background name="c"/></Backgrounds>)";
    struct Case {
        std::vector<int> answers;
        std::size_t questions;
        int quits;
        std::vector<bool> modified;  // afterwards
    };
    const Case cases[] = {
        {{2}, 1, 1, {false, false, false}},      // save all: the later ones without a question
        {{1, 0}, 2, 0, {false, true, true}},     // saved, then called off
        {{3, 1, 3}, 3, 1, {true, false, true}},  // skip, save, skip
        {{4}, 1, 1, {true, true, true}},         // save none: at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        window.reset();
        Open(three);
        for (int line = 0; line < 3; ++line) {
            Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(line, true);
            window->MarkModified();
        }
        window->answers = c.answers;
        Press(ButtonExit);
        EXPECT_EQ(window->questions.size(), c.questions);
        EXPECT_EQ(window->quits, c.quits);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(window->IsModified(window->GetBackgrounds()[i].get()), c.modified[i]) << i;
    }
    // The name replaces the first "%s" only, as text.
    EXPECT_EQ(window->questions.front(), L"Save a? (%s)");
}

/// The program's end (SIGTERM) keeps the unsaved work, but not what Exit's open questions were just
/// answered Skip for; a Cancel makes the work in progress again. Once: a later end writes nothing.
TEST_F(MainWindowTest, TheProgramsEndWritesWhatExitsAnswersDidNotSkip) {
    struct Case {
        std::vector<int> answers;  // then the program ends, when Exit has not
        bool hills, sea;           // each one's new object in the file
    };
    const int end = TestWindow::ProgramEnds;
    const Case cases[] = {
        {{ExitSkip, end}, false, true},
        {{ExitSave, end}, true, true},
        {{end}, true, true},
        {{ExitSkip, ExitCancel}, true, true},
        {{ExitSkip, ExitSkip}, false, false},  // Exit ended: nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        window.reset();
        Open();
        for (int line = 0; line < 2; ++line) {
            Control<brio::gui::CListWidget>(ListBackgrounds)->SelectLine(line, true);
            NewObject({20, 20}, line == 0 ? L"red" : L"blue");
        }
        window->answers = c.answers;
        Press(ButtonExit);
        window->OnProgramEnd();
        const std::string file = SavedFile();
        EXPECT_EQ(file.find("res_id=\"red\"") != std::string::npos, c.hills);
        EXPECT_EQ(file.find("res_id=\"blue\"") != file.rfind("res_id=\"blue\""), c.sea);
        EXPECT_EQ(window->quits, c.answers.back() == ExitSkip ? 1 : 0);

        std::ofstream("properties/backgrounds.xml", std::ios::binary) << "kept";
        window->OnProgramEnd();
        EXPECT_EQ(SavedFile(), "kept");
    }
}

/// At the program's end the box being typed in takes its text, as Exit and a window close do.
TEST_F(MainWindowTest, TheProgramsEndTakesTheTypedText) {
    Open();
    auto* name = Control<brio::gui::CEditWidget>(EditBackgroundName);
    window->SetChildFocused(name);
    name->SetText(L"dunes");
    window->OnProgramEnd();
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"dunes", L"sea"}));
}

TEST_F(MainWindowTest, ADamagedFileGivesWhatWasReadAndIsKeptAsideAtTheFirstSave) {
    const std::string damaged =
        std::string(kTwoBackgrounds)
            .substr(0, std::string(kTwoBackgrounds).find("<background name=\"sea\"")) +
        "<background name=";
    Open(damaged.c_str(), Description().replace(Description().find("width=\"128\" height=\"96\" layer"), 11,
                                                "width=\"wide\""));
    ASSERT_FALSE(window->GetBackgrounds().empty());
    EXPECT_EQ(window->GetBackgrounds()[0]->GetName(), L"hills");
    EXPECT_EQ(window->GetBackgrounds()[0]->GetObjects().size(), 1u);
    EXPECT_EQ(window->GetBackgrounds()[0]->GetSize().x, 0);  // the template's width is no number
    EXPECT_TRUE(log.HasRecord(L"core", L"\"wide\" of attribute width"));
    EXPECT_TRUE(log.HasRecord(L"lua", L"damaged"));
    EXPECT_EQ(SavedFile(), damaged);  // left in place for the game
    Press(ButtonSaveAll);
    EXPECT_EQ(ReadBytes("properties/backgrounds.xml.bad"), damaged);
    EXPECT_EQ(SavedNames().front(), L"hills");
}

TEST_F(MainWindowTest, AFailedSaveChangesNothingAndSaysSo) {
    Open();
    NewObject({20, 20});
    fs::remove("properties/backgrounds.xml");
    fs::create_directory("properties/backgrounds.xml");  // cannot be replaced
    EXPECT_FALSE(window->SaveBackground());
    EXPECT_FALSE(window->SaveAllBackgrounds());
    EXPECT_EQ(window->asked, (std::vector<std::wstring>{L"dialog_cannot_save_backgrounds",
                                                        L"dialog_cannot_save_backgrounds"}));
    EXPECT_TRUE(window->IsModified(window->GetBackgrounds()[0].get()));
    EXPECT_EQ(Lines(ListBackgrounds)[0], L"*hills");

    // The exit walk stops at the failed save: nothing unsaved is lost.
    window->answers = {1};
    Press(ButtonExit);
    EXPECT_EQ(window->quits, 0);
}

}  // namespace
}  // namespace tarn::bge
