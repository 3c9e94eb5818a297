// Special objects: the factory by template id and the base's start from its level record.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/text_conversion.h"
#include "game/level_data/level_object.h"
#include "game/physics/physics_manager.h"
#include "game/world/special/special_objects_factory.h"
#include "tests/game/world/game_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

/// Keeps the entry's own key; refuses an entry whose key is "refuse".
class TestKind : public CSpecialObject {
public:
    bool Load(const brio::core::CSettingsGroup& entry) override {
        own = entry.GetValue(L"own");
        return CSpecialObject::Load(entry) && own != L"refuse";
    }
    std::wstring own;
};

class SpecialObjectTest : public test::GameFixture {
protected:
    SpecialObjectTest() : GameFixture(L"game") {
        physics::CPhysicsManager::Instance().Release();
        CSpecialObjectsFactory::Instance().Register(L"test_special_object",
                                                    [] { return SpecialObjectPtr(new TestKind); });
        LoadSettings(R"(<?xml version="1.0"?><SpecialObjects>
            <special_object id="one" type="test_special_object" image_id="pic" particle_id="dust" sound="ding" own="x"/>
            <special_object id="refusing" type="test_special_object" own="refuse"/>
            <special_object id="typeless" image_id="pic"/>
            <special_object id="stranger" type="no_such_special_object"/>
            </SpecialObjects>)");
    }
    ~SpecialObjectTest() override { physics::CPhysicsManager::Instance().Release(); }

    static le::CSpecialObject Record(const Vector<float>& size) {
        le::CSpecialObject record;
        record.Id = L"rec";
        record.Pos = Vector<float>(120.0f, 80.0f);
        record.Size = size;
        record.Angle = 0.5f;
        record.Param.reset(new le::CPortalParam);
        return record;
    }
};

TEST_F(SpecialObjectTest, KnownIdMakesAndLoadsTheKindOfItsType) {
    SpecialObjectPtr object = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(L"one");
    auto* kind = dynamic_cast<TestKind*>(object.get());
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->own, L"x");
    EXPECT_EQ(kind->GetImageId(), L"pic");
    EXPECT_EQ(kind->GetParticleId(), L"dust");
    EXPECT_EQ(kind->GetSound(), L"ding");
}

TEST_F(SpecialObjectTest, BadEntriesGiveNullWithALogLine) {
    struct Case {
        const wchar_t* id;
        const wchar_t* message;
    } const cases[] = {
        {L"missing", L"Cannot find special object with id \"missing\""},
        {L"typeless", L"Special object \"typeless\" has no type"},
        {L"stranger", L"Cannot find special object of type \"no_such_special_object\""},
        {L"refusing", L"Cannot load special object \"refusing\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(c.id), nullptr);
        EXPECT_TRUE(m_Log.HasRecord(L"lua", c.message)) << brio::misc::ToNarrowString(c.id);
    }
}

TEST_F(SpecialObjectTest, RecordGivesPlaceAngleAndParameters) {
    TestKind object;
    le::CSpecialObject record = Record(Vector<float>(40.0f, 20.0f));
    ASSERT_TRUE(object.InitFromRecord(record));
    EXPECT_NEAR(object.GetPos().x, 120.0f, 0.01f);
    EXPECT_NEAR(object.GetPos().y, 80.0f, 0.01f);
    EXPECT_NEAR(object.GetBody().GetWidth(), 40.0f, 0.01f);
    EXPECT_NEAR(object.GetBody().GetAngle(), 0.5f, 0.001f);
    EXPECT_EQ(object.GetAngle(), 0.0f);  // the base points nowhere
    EXPECT_EQ(object.GetRecordId(), L"rec");
    EXPECT_NE(dynamic_cast<le::CPortalParam*>(object.GetParam().get()), nullptr);
    EXPECT_TRUE(object.GetBody().IsFlag(physics::FlagTrigger));

    object.SetPosition(Vector<float>(300.0f, 10.0f));
    EXPECT_NEAR(object.GetPos().x, 300.0f, 0.01f);
    EXPECT_NEAR(object.GetPos().y, 10.0f, 0.01f);
}

TEST_F(SpecialObjectTest, RecordWithoutUsableSizeIsRefused) {
    TestKind object;
    EXPECT_FALSE(object.InitFromRecord(Record(Vector<float>(0.0f, 0.0f))));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"Special object \"rec\" has no usable size"));
}

}  // namespace
}  // namespace tarn
