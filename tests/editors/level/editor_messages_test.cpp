// The level editor's and the brick-template editor's messages and questions as the content describes
// them, run with the handlers of "scripts/editor_dialogs.lua": Enter answers the default button and
// Escape cancels in every one, through the keys the GUI root delivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/common/label_text_window.h"
#include "engine/base/text_conversion.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "modal_dialog_fixture.h"
#include "support/log_service.h"

namespace tarn::le::test {
namespace {

namespace fs = std::filesystem;

class EditorMessagesTest : public ModalDialogTest {
protected:
    void SetUp() override {
        ModalDialogTest::SetUp();
        const fs::path content(TARN_CONTENT_DIR);
        ASSERT_TRUE(app.GetSettings().LoadXml((content / "properties/guitemplates.xml").wstring()));
        ASSERT_TRUE(app.GetSettings().LoadXml((content / "properties/gui.xml").wstring()));
        brio::lua::RegisterEngineBindings(m_Lua);
        m_Lua.LoadScript((content / "scripts/editor_dialogs.lua").wstring().c_str());
    }
    /// The running window's show effect has ended: it takes input.
    void Opened() {
        Advance(5000);
        m_Root.Update();
        EXPECT_EQ(Top()->GetFlags() & brio::gui::FlagDisabled, 0);
    }
    brio::lua::CLua m_Lua{L"main", false};
};

TEST_F(EditorMessagesTest, EnterAnswersTheDefaultAndEscapeCancelsInEveryMessageAndQuestion) {
    constexpr int Enter = 13, Escape = 27;
    struct Kind {
        const wchar_t* table;
        int enter, escape;
    };
    const Kind kinds[] = {{L"le_message", 1, 1}, {L"le_confirm", 1, 0}};
    // Every window of the descriptions, wherever it stands.
    std::vector<const brio::core::CSettingsGroup*> all, open{&app.GetSettings().GetChild(L"GUI")};
    while (!open.empty()) {
        const brio::core::CSettingsGroup* group = open.back();
        open.pop_back();
        if (group->GetId() == L"window") all.push_back(group);
        for (const auto& child : group->GetChildren()) open.push_back(child.get());
    }
    std::size_t windows = 0;
    for (const brio::core::CSettingsGroup* window : all) {
        for (const Kind& kind : kinds) {
            if (window->GetValue(L"lua_table") != kind.table) continue;
            ++windows;
            const std::wstring id = window->GetValue(L"id");
            SCOPED_TRACE(brio::misc::WideToUtf8(id));
            for (const auto& [key, answer] : {std::pair{Enter, kind.enter}, std::pair{Escape, kind.escape}}) {
                const int result = RunSteps([&] { return RunLabelTextWindow(id, L"x", m_Opener.get()); },
                                            {[this] { Opened(); }, [this, key = key] { Key(key); }});
                EXPECT_EQ(result, answer) << (key == Enter ? "Enter" : "Escape");
            }
        }
    }
    EXPECT_GE(windows, 19u);  // as shipped
    EXPECT_FALSE(brio::test::LogService::Instance().HasRecord(L"lua", L"script:"));
}

}  // namespace
}  // namespace tarn::le::test
