// The special-object previews: the palette made from the settings' special objects, and one preview
// drawn with its picture centred and its effect playing around the centre.
#include "editors/level/special_object_widget.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game/gui/fixed_table_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::le {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;

/// The pictures and the device of the widget tests, with an application whose settings hold the
/// special objects, their effects and particles.
class SpecialObjectWidgetTest : public GuiContent {
protected:
    void LoadAppSettings(const std::string& body) {
        const std::string xml = "<?xml version=\"1.0\"?>" + body;
        ASSERT_TRUE(app.GetSettings().ParseXml(xml.data(), xml.size()));
    }
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"portal", 40, 20, [](int x) { return x < 20 ? Red : Green; }}});
        // "dot": one burst of a long-lived white particle of the picture "white" where it is born.
        LoadAppSettings(R"(<Particles><particle id="dot" emission="1" life_time_min="100000"
              life_time_max="100000" flags="4096" max_life_particles="1" size="1 1 1 0 0" tex_id="white"
              start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255"/>
            </Particles>)");
        LoadAppSettings(
            R"(<Effects><group><effect id="glow"><particle id="dot"/></effect></group></Effects>)");
        LoadAppSettings(R"(<Game><SpecialObjects><kinds>
              <special_object id="black_hole_special_object" image_id="portal" particle_id="glow"/>
              <special_object id="entrance_portal_special_object" image_id="portal"/>
              <other id="ball_generator_special_object" image_id="white"/>
            </kinds></SpecialObjects></Game>)");
    }

    brio::core::CApplication app;
};

TEST_F(SpecialObjectWidgetTest, ThePaletteHasTheFirstKindAndEveryLaterSibling) {
    const std::string xml = R"(<?xml version="1.0"?><fixed_table_widget cell_size_x="64" cell_size_y="64"
        size_in_imagebox_x="2" size_in_imagebox_y="1"/>)";
    brio::core::CSettings description;
    ASSERT_TRUE(description.ParseXml(xml.data(), xml.size()));
    boost::intrusive_ptr<CFixedTableWidget> table(new CFixedTableWidget());
    table->Load(description.GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(FillSpecialObjectTable(*table, app.GetSettings()), 3);
    EXPECT_EQ(FillSpecialObjectTable(*table, app.GetSettings()), 3);  // emptied first
    const wchar_t* const kinds[] = {L"black_hole_special_object", L"entrance_portal_special_object",
                                    L"ball_generator_special_object"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int row = i / 2, column = i % 2;
        EXPECT_EQ(table->GetHintOfCell(row, column), kinds[i]);
        const brio::gui::CWidget* cell = table->GetCell(row, column);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->GetChildren().size(), 1u);
        const auto* preview = dynamic_cast<const CSpecialObjectWidget*>(cell->GetChildren().front().get());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetRecord().Template, kinds[i]);
        EXPECT_EQ(preview->GetSize(), Vector<float>(64, 64));
    }
    const auto* hole =
        dynamic_cast<const CSpecialObjectWidget*>(table->GetCell(0, 0)->GetChildren().front().get());
    EXPECT_EQ(hole->GetRecord().ImageId, L"portal");
    EXPECT_EQ(hole->GetParticles().GetEmitterCount(), 1);
    EXPECT_NE(hole->GetRecord().GetParam(), nullptr);
    EXPECT_EQ(FillSpecialObjectTable(*table, brio::core::CSettingsGroup::GetEmptyGroup()), 0);
}

TEST_F(SpecialObjectWidgetTest, ThePictureIsCentredAndTheEffectPlaysAroundTheCentre) {
    CSpecialObject record;
    record.SetTemplate(L"black_hole_special_object");
    boost::intrusive_ptr<CSpecialObjectWidget> preview(new CSpecialObjectWidget(record, {64, 64}));
    record.ImageId = L"changed";  // the widget keeps its own copy
    EXPECT_EQ(preview->GetRecord().ImageId, L"portal");
    auto pixels = Draw(*preview);
    // 40 x 20 in 64 x 64: from (12, 22) to (51, 41).
    EXPECT_EQ(At(pixels, 12, 22), Red);
    EXPECT_EQ(At(pixels, 11, 22), Black);
    EXPECT_EQ(At(pixels, 12, 21), Black);
    EXPECT_EQ(At(pixels, 51, 41), Green);
    EXPECT_EQ(At(pixels, 52, 41), Black);
    EXPECT_EQ(At(pixels, 51, 42), Black);
    EXPECT_EQ(At(pixels, 20, 30), Red);
    EXPECT_EQ(At(pixels, 44, 30), Green);

    // Updated, the effect's particle shows at the centre; nowhere else changes.
    // The previews' timers run on the application's clock; the burst comes with the first step.
    app.GetTimeManager().Update();
    preview->UpdateTree();
    EXPECT_EQ(preview->GetParticles().GetParticleCount(), 1u);
    pixels = Draw(*preview);
    EXPECT_EQ(At(pixels, 32, 32), White);
    EXPECT_EQ(At(pixels, 20, 30), Red);

    // Another kind without an effect; an unknown picture leaves none.
    CSpecialObject portal;
    portal.SetTemplate(L"entrance_portal_special_object");
    portal.ImageId = L"nothing";
    preview->SetSpecialObject(portal);
    EXPECT_EQ(preview->GetRecord().Template, L"entrance_portal_special_object");
    EXPECT_EQ(preview->GetImage().GetImage().GetTextureSize(), Vector<int>(0, 0));
    pixels = Draw(*preview);
    EXPECT_EQ(At(pixels, 20, 30), Black);
}

}  // namespace
}  // namespace tarn::le
