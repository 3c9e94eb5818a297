// A level in play for the effects and shots under test: the bricks' timers and bonus_main_timer on
// the test clock, the effect types registered, an 800 by 600 field, and bricks placed by one call.
#pragma once

#include <cstdint>
#include <string>

#include "game/effects/effects_factory.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn::test {

class PlayFixture : public BrickFixture {
protected:
    PlayFixture() {
        m_Bonus = m_Time.AttachTimer(L"bonus_main_timer");
        RegisterEffectTypes();
    }

    /// Call after LoadSettings: the level with its field.
    void MakePlayLevel() {
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
    }
    /// A 10 by 10 brick of mass 1 in the level; extra template attributes go in as they stand.
    boost::intrusive_ptr<CBrick> Add(float x, float y, std::uint32_t flags = 0, int hp = 1,
                                     const std::string& attributes = "", int state = CBrick::PhysicalDynamic) {
        le::Brick record = Record(Template(attributes), hp);
        record.Pos = {x, y};
        record.Size = {10, 10};
        record.Mass = 1;
        record.Flags = flags;
        record.PhysicalState = state;
        auto brick = Make(record);
        m_Level->AddBrick(brick);
        return brick;
    }

    brio::core::CTimer* m_Bonus = nullptr;
};

}  // namespace tarn::test
