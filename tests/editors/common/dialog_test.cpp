#include "editors/common/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "platform/events.h"
#include "support/log_service.h"
#include "support/modal_run.h"

namespace tarn {
namespace {

using namespace brio::platform;

/// A focused child that takes every key.
class KeyEater : public brio::gui::CWidget {
public:
    bool OnKeyDown(int, int, int, bool) override { return true; }
};

/// Runs a dialog of each family modally over a main window and feeds it window messages.
template <class Dialog>
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { Renew(); }
    /// A new dialog with the buttons "ok", "cancel" and "other": one whose run has ended stays closed.
    void Renew() {
        m_Dialog = new Dialog();
        m_Buttons.clear();
        m_Dialog->SetSize(200, 100);
        m_Dialog->SetOffset(100, 100);
        for (const wchar_t* id : {L"ok", L"cancel", L"other"}) {
            boost::intrusive_ptr<brio::gui::CButtonWidget> button(
                new brio::gui::CButtonWidget(brio::graphics::CImage(), nullptr, id, 0, 0));
            button->SetSize(40, 20);
            button->SetOffset(10 + 50.0f * static_cast<float>(m_Buttons.size()), 70);
            m_Buttons.push_back(button);
            m_Dialog->AddWidget(button);
        }
    }
    void Key(int key) { m_Run.Send(WM_KEYDOWN, static_cast<WParam>(key), 1); }
    /// A left click on the dialog's button of that index (window client coordinates).
    void Press(std::size_t button) {
        m_Run.Click(100 + 10 + 50 * static_cast<int>(button) + 5, 100 + 70 + 5);
    }
    /// Runs the dialog with these steps; -1 when no step ended it.
    int Run(std::vector<std::function<void()>> steps) { return m_Run.Run(m_Dialog, std::move(steps)); }

    // Started before the run's window logs, so that the program's later tests read the service.
    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::ModalRun m_Run{800, 600};
    boost::intrusive_ptr<Dialog> m_Dialog;
    std::vector<boost::intrusive_ptr<brio::gui::CButtonWidget>> m_Buttons;
};

using Families = ::testing::Types<CPropDialog, CDialog>;
TYPED_TEST_SUITE(DialogTest, Families);

TYPED_TEST(DialogTest, ButtonsAndKeysEndTheRun) {
    EXPECT_TRUE(this->m_Dialog->IsCanDrag());
    struct Case {
        const char* what;
        std::function<void()> step;
        int result;
    };
    auto* self = this;
    const Case cases[] = {
        {"ok", [self] { self->Press(0); }, 1},
        {"cancel", [self] { self->Press(1); }, 0},
        {"another button", [self] { self->Press(2); }, -1},
        {"Enter", [self] { self->Key(13); }, 1},
        {"Escape", [self] { self->Key(27); }, 0},
        {"another key", [self] { self->Key('A'); }, -1},
        {"a broadcast Escape", [self] { EXPECT_FALSE(self->m_Dialog->OnKeyDown(27, 0, 0, true)); }, -1},
    };
    for (const Case& c : cases) {
        this->Renew();
        EXPECT_EQ(this->Run({c.step}), c.result) << c.what;
        EXPECT_TRUE(this->m_Dialog->IsClosed()) << c.what;
    }
}

TYPED_TEST(DialogTest, EscapeOverAnOpenDropDownClosesTheListAndTheNextCancels) {
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> box(new brio::gui::CComboBoxWidget(L"box"));
    box->SetSize(60, 20);
    this->m_Dialog->AddWidget(box);
    box->ShowList(true);
    bool closed = false;
    auto* self = this;
    EXPECT_EQ(this->Run({[&] {
                             self->Key(27);
                             closed = !box->IsListShown();
                         },
                         [self] { self->Key(27); }}),
              0);
    EXPECT_TRUE(closed);
}

TYPED_TEST(DialogTest, AConsumedEscapeDoesNotCancelAndTheFocusGoesBeforeTheEnd) {
    boost::intrusive_ptr<KeyEater> eater(new KeyEater());
    this->m_Dialog->AddWidget(eater);
    auto* self = this;
    EXPECT_EQ(this->Run({[self, eater] {
        self->m_Dialog->SetChildFocused(eater.get());
        self->Key(27);
    }}),
              -1);

    // A focused edit loses its focus before the run returns.
    boost::intrusive_ptr<brio::gui::CEditWidget> edit(new brio::gui::CEditWidget());
    this->Renew();
    this->m_Dialog->AddWidget(edit);
    EXPECT_EQ(this->Run({[self, edit] {
        self->m_Dialog->SetChildFocused(edit.get());
        self->Press(0);
    }}),
              1);
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(this->m_Dialog->GetFocusedWidget(), nullptr);
}

}  // namespace
}  // namespace tarn
