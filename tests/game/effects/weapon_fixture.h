// A board in play for the weapons under test: the trigger held and released over the level, and
// bricks placed by one call.
#pragma once

#include <cstdint>

#include "tests/game/effects/board_kinds_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn::test {

class WeaponFixture : public BoardKindsFixture {
protected:
    void Hold() { m_Board->OnButtonDown({512, 300}); }
    void Release() { m_Board->OnButtonUp({512, 300}); }
    /// A brick of one hit point in the level, destroyed as soon as it is dead.
    boost::intrusive_ptr<FakeBrick> BrickAt(float x, float y, std::uint32_t flags = 0) {
        boost::intrusive_ptr<FakeBrick> brick(new FakeBrick());
        brick->SetFlags(flags);
        brick->GetBody().SetPos(x, y);
        brick->SetHp(1);
        m_Level->AddBrick(brick);
        return brick;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
};

}  // namespace tarn::test
