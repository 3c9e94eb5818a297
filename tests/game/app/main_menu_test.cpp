// The main menu's typed code: matched without regard to case, restarted by a wrong character and
// by a character the menu's script takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/lua.h"
#include "game/app/main_menu.h"

namespace tarn {
namespace {

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() {
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        CMainMenu::SetCheatsEnabled(false);
    }
    ~MainMenuTest() override { CMainMenu::SetCheatsEnabled(false); }

    void Type(CMainMenu& menu, const std::wstring& text) {
        for (wchar_t ch : text) menu.OnChar(ch, 0, 0, false);
    }
};

TEST_F(MainMenuTest, TheCodeFlipsTheCheatSwitch) {
    const struct {
        const wchar_t* typed;
        bool cheats;
    } cases[] = {
        {L"vixen", true},
        {L"VIXEN", true},
        {L"vivixen", false},  // the wrong 'v' does not start the code again
        {L"vixenvixen", false},
        {L"vixe", false},
        {L"xvixen", true},
    };
    for (const auto& c : cases) {
        CMainMenu::SetCheatsEnabled(false);
        CMainMenu menu;
        Type(menu, c.typed);
        EXPECT_EQ(CMainMenu::IsCheatsEnabled(), c.cheats) << c.typed;
    }
}

TEST_F(MainMenuTest, ACharacterTheMenusScriptTakesRestartsTheCode) {
    brio::lua::CLua lua(L"", false);
    brio::lua::RegisterEngineBindings(lua);
    ASSERT_TRUE(lua.Run("menu = {}\n"
                        "function menu.OnChar(window, ch) return ch == 35 or ch == '#' end\n"));
    CMainMenu menu;
    menu.SetLua(&lua);
    menu.SetScriptTable("menu");
    EXPECT_TRUE(menu.OnChar(L'#', 0, 0, false));
    Type(menu, L"vi#xen");
    EXPECT_FALSE(CMainMenu::IsCheatsEnabled());
    Type(menu, L"vixen");
    EXPECT_TRUE(CMainMenu::IsCheatsEnabled());
}

}  // namespace
}  // namespace tarn
