// The background editor as a user starts it: the program in mode "bge" on a copy of the content, a
// right click that adds a ball to the first background, "Save all", and the game's reading and
// drawing of what was saved; a second run lists it as saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editors/background/main_window.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application_services.h"
#include "engine/core/settings.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "game/app/tarn_app.h"
#include "game/world/background.h"
#include "platform/window.h"
#include "support/game_driver.h"

namespace tarn::bge {
namespace {

namespace fs = std::filesystem;
using brio::gui::CWidget;

/// The first background of a backgrounds file, as the game reads it.
struct FirstBackground {
    explicit FirstBackground(const std::wstring& file) {
        EXPECT_TRUE(tree.LoadXml(file));
        const auto groups = FindBackgroundGroups(tree);
        EXPECT_FALSE(groups.empty());
        if (!groups.empty()) background.Load(groups.front());
    }
    brio::core::CSettings tree;
    CBackground background{nullptr};
};

/// The screen after drawing the background alone on black.
std::vector<std::uint32_t> Draw(CTarnApp& app, CBackground& background, std::uint32_t& stride) {
    brio::graphics::CRenderer* renderer = app.GetRenderer() ? app.GetRenderer()->GetRenderer() : nullptr;
    std::vector<std::uint32_t> screen;
    if (!renderer || !renderer->BeginScene()) {
        ADD_FAILURE() << "no renderer";
        return screen;
    }
    background.Draw(*renderer);
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t height = 0;
    EXPECT_TRUE(renderer->GrabBackBuffer(pixels, stride, height, brio::misc::Rect<int>()));
    renderer->EndScene();
    if (pixels) screen.assign(pixels.get(), pixels.get() + stride * height);
    for (std::uint32_t& p : screen) p &= 0xFFFFFF;
    return screen;
}

class EditorRunTest : public test::GameDriverTest {
protected:
    EditorRunTest() { m_Mode = "bge"; }
    /// The content's least loading time stays: the editor does not wait for it.
    void SetUp() override {
        GameDriverTest::SetUp();
        ASSERT_NE(ReadText(Dir() / "properties" / "constants.xml").find("<loading time=\"1500\"/>"),
                  std::string::npos);
    }
    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static CWidget* Find(CBackgroundEditorMainWindow& editor, WidgetNumber n) {
        CWidget* control = editor.GetControl(n);
        EXPECT_NE(control, nullptr) << brio::misc::WideToUtf8(GetWidgetId(n));
        return control;
    }
    /// Runs the editor: `step` sees it with the number of its update, from 1, once it is the main window.
    int RunEditor(const std::function<void(CBackgroundEditorMainWindow&, int)>& step) {
        int frame = 0;
        return Run(
            [&](CTarnApp&, brio::gui::CBaseWindow* main) {
                if (auto* editor = dynamic_cast<CBackgroundEditorMainWindow*>(main)) step(*editor, ++frame);
            },
            200);
    }
    /// Presses the button of the editor's open dialog when it is the one of that id; false otherwise.
    static bool Answer(CBackgroundEditorMainWindow& editor, const wchar_t* dialogId, const wchar_t* button) {
        const auto dialog = editor.GetChildWindow();
        if (!dialog || dialog->GetId() != dialogId) return false;
        const CWidget::WidgetPtr widget = dialog->GetWidget(button, false);
        EXPECT_NE(widget, nullptr);
        if (!widget) return false;
        const SDL_Point at = test::CentreOf(*widget);
        test::PushClick(at.x, at.y);
        return true;
    }
    /// The window's pixel where the canvas shows the picture's point.
    static SDL_Point ShownAt(const CBackgroundWidget& canvas, int x, int y) {
        const brio::misc::Vector<float> at =
            brio::misc::Vector<float>(static_cast<float>(x), static_cast<float>(y))
                .Transform(canvas.GetRotation()) +
            canvas.GetOffset();
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    static std::vector<std::wstring> Listed(CBackgroundEditorMainWindow& editor) {
        std::vector<std::wstring> lines;
        if (auto* list = dynamic_cast<brio::gui::CListWidget*>(Find(editor, ListBackgrounds)))
            for (unsigned int i = 0; i < list->EnumLines(); ++i) lines.push_back(list->GetLine(i));
        return lines;
    }
};

TEST_F(EditorRunTest, AnObjectAddedAndSavedIsWhatTheGameShows) {
    m_Pixels = true;  // reads the frames' pixels
    constexpr int X = 400, Y = 300;  // where the ball goes, on the first canvas at (0, 0)
    std::size_t before = 0;
    std::vector<std::wstring> names;
    int frame = 0;
    std::vector<bool> shown;  // the window at each of the first updates
    EXPECT_EQ(Run(
                  [&](CTarnApp& app, brio::gui::CBaseWindow* main) {
                      if (shown.size() < 2) {  // before the first pass draws, and after
                          auto* window = static_cast<SDL_Window*>(brio::platform::GetWindowSystem().GetNativeWindow(
                              app.GetSystemIntegration()->GetWindow()));
                          shown.push_back(window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN));
                      }
                      auto* editor = dynamic_cast<CBackgroundEditorMainWindow*>(main);
                      if (!editor) return;
                      ++frame;
                      if (frame == 5) {
                          EXPECT_EQ(editor->GetSize(),
                                    (brio::misc::Vector<float>{test::EditorWidth, test::EditorHeight}));
                          ASSERT_FALSE(editor->GetBackgrounds().empty());
                          EXPECT_EQ(editor->GetCurrentBackground(), editor->GetBackgrounds()[0].get());
                          before = editor->GetBackgrounds()[0]->GetObjects().size();
                          names = Listed(*editor);
                          // The balls, the big one.
                          auto* groups = dynamic_cast<brio::gui::CComboBoxWidget*>(Find(*editor, ListGroups));
                          auto* images = dynamic_cast<brio::gui::CListWidget*>(Find(*editor, ListImages));
                          ASSERT_TRUE(groups && images);
                          groups->SelectLine(static_cast<int>(groups->FindLine(L"balls")), true);
                          images->SelectLine(static_cast<int>(images->FindLine(L"ball_normal_big")), true);
                          // The press where the canvas shows the picture's point (X, Y).
                          const SDL_Point at = ShownAt(*editor->GetBackgrounds()[0], X, Y);
                          test::PushMouseMove(at.x, at.y);
                          test::PushButton(at.x, at.y, true, SDL_BUTTON_RIGHT);
                          test::PushButton(at.x, at.y, false, SDL_BUTTON_RIGHT);
                      } else if (frame == 10) {
                          const auto& objects = editor->GetBackgrounds()[0]->GetObjects();
                          ASSERT_EQ(objects.size(), before + 1);
                          EXPECT_EQ(objects.back()->GetResId(), L"ball_normal_big");
                          EXPECT_EQ(Listed(*editor)[0], L"*" + names[0]);
                          const SDL_Point at = test::CentreOf(*Find(*editor, ButtonSaveAll));
                          test::PushClick(at.x, at.y);
                      } else if (frame == 15) {
                          EXPECT_EQ(Listed(*editor), names);
                          FirstBackground saved(L"properties/backgrounds.xml");
                          ASSERT_EQ(saved.background.GetObjects().size(), before + 1);
                          EXPECT_EQ(saved.background.GetObjects().back()->GetResId(), L"ball_normal_big");
                          FirstBackground original(
                              fs::path(TARN_CONTENT_DIR "/properties/backgrounds.xml").wstring());
                          std::uint32_t stride = 0;
                          const std::vector<std::uint32_t> with = Draw(app, saved.background, stride);
                          const std::vector<std::uint32_t> without = Draw(app, original.background, stride);
                          ASSERT_GE(stride, static_cast<std::uint32_t>(test::EditorWidth));
                          ASSERT_EQ(with.size(), without.size());
                          ASSERT_GT(with.size(), static_cast<std::size_t>(Y * stride + X));
                          auto at = [stride](int x, int y) {
                              return static_cast<std::size_t>(y) * stride + x;
                          };
                          EXPECT_NE(with[at(X, Y)], without[at(X, Y)]) << "the ball is drawn";
                          EXPECT_EQ(with[at(900, 700)], without[at(900, 700)]) << "nothing else changed";
                          const SDL_Point exit = test::CentreOf(*Find(*editor, ButtonExit));
                          test::PushClick(exit.x, exit.y);
                      }
                  },
                  200),
              0);
    EXPECT_GT(frame, 15);
    // Everything is loaded before the first frame: the window appears with it, not empty before it.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    ExpectCleanLog(false);

    // A second run lists the saved background as it was saved. A change, then Exit: the question
    // names the background, and "save none" leaves at once with the file as it was.
    const std::string saved = ReadText("properties/backgrounds.xml");
    frame = 0;
    std::size_t listed = 0;
    std::wstring question;
    EXPECT_EQ(Run(
                  [&](CTarnApp&, brio::gui::CBaseWindow* main) {
                      auto* editor = dynamic_cast<CBackgroundEditorMainWindow*>(main);
                      if (!editor) return;
                      ++frame;
                      if (frame == 5) {
                          EXPECT_EQ(Listed(*editor), names);
                          listed = editor->GetBackgrounds()[0]->GetObjects().size();
                          EXPECT_FALSE(editor->IsModified(editor->GetBackgrounds()[0].get()));
                          test::PushMouseMove(X + 100, Y);
                          test::PushButton(X + 100, Y, true, SDL_BUTTON_RIGHT);
                          test::PushButton(X + 100, Y, false, SDL_BUTTON_RIGHT);
                      } else if (frame == 10) {
                          EXPECT_TRUE(editor->IsModified(editor->GetBackgrounds()[0].get()));
                          const SDL_Point exit = test::CentreOf(*Find(*editor, ButtonExit));
                          test::PushClick(exit.x, exit.y);
                      } else if (frame > 10 && question.empty()) {
                          const auto dialog = editor->GetChildWindow();
                          if (!dialog) return;
                          if (const auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
                                  dialog->GetWidget(L"label_question", false)))
                              question = label->GetText();
                          const CWidget::WidgetPtr none = dialog->GetWidget(L"button_skip_all", false);
                          ASSERT_NE(none, nullptr);
                          const SDL_Point at = test::CentreOf(*none);
                          test::PushClick(at.x, at.y);
                      }
                  },
                  200),
              0);
    EXPECT_EQ(listed, before + 1);
    EXPECT_NE(question.find(names[0]), std::wstring::npos) << brio::misc::WideToUtf8(question);
    EXPECT_EQ(question.find(L"%s"), std::wstring::npos);
    EXPECT_EQ(ReadText("properties/backgrounds.xml"), saved);
    ExpectCleanLog(false);
}

/// A window close asks as Exit does: Cancel keeps the editor running, and SIGTERM, with no one to ask,
/// then writes the object added; a second close answered with "Save" writes the next object and ends.
TEST_F(EditorRunTest, AWindowCloseAsksAndATerminationWritesTheUnsavedEdits) {
    const fs::path file = "properties/backgrounds.xml";
    const auto objects = [&] { return FirstBackground(file.wstring()).background.GetObjects().size(); };
    const std::size_t before = objects();
    const std::string original = ReadText(file);
    const auto pushClose = [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    };
    const auto addObject = [](int x) {
        test::PushMouseMove(x, 300);
        test::PushButton(x, 300, true, SDL_BUTTON_RIGHT);
        test::PushButton(x, 300, false, SDL_BUTTON_RIGHT);
    };

    int asked = 0, after = 0;
    EXPECT_EQ(RunEditor([&](CBackgroundEditorMainWindow& editor, int frame) {
                  if (frame == 5) {
                      addObject(400);
                  } else if (frame == 10) {
                      EXPECT_TRUE(editor.IsModified(editor.GetBackgrounds()[0].get()));
                      pushClose();
                  } else if (frame > 10 && !asked) {
                      if (Answer(editor, L"dialog_save_before_exit", L"button_cancel")) asked = frame;
                  } else if (asked && ++after == 10) {
                      EXPECT_EQ(editor.GetChildWindow(), nullptr);
                      EXPECT_EQ(ReadText(file), original) << "Cancel writes nothing";
                      EXPECT_EQ(kill(getpid(), SIGTERM), 0);
                  }
              }),
              0);
    EXPECT_GT(asked, 10) << "the close asked";
    EXPECT_EQ(after, 10) << "Cancel kept the editor running until SIGTERM";
    EXPECT_EQ(objects(), before + 1);
    ExpectCleanLog(false);

    const std::string terminated = ReadText(file);
    asked = 0;
    EXPECT_EQ(RunEditor([&](CBackgroundEditorMainWindow& editor, int frame) {
                  if (frame == 5) {
                      EXPECT_EQ(editor.GetBackgrounds()[0]->GetObjects().size(), before + 1);
                      addObject(500);
                  } else if (frame == 10) {
                      pushClose();
                  } else if (frame > 10 && !asked) {
                      EXPECT_EQ(ReadText(file), terminated) << "nothing is written before the answer";
                      if (Answer(editor, L"dialog_save_before_exit", L"button_save")) asked = frame;
                  }
              }),
              0);
    EXPECT_GT(asked, 10);
    EXPECT_EQ(objects(), before + 2);
    ExpectCleanLog(false);
}

/// SIGTERM while Exit's questions are open: the background answered Skip keeps its file state, the one
/// being asked about is written.
TEST_F(EditorRunTest, ATerminationDuringExitsQuestionsKeepsTheSkippedBackgroundAsSaved) {
    const auto objects = [](std::size_t i) {
        brio::core::CSettings tree;
        EXPECT_TRUE(tree.LoadXml(L"properties/backgrounds.xml"));
        const auto groups = FindBackgroundGroups(tree);
        EXPECT_GT(groups.size(), i);
        CBackground background{nullptr};
        if (i < groups.size()) background.Load(groups[i]);
        return background.GetObjects().size();
    };
    const std::size_t first = objects(0), second = objects(1);
    int skipped = 0, terminated = 0;
    EXPECT_EQ(RunEditor([&](CBackgroundEditorMainWindow& editor, int frame) {
                  if (frame == 5 || frame == 9) {
                      test::PushMouseMove(400, 300);
                      test::PushButton(400, 300, true, SDL_BUTTON_RIGHT);
                      test::PushButton(400, 300, false, SDL_BUTTON_RIGHT);
                  } else if (frame == 7) {
                      dynamic_cast<brio::gui::CListWidget*>(Find(editor, ListBackgrounds))->SelectLine(1, true);
                  } else if (frame == 12) {
                      EXPECT_TRUE(editor.IsModified(editor.GetBackgrounds()[0].get()));
                      EXPECT_TRUE(editor.IsModified(editor.GetBackgrounds()[1].get()));
                      const SDL_Point at = test::CentreOf(*Find(editor, ButtonExit));
                      test::PushClick(at.x, at.y);
                  } else if (frame > 12 && !skipped) {
                      if (Answer(editor, L"dialog_save_before_exit", L"button_skip")) skipped = frame;
                  } else if (skipped && !terminated) {
                      const auto dialog = editor.GetChildWindow();
                      const auto label = dialog ? boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
                                                      dialog->GetWidget(L"label_question", false))
                                                : nullptr;
                      if (!label || label->GetText().find(editor.GetBackgrounds()[1]->GetName()) == std::wstring::npos)
                          return;  // the question about the second one is not open yet
                      EXPECT_EQ(kill(getpid(), SIGTERM), 0);
                      terminated = frame;
                  }
              }),
              0);
    EXPECT_GT(terminated, skipped);
    EXPECT_EQ(objects(0), first) << "skipped";
    EXPECT_EQ(objects(1), second + 1) << "unanswered";
    ExpectCleanLog(false);
}

/// The shipped levels play on "level_1": a rename typed and left with Tab is refused with a message
/// naming them, which Enter closes, and "Save all" keeps the name they play on.
TEST_F(EditorRunTest, ARenameOfAShippedBackgroundLevelsPlayOnIsRefused) {
    int refused = 0;
    std::wstring question;
    EXPECT_EQ(RunEditor([&](CBackgroundEditorMainWindow& editor, int frame) {
                  auto* name = dynamic_cast<brio::gui::CEditWidget*>(Find(editor, EditBackgroundName));
                  ASSERT_NE(name, nullptr);
                  if (frame == 5) {
                      ASSERT_NE(editor.GetCurrentBackground(), nullptr);
                      EXPECT_EQ(editor.GetCurrentBackground()->GetName(), L"level_1");
                      const SDL_Point at = test::CentreOf(*name);
                      test::PushClick(at.x, at.y);
                  } else if (frame == 8) {
                      name->SetText(L"meadow_b");
                      test::PushKey(SDLK_TAB);
                  } else if (frame > 8 && !refused) {
                      const auto dialog = editor.GetChildWindow();
                      if (!dialog) return;
                      EXPECT_EQ(dialog->GetId(), L"dialog_rename_background_in_use");
                      if (const auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
                              dialog->GetWidget(L"label_question", false)))
                          question = label->GetText();
                      test::PushKey(SDLK_RETURN);
                      refused = frame;
                  } else if (refused && frame == refused + 5) {
                      EXPECT_EQ(editor.GetChildWindow(), nullptr) << "Enter closes the message";
                      EXPECT_EQ(editor.GetCurrentBackground()->GetName(), L"level_1");
                      EXPECT_EQ(name->GetText(), L"level_1");
                      const SDL_Point at = test::CentreOf(*Find(editor, ButtonSaveAll));
                      test::PushClick(at.x, at.y);
                  } else if (refused && frame == refused + 10) {
                      const SDL_Point at = test::CentreOf(*Find(editor, ButtonExit));
                      test::PushClick(at.x, at.y);
                  }
              }),
              0);
    EXPECT_GT(refused, 8);
    EXPECT_NE(question.find(L"A wall with a gate (Tarn)"), std::wstring::npos)
        << brio::misc::WideToUtf8(question);
    brio::core::CSettings tree;
    ASSERT_TRUE(tree.LoadXml(L"properties/backgrounds.xml"));
    const auto groups = FindBackgroundGroups(tree);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front()->GetValue(L"name"), L"level_1");
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::bge
