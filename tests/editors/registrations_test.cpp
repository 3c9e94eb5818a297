// The start-up registrations against the checked-in table: every factory holds exactly the table's
// types of it, in the table's order, before anything else has run; names off the table are unknown.
#include "editors/registrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/gui/effect_factory.h"
#include "engine/gui/widget_factory.h"
#include "game/effects/effects_factory.h"
#include "game/effects/one_shot_level_effects.h"
#include "game/fx/particle_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/world/special/special_objects_factory.h"
#include "support/log_service.h"

namespace tarn {
namespace {

using Names = std::vector<std::wstring>;

const std::map<std::string, RegistrationFactory> Factories = {
    {"widget", RegistrationFactory::Widget},
    {"gui_effect", RegistrationFactory::GuiEffect},
    {"special_object", RegistrationFactory::SpecialObject},
    {"game_effect", RegistrationFactory::GameEffect},
};

/// The checked-in table, row by row.
std::vector<StartUpRegistration> Table() {
    std::vector<StartUpRegistration> rows;
    std::ifstream file(std::string(TARN_TEST_DATA_DIR) + "/start_up_registrations.txt");
    EXPECT_TRUE(file.is_open());
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int row = 0;
        std::string factory, name;
        fields >> row >> factory >> name;
        EXPECT_TRUE(Factories.count(factory)) << line;
        rows.push_back({Factories.at(factory), std::wstring(name.begin(), name.end())});
    }
    return rows;
}

Names Of(const std::vector<StartUpRegistration>& rows, RegistrationFactory factory) {
    Names names;
    for (const StartUpRegistration& row : rows)
        if (row.factory == factory) names.push_back(row.typeName);
    return names;
}

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StartUpRegistrationsTest, EveryFactoryHoldsTheTablesTypesInItsOrder) {
    const std::vector<StartUpRegistration> table = Table();
    ASSERT_FALSE(table.empty());
    const std::vector<StartUpRegistration>& made = GetStartUpRegistrations();
    ASSERT_EQ(made.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(made[i].factory, table[i].factory) << i;
        EXPECT_EQ(made[i].typeName, table[i].typeName) << i;
    }
    // The factories of our own keep their order; the GUI toolkit's are read as sets.
    EXPECT_EQ(CSpecialObjectsFactory::Instance().GetTypeNames(), Of(table, RegistrationFactory::SpecialObject));
    EXPECT_EQ(CEffectsFactory::Instance().GetTypeNames(), Of(table, RegistrationFactory::GameEffect));
    EXPECT_EQ(Sorted(brio::gui::GetWidgetFactory().RegisteredIds()), Sorted(Of(table, RegistrationFactory::Widget)));
    EXPECT_EQ(Sorted(brio::gui::GetEffectFactory().RegisteredIds()),
              Sorted(Of(table, RegistrationFactory::GuiEffect)));
}

TEST(StartUpRegistrationsTest, TypesGoByTheirRegisteredNamesOnly) {
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    EXPECT_NE(dynamic_cast<CExtraPointsEffect*>(CEffectsFactory::Instance().CreateEffect(L"extra_effect", L"").get()),
              nullptr);
    EXPECT_EQ(CEffectsFactory::Instance().CreateEffect(L"extra_points_effect", L""), nullptr);
    EXPECT_TRUE(log.HasRecord(L"lua", L"Cannot find effect of type \"extra_points_effect\""));
    const Names widgets = brio::gui::GetWidgetFactory().RegisteredIds();
    EXPECT_NE(std::find(widgets.begin(), widgets.end(), L"tarn_level_widget"), widgets.end());
    EXPECT_EQ(std::find(widgets.begin(), widgets.end(), L"level_widget"), widgets.end());
}

TEST(StartUpRegistrationsTest, AWindowOfTheGamesWidgetsLoadsBeforeAnyScript) {
    brio::core::CApplication app;
    const std::string xml =
        R"(<?xml version="1.0"?><window><fixed_table_widget columns="2"/><particle_widget/></window>)";
    brio::core::CSettings description;
    ASSERT_TRUE(description.ParseXml(xml.data(), xml.size()));
    boost::intrusive_ptr<brio::gui::CWidget> window(new brio::gui::CWidget);
    window->Load(description.GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
    ASSERT_EQ(window->GetChildren().size(), 2u);
    int tables = 0, particles = 0;
    for (const auto& child : window->GetChildren()) {
        tables += dynamic_cast<const CFixedTableWidget*>(child.get()) != nullptr;
        particles += dynamic_cast<const CParticleWidget*>(child.get()) != nullptr;
    }
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(particles, 1);
}

}  // namespace
}  // namespace tarn
