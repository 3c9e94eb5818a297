// Board effects whose data name pictures, particle systems or explosions that do not exist: each says
// so once on "lua" and runs without them.
#include <gtest/gtest.h>

#include "game/effects/board_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

class BoardEffectBadInputTest : public BoardKindsFixture {};

TEST_F(BoardEffectBadInputTest, MissingPicturesAndParticlesAreLoggedAndLeftOut) {
    Effects(R"(<effect id="magnet" type="balls_magnet_effect" effect_image_magnet="no_magnet_picture"
                effect_system="no_magnet_sparks"/>
            <effect id="catcher" type="ball_catcher_effect" effect_image_catcher="no_catcher_picture"/>
            <effect id="aim" type="aim_ball_effect" time="100" path_radius="50" aim_image="no_aim_picture"/>
            <effect id="field" type="force_field_effect" time="100" field_image_id="no_field_picture"
                field_particle_system="no_field_sparks"/>
            <effect id="transform" type="weapon_transform_effect" central_transformation="no_central_picture"/>
            <effect id="mines" type="mine_effect" mine_texture_id="no_mine_texture" explosion_effect="no_blast"/>)");
    const struct {
        const wchar_t* id;
        std::vector<const wchar_t*> missing;
    } cases[] = {{L"magnet", {L"no_magnet_picture", L"no_magnet_sparks"}},
                 {L"catcher", {L"no_catcher_picture"}},
                 {L"aim", {L"no_aim_picture"}},
                 {L"field", {L"no_field_picture", L"no_field_sparks"}},
                 {L"transform", {L"no_central_picture"}},
                 {L"mines", {L"no_mine_texture", L"no_blast"}}};
    Ball(300, 300, 0, -300);
    for (const auto& c : cases) {
        m_Log.Clear();
        const auto effect = Make<CBoardEffect>(c.id);
        ASSERT_TRUE(effect) << c.id;
        for (const wchar_t* missing : c.missing) EXPECT_TRUE(m_Log.HasRecord(L"lua", missing)) << missing;
        EXPECT_TRUE(m_Board->AddBoardEffect(effect)) << c.id;
        m_Board->OnButtonDown({0, 0});
        Frame();
        m_Board->OnButtonUp({0, 0});
        m_Board->DetachAllEffects();
    }
}

}  // namespace
}  // namespace tarn::test
