// A level loaded from its record with the game's own helpers: the level script moves a static brick
// and the destroy script of another brick reports through Error when that brick breaks.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/level_data/level.h"
#include "support/temp_dir.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

class LevelScriptsTest : public TarnBindingTest {
protected:
    LevelScriptsTest() : m_Content("level_scripts"), m_OldFolder(std::filesystem::current_path()) {
        std::filesystem::create_directories(m_Content.Path() / "scripts");
        std::filesystem::copy_file(TARN_TEST_DATA_DIR "/../../content/scripts/helpers.lua",
                                   m_Content.Path() / "scripts" / "helpers.lua");
        std::filesystem::current_path(m_Content.Path());
        m_Time.AttachTimer(L"bonus_main_timer");
        m_Time.AttachTimer(L"occurrence_timer");
        m_Time.AttachTimer(L"script_timer");
        m_Level->SetRect(brio::misc::Rect<float>(0.0f, 0.0f, 800.0f, 600.0f));
    }
    ~LevelScriptsTest() override {
        m_Level.reset();
        std::filesystem::current_path(m_OldFolder);
    }
    le::Brick Placed(const std::wstring& id, float x) {
        le::Brick record = Record(Template());
        record.Id = id;
        record.Pos = {x, 100};
        return record;
    }

    brio::test::TempDir m_Content;
    std::filesystem::path m_OldFolder;
};

TEST_F(LevelScriptsTest, TheLevelScriptMovesABrickAndADestroyScriptReports) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(L"moved", 100), Placed(L"target", 300)};
    layer.Objects.Bricks[0].PhysicalState = CBrick::PhysicalStatic;
    layer.Objects.Bricks[1].Scripts[2] = "Error('brick ' .. self.GetId() .. ' broke')";
    le::Level record;
    record.Data.Layers = {layer};
    record.Data.Script = "g_Level.GetBrickTest('moved').MoveTo(300, 150, 100)";
    m_Level->Load(record);
    ASSERT_EQ(m_Level->EnumBricks(), 2);
    const boost::intrusive_ptr<CBrick> moved = m_Level->GetBricks().front();
    m_Level->GetBricks().back()->SetHp(0);  // as a ball's last hit does

    m_Log.Clear();
    testing::internal::CaptureStderr();
    Frames(5, 50);
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("brick target broke\n"), std::string::npos) << reports;
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"brick target broke"));
    EXPECT_NEAR(moved->GetPos().x, 300, 1e-3);
    EXPECT_NEAR(moved->GetPos().y, 150, 1e-3);
    EXPECT_EQ(m_Level->EnumBricks(), 1);
}

}  // namespace
}  // namespace tarn::test
