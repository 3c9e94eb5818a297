// The campaign collection of `tarn.le` as the game's menus use it: `tarn.le.CCampaign` (its id, GUID
// and level count), `tarn.le.g_Campaigns.Instance` and `tarn.le.CCampaigns`. Registered for the game
// through the editors' script-registration table.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn::le {

/// Inserts `tarn.le` with the campaign classes into the state.
void RegisterCampaignBindings(brio::lua::CLua& lua);

}  // namespace tarn::le
