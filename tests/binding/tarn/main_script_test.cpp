// A whole run whose "scripts/main.lua" drives the game declaration: a profile and the difficulty, a
// game window started on a campaign GUID that no campaign has, then the end of the run; the profile
// is saved with the player's data at exit.
#include <gtest/gtest.h>

#include <string>

#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "tests/game/app/app_fixture.h"

namespace tarn::test {
namespace {

class MainScriptTest : public AppFixture {
protected:
    MainScriptTest() {
        m_Hooks.clock = [this] { return m_Now.load(); };
        m_Hooks.tickWait = [this] {
            m_Now = m_Now + 20.0;
            if (++m_Updates == SafetyUpdates) CTarnApp::Get()->Shutdown();  // never hang on a failure
        };
    }
    static constexpr int SafetyUpdates = 2000;
    int m_Updates = 0;
    RunHooks m_Hooks;
};

TEST_F(MainScriptTest, AProfileAndAGameWindowFromTheMainScript) {
    Write("scripts/main.lua", R"(
local function note(text) local f = io.open('calls.txt', 'a'); f:write(text, '\n'); f:close() end
update_game = {}
function update_game.check_update_try(widget)
    tarn.g_ProfileManager.Instance().CreateProfile('ann', true)
    tarn.g_Difficulty.Instance().SetDifficultyLevel(tarn.CDifficulty.DifficultyHard)
    local window = tarn.CGameWindow()
    window.InitGame('{no campaign}', 0, 0, 0, 3)
    note('campaign [' .. tostring(window.GetCampaignId()) .. ']')
    note('level ' .. window.GetLevelIndex())
    brio.core.g_Application.Shutdown()
end
)");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    EXPECT_LT(m_Updates, SafetyUpdates);
    EXPECT_EQ(Read("calls.txt"), "campaign []\nlevel 0\n");
    EXPECT_NE(Read("saves/saves.xml").find("ann"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
