// tarn.le: the campaign collection as the game's menus walk it.
#include "binding/le/campaign_bindings.h"

#include <gtest/gtest.h>

#include "game/level_data/campaigns.h"
#include "tests/binding/script_fixture.h"

namespace tarn::le {
namespace {

class CampaignBindingsTest : public brio::test::ScriptStateTest {
protected:
    CampaignBindingsTest() {
        brio::lua::RegisterEngineBindings(m_Lua);
        tarn::le::RegisterBindings(m_Lua);
    }
};

TEST_F(CampaignBindingsTest, TheCollectionIsWalkedByIndexAndFoundByGUID) {
    const int count = CCampaigns::Instance().EnumCampaigns();
    EXPECT_EQ(Eval("tarn.le.g_Campaigns.Instance().EnumCampaigns()"), std::to_string(count));
    const Case cases[] = {
        {"tarn.le.g_Campaigns.Instance().GetCampaign(-1)", "nil"},
        {"tarn.le.g_Campaigns.Instance().GetCampaign(100000)", "nil"},
        {"tarn.le.g_Campaigns.Instance().GetCampaignByGUID('no such guid')", "nil"},
    };
    ExpectAll(cases);
}

}  // namespace
}  // namespace tarn::le
