// The background canvas's group of "properties/backgrounds.xml": read, written, and read by the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/background/background_widget.h"
#include "engine/core/settings.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/window.h"
#include "game/world/background.h"
#include "support/stepped_modal_loop.h"
#include "tests/game/world/background_fixture.h"

namespace tarn::bge {
namespace {

using V = Vector<float>;

/// A background as the canvas writes it with indent 1: a closed path 3 and an open path 9, an image
/// "sun" snapped to path 3 with two key states, a particle system "smoke" on no path.
const char* const Expected =
    "\t<background name=\"hills &amp; &quot;dales&quot;\" setting=\"forest\">\n"
    "\t<paths>\n"
    "\t\t<path  id=\"3\"  name=\"Path 3\"  lock=\"true\" >\n"
    "\t\t\t<point  x=\"0\"  y=\"0\"  line=\"1\" >\n"
    "\t\t\t\t<first  x=\"0\"  y=\"0\" />\n"
    "\t\t\t\t<second  x=\"40\"  y=\"0\" />\n"
    "\t\t\t</point>\n"
    "\t\t\t<point  x=\"100\"  y=\"0\"  line=\"1\" >\n"
    "\t\t\t\t<first  x=\"60\"  y=\"0\" />\n"
    "\t\t\t\t<second  x=\"60\"  y=\"0\" />\n"
    "\t\t\t</point>\n"
    "\t\t</path>\n"
    "\t\t<path  id=\"9\"  name=\"&lt;river&gt;\"  lock=\"false\" >\n"
    "\t\t</path>\n"
    "\t</paths>\n"
    "\t<objects>\n"
    "\t\t\t<image  name=\"sun\"  res_id=\"sun\"  description=\"the \xc3\xa9t\xc3\xa9 sun\"  "
    "maintain_ratio=\"1\"  "
    "additive=\"1\"  fix_emiter=\"0\"  no_drag=\"0\"  begin_time=\"0\"  path=\"3\"  snap=\"1\" >\n"
    "\t\t\t\t<animation  behavior=\"loop\" >\n"
    "\t\t\t\t\t<state  time=\"0\"  begin_anim=\"1\"  x=\"-5\"  y=\"-5\"  width=\"10\"  height=\"10\"  "
    "angle=\"0\"  "
    "red=\"255\"  green=\"255\"  blue=\"255\"  alpha=\"255\"  acc=\"0\"  layer=\"1\"  vertical_flip=\"0\"  "
    "horizontal_flip=\"0\"  path_point=\"1\"  path_coefficient=\"0\" />\n"
    "\t\t\t\t\t<state  time=\"2.500\"  begin_anim=\"0\"  x=\"95\"  y=\"-5\"  width=\"20\"  height=\"10\"  "
    "angle=\"-45.500\"  red=\"10\"  green=\"20\"  blue=\"30\"  alpha=\"128\"  acc=\"0.250\"  layer=\"1\"  "
    "vertical_flip=\"1\"  horizontal_flip=\"0\"  path_point=\"1\"  path_coefficient=\"1\" />\n"
    "\t\t\t\t</animation>\n"
    "\t\t\t</image>\n"
    "\t\t\t<particle_system  name=\"smoke0001\"  res_id=\"smoke\"  description=\"\"  maintain_ratio=\"0\"  "
    "additive=\"0\"  fix_emiter=\"1\"  no_drag=\"1\"  begin_time=\"0.500\"  path=\"0\"  snap=\"0\" >\n"
    "\t\t\t\t<animation  behavior=\"one\" >\n"
    "\t\t\t\t\t<state  time=\"0\"  begin_anim=\"0\"  x=\"30\"  y=\"40\"  width=\"20\"  height=\"20\"  "
    "angle=\"0\"  "
    "red=\"255\"  green=\"255\"  blue=\"255\"  alpha=\"255\"  acc=\"0\"  layer=\"2\"  vertical_flip=\"0\"  "
    "horizontal_flip=\"1\"  path_point=\"1\"  path_coefficient=\"0\" />\n"
    "\t\t\t\t</animation>\n"
    "\t\t\t</particle_system>\n"
    "\t</objects>\n"
    "\t</background>\n";

class CanvasFileTest : public test::BackgroundFixture {
protected:
    /// The "background" group of a document holding the element.
    const brio::core::CSettingsGroup& Parse(const std::string& element) {
        m_Doc = std::make_unique<brio::core::CSettings>();
        const std::string text = "<?xml version=\"1.0\"?>\n<Backgrounds>\n" + element + "</Backgrounds>\n";
        EXPECT_TRUE(m_Doc->ParseXml(text.data(), text.size()));
        return *m_Doc->GetFirstChildRef()->GetFirstChildRef();
    }
    static std::string Written(const CBackgroundWidget& canvas) {
        std::string file;
        canvas.Write(file, 1);
        return file;
    }

    std::unique_ptr<brio::core::CSettings> m_Doc;
};

TEST_F(CanvasFileTest, WrittenByteForByteAndReadByTheGame) {
    CBackgroundWidget::Ptr canvas(new CBackgroundWidget(L"hills & \"dales\""));
    canvas->LoadObjects(Parse(Expected));
    EXPECT_EQ(canvas->GetSetting(), L"forest");
    ASSERT_EQ(canvas->GetObjects().size(), 2u);
    EXPECT_EQ(canvas->GetSelectedObject(), nullptr);
    const CBackgroundObjectControl& sun = *canvas->GetObjects()[0];
    EXPECT_EQ(sun.GetPath(), canvas->GetPathEditorControl()->FindPathById(3));
    EXPECT_TRUE(sun.IsSnap());
    EXPECT_EQ(sun.GetSelectedKeyState(), sun.GetKeyStates()[0].get());
    EXPECT_EQ(sun.GetOffset(), V(-5, -5));  // shown at its first key state
    EXPECT_EQ(canvas->GetObjects()[1]->GetOffset(), V(30, 40));
    EXPECT_EQ(Written(*canvas), Expected);

    // The game's reader takes the written element.
    CBackground background(m_Parent);
    background.Load(&Parse(Written(*canvas)));
    EXPECT_EQ(background.GetSettingId(), L"forest");
    ASSERT_EQ(background.GetPaths().size(), 2u);
    EXPECT_TRUE(background.FindPath(3)->IsClosed());
    ASSERT_EQ(background.GetObjects().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CBackgroundObject& read = *background.GetObjects()[i];
        const CBackgroundObjectControl& edited = *canvas->GetObjects()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(read.GetResId(), edited.GetResId());
        EXPECT_EQ(read.IsAdditive(), edited.IsAdditive());
        EXPECT_EQ(read.IsFixEmitter(), edited.IsFixEmitter());
        EXPECT_EQ(read.IsSnap(), edited.IsSnap());
        EXPECT_EQ(read.GetPath() ? read.GetPath()->GetId() : 0,
                  edited.GetPath() ? edited.GetPath()->GetPath().GetId() : 0);
        EXPECT_EQ(read.GetAnimationBehavior(), edited.GetAnimationBehavior());
        EXPECT_EQ(read.GetOffset(), edited.GetOffset());
        ASSERT_EQ(read.GetKeyStates().size(), edited.GetKeyStates().size());
        for (std::size_t k = 0; k < read.GetKeyStates().size(); ++k) {
            const auto& a = dynamic_cast<const CBackgroundObjectState&>(*read.GetKeyStates()[k]);
            const auto& b = dynamic_cast<const CBackgroundObjectState&>(*edited.GetKeyStates()[k]);
            EXPECT_EQ(a.GetTime(), b.GetTime());
            EXPECT_EQ(a.IsBeginAnim(), b.IsBeginAnim());
            EXPECT_EQ(a.GetPosition(), b.GetPosition());
            EXPECT_EQ(a.GetSize(), b.GetSize());
            EXPECT_EQ(a.GetAngle(), b.GetAngle());
            EXPECT_EQ(a.GetColor(), b.GetColor());
            EXPECT_EQ(a.GetAcc(), b.GetAcc());
            EXPECT_EQ(a.GetLayer(), b.GetLayer());
            EXPECT_EQ(a.IsVerticalFlip(), b.IsVerticalFlip());
            EXPECT_EQ(a.IsHorizontalFlip(), b.IsHorizontalFlip());
            EXPECT_EQ(a.GetPathPosition(), b.GetPathPosition());
        }
    }
    const auto* smoke = dynamic_cast<const CBackgroundParticleObject*>(background.GetObjects()[1].get());
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->GetBeginTime(), 0.5f);
}

TEST_F(CanvasFileTest, GroupsWithoutPathsOrObjectsAndBadValues) {
    CBackgroundWidget::Ptr canvas(new CBackgroundWidget(L"a"));
    canvas->LoadObjects(Parse(R"(<background name="a"><objects>
        <image res_id="moon" path="seven" snap="yes"><animation><state time="0" x="4"/></animation></image>
        <cloud res_id="sun"/>
        <particle_system res_id="fog" path="0"><animation/></particle_system>
        </objects></background>)"));
    EXPECT_TRUE(canvas->GetPathEditorControl()->GetPaths().empty());
    ASSERT_EQ(canvas->GetObjects().size(), 2u);  // the unknown element is skipped
    const CBackgroundObjectControl& moon = *canvas->GetObjects()[0];
    EXPECT_EQ(moon.GetPath(), nullptr);
    EXPECT_FALSE(moon.IsSnap());
    EXPECT_EQ(moon.GetOffset(), V(4, 0));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"no paths"));
    EXPECT_TRUE(m_Log.HasRecord(L"core", L"seven"));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"moon"));  // no such picture: kept without a visual
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"fog"));
    const std::string written = Written(*canvas);
    EXPECT_NE(written.find("res_id=\"moon\""), std::string::npos);
    EXPECT_NE(written.find("res_id=\"fog\""), std::string::npos);
    EXPECT_NE(written.find("\t<paths>\n\t</paths>\n"), std::string::npos);

    // Objects but no paths: the paths are not taken from the objects.
    CBackgroundWidget::Ptr other(new CBackgroundWidget(L"b"));
    other->LoadObjects(Parse(R"(<background name="b"><paths><path id="4"/></paths></background>)"));
    EXPECT_EQ(other->GetPathEditorControl()->GetPaths().size(), 1u);
    EXPECT_TRUE(other->GetObjects().empty());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"no objects"));
}

TEST_F(CanvasFileTest, ObjectsAreWrittenInLayerOrderAfterAnUpdate) {
    CBackgroundWidget::Ptr canvas(new CBackgroundWidget(L"a"));
    const int layers[] = {5, 2, 5, 1};
    for (int i = 0; i < 4; ++i) {
        CBackgroundObjectControl::Ptr object(new CBackgroundImageObjectControl(L"x"));
        object->SetName(std::wstring(1, static_cast<wchar_t>(L'a' + i)));
        object->SetLayer(static_cast<unsigned int>(layers[i]));
        canvas->AddObject(object);
    }
    auto names = [&canvas] {
        std::wstring text;
        for (const auto& object : canvas->GetObjects()) text += object->GetName();
        return text;
    };
    canvas->InvalidateObjectOrder();
    EXPECT_EQ(names(), L"abcd");
    canvas->UpdateTree();
    EXPECT_EQ(names(), L"dbac");
}

TEST_F(CanvasFileTest, TheLockQuestionRunsModallyOverTheTopWindowCentredOnTheCanvas) {
    LoadSettings(R"(<?xml version="1.0"?><GUI><window id="dialog_lock_path" width="40" height="20"/></GUI>)");
    const boost::intrusive_ptr<brio::gui::CWindow> top(new brio::gui::CWindow());
    top->SetSize(300, 200);
    m_App.SetMainWindow(top);
    m_App.GetGuiRoot().Update();  // the main window takes over
    brio::test::SteppedModalLoop loop;
    m_App.SetSystemIntegration(&loop);
    V placed;
    loop.steps = {[&] {
        ASSERT_NE(top->GetChildWindow(), nullptr);
        placed = top->GetChildWindow()->GetOffset();
        top->GetChildWindow()->EndModal(1);
    }};
    CBackgroundWidget::Ptr canvas(new CBackgroundWidget(L"a"));
    canvas->SetSize(120, 90);
    CPathEditorControl& paths = *canvas->GetPathEditorControl();
    paths.AddPoint(V(0, 0));
    paths.AddPoint(V(50, 0));
    canvas->EndPathCreation();
    EXPECT_EQ(loop.loops, 1);
    EXPECT_EQ(placed, V(40, 35));
    ASSERT_EQ(paths.GetPaths().size(), 1u);
    EXPECT_TRUE(paths.GetPaths()[0]->GetPath().IsClosed());
    canvas->EndPathCreation();
    EXPECT_EQ(loop.loops, 1);

    m_App.SetSystemIntegration(nullptr);
}

TEST_F(CanvasFileTest, WithoutTheQuestionsWindowTheAnswerIsNo) {
    CBackgroundWidget::Ptr canvas(new CBackgroundWidget(L"b"));
    canvas->GetPathEditorControl()->AddPoint(V(0, 0));
    canvas->GetPathEditorControl()->AddPoint(V(50, 0));
    canvas->EndPathCreation();
    EXPECT_FALSE(canvas->GetPathEditorControl()->GetPaths()[0]->GetPath().IsClosed());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"dialog_lock_path"));
}

}  // namespace
}  // namespace tarn::bge
