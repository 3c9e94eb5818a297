#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/anim/clip_library.h"
#include "engine/anim/clip_view_object.h"
#include "engine/anim/image_object.h"
#include "engine/anim/path_object.h"
#include "engine/core/settings.h"
#include "support/log_service.h"
#include "tests/support/temp_dir.h"

namespace brio::misc::anim {
namespace {

using V = Vector<float>;
namespace fs = std::filesystem;

const std::string Declaration = "<?xml version=\"1.0\"?>\n";

// Turns the process-wide file watching on for one test.
struct FileWatcherEnabled {
    FileWatcherEnabled() { CFileWatcher::SetDisabled(false); }
    ~FileWatcherEnabled() { CFileWatcher::SetDisabled(true); }
};

// Runs each test inside a fresh folder holding "clips".
class ClipLibraryTest : public ::testing::Test {
protected:
    ClipLibraryTest() : m_Dir("clip_library"), m_Previous(fs::current_path()) {
        fs::create_directory(m_Dir.Path() / "clips");
        fs::current_path(m_Dir.Path());
    }
    ~ClipLibraryTest() override { fs::current_path(m_Previous); }

    void Write(const std::string& name, const std::string& xml) {
        std::ofstream(m_Dir.Path() / "clips" / name) << Declaration << xml;
    }
    void WriteRaw(const std::string& name, const std::string& text) {
        std::ofstream(m_Dir.Path() / "clips" / name) << text;
    }
    fs::path ClipFile(const std::string& name) const { return m_Dir.Path() / "clips" / name; }

    /// Guids of the "Clip" groups under the group, in order, nested groups in brackets.
    static std::wstring Layout(const core::CSettingsGroup& group) {
        std::wstring out;
        for (const auto& child : group.GetChildren()) {
            if (child->GetId() == L"Clip") out += child->GetValue(L"guid") + L" ";
            if (child->GetId() == L"group")
                out += L"[" + child->GetValue(L"name") + L": " + Layout(*child) + L"] ";
        }
        return out;
    }

    test::TempDir m_Dir;
    fs::path m_Previous;
};

TEST_F(ClipLibraryTest, FindClipByIdAndGuidFromFileName) {
    Write("star.xml", "<Clip id=\"sparkle\" w=\"10\" h=\"20\"><image i_id=\"dot\"/></Clip>");
    Write("notaclip.xml", "<Level id=\"sparkle2\"/>");
    WriteRaw("broken.xml", "<Clip id=\"broken\"/>");  // no document without the declaration
    LoadClipLibrary();
    const core::CSettingsGroup& clip = FindClip("sparkle");
    EXPECT_EQ(clip.GetValue(L"guid"), L"star");
    EXPECT_EQ(clip.GetValue(L"w"), L"10");
    EXPECT_EQ(clip.EnumChildren(L"image"), 1u);
    EXPECT_EQ(&FindClip("nothing"), &core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(&FindClip("sparkle2"), &core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(&FindClip("broken"), &core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(Layout(GetClipsInfo().GetChild(L"Clips")), L"star ");
}

TEST_F(ClipLibraryTest, GroupsFilePlacesClipsAndUnplacedOnesFollow) {
    Write("a.xml", "<Clip id=\"same\" x=\"1\"/>");
    Write("b.xml", "<Clip id=\"same\" x=\"2\"/>");
    Write("c.xml", "<Clip id=\"third\"/>");
    Write("groups.xml",
          "<Groups><group name=\"g\"><Clip guid=\"b\" tag=\"1\"/><group name=\"inner\"><Clip guid=\"b\"/>"
          "</group></group><Clip guid=\"missing\"/><other/><Clip guid=\"c\"/></Groups>");
    LoadClipLibrary();
    const core::CSettingsGroup& clips = GetClipsInfo().GetChild(L"Clips");
    EXPECT_EQ(Layout(clips), L"[g: b [inner: b ] ] c a ");
    // The groups-file placement comes first in the search, and its attributes come first.
    const core::CSettingsGroup& same = FindClip("same");
    EXPECT_EQ(same.GetValue(L"x"), L"2");
    EXPECT_EQ(same.GetValue(L"tag"), L"1");
    EXPECT_EQ(same.GetAttribute(0), L"guid");

    // Rebuilding replaces the tree instead of adding to it.
    LoadClipLibrary();
    EXPECT_EQ(GetClipsInfo().EnumChildren(L"Clips"), 1u);
}

TEST_F(ClipLibraryTest, ClipBuildsObjectsAndResetsPlacement) {
    Write("scene.xml",
          "<Clip id=\"scene\" x=\"-10\" y=\"5\" w=\"400\" h=\"300\">"
          "<path id=\"track\" p=\"0 0\"><path closed=\"0\"><p a=\"0 0\"/><p a=\"1 1\"/><p a=\"2 "
          "0\"/></path></path>"
          "<image id=\"bird\" path=\"track\" snap=\"true\"><kp t=\"0\"/><kp t=\"100\"/></image>"
          "<sound id=\"ignored\"/>"
          "<image id=\"late\" path=\"later\"/>"
          "<path id=\"later\"/>"
          "<clip id=\"inner\" clip_id=\"small\"/>"
          "</Clip>");
    Write("small.xml", "<Clip id=\"small\" w=\"8\" h=\"6\"><image id=\"i\"/></Clip>");
    LoadClipLibrary();

    CClip clip;
    clip.SetPos(V(50, 60));
    clip.Load("scene", true);
    EXPECT_EQ(clip.GetViewRect(), Rect<float>(-10, 5, 400, 300));
    EXPECT_EQ(clip.GetPos(), V(0, 0));
    EXPECT_EQ(clip.GetSize(), V(400, 300));
    ASSERT_EQ(clip.GetObjects().size(), 3u);
    ASSERT_EQ(clip.GetPaths().size(), 2u);
    EXPECT_EQ(clip.GetPaths()[0].GetPathData().EnumPoints(), 2);  // (2, 0) lies outside [0, 1]
    EXPECT_FALSE(clip.GetPaths()[0].IsClosed());

    const CClipObject& bird = *clip.GetObjects()[0];
    EXPECT_STREQ(bird.GetType(), "image");
    EXPECT_EQ(bird.GetPath(), &clip.GetPaths()[0]);
    EXPECT_TRUE(bird.IsSnapToPath());
    EXPECT_FALSE(bird.GetTimer()->IsPaused());
    EXPECT_EQ(clip.GetObjects()[1]->GetPath(), nullptr);  // its path comes later in the file

    const auto* view = dynamic_cast<const CClipViewObject*>(clip.GetObjects()[2].get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetClipId(), "small");
    EXPECT_EQ(view->GetClip().GetObjects().size(), 1u);
    EXPECT_EQ(view->GetClip().GetViewSize(), V(8, 6));

    // Without reset the placement stays.
    clip.SetPos(V(7, 8));
    clip.SetAngle(0.5f);
    clip.Load("scene", false);
    EXPECT_EQ(clip.GetPos(), V(7, 8));
    EXPECT_EQ(clip.GetAngle(), 0.5f);

    // An unknown id leaves no objects and the view rectangle as it was.
    clip.Load("nothing", true);
    EXPECT_TRUE(clip.GetObjects().empty());
    EXPECT_EQ(clip.GetViewRect(), Rect<float>(-10, 5, 400, 300));
}

TEST_F(ClipLibraryTest, TransformMapsViewCentreToPosition) {
    Write("big.xml", "<Clip id=\"big\" w=\"400\" h=\"300\"/>");
    LoadClipLibrary();
    CClip clip;
    clip.Load("big", true);
    clip.SetSize(V(200, 150));
    clip.SetPos(V(100, 100));
    const Matrix<float> m = clip.GetTransform();
    EXPECT_EQ(V(200, 150).Transform(m), V(100, 100));
    EXPECT_EQ(V(0, 0).Transform(m), V(0, 25));
    clip.SetFlipFlags(FlipHorizontal);
    EXPECT_EQ(V(0, 0).Transform(clip.GetTransform()), V(200, 25));
}

TEST_F(ClipLibraryTest, ClipShowingItselfStopsNesting) {
    Write("loop.xml", "<Clip id=\"loop\" w=\"1\" h=\"1\"><clip clip_id=\"loop\"/></Clip>");
    LoadClipLibrary();
    CClip clip;
    clip.Load("loop", true);
    int depth = 0;
    const CClip* inner = &clip;
    while (!inner->GetObjects().empty()) {
        inner = &static_cast<const CClipViewObject&>(*inner->GetObjects()[0]).GetClip();
        ++depth;
    }
    EXPECT_GT(depth, 1);
    EXPECT_LT(depth, 64);
}

// A clip that shows itself twice at every level would make 2 to the power of the depth clips: the
// total is bounded as well as the depth, and the load reports it once.
int CountClips(const CClip& clip) {
    int count = 1;
    for (const auto& object : clip.GetObjects())
        if (const auto* view = dynamic_cast<const CClipViewObject*>(object.get()))
            count += CountClips(view->GetClip());
    return count;
}

TEST_F(ClipLibraryTest, ClipShowingItselfTwiceIsBoundedInAll) {
    auto& log = test::LogService::Instance();
    Write("twice.xml",
          "<Clip id=\"twice\" w=\"1\" h=\"1\"><clip clip_id=\"twice\"/><clip clip_id=\"twice\"/></Clip>");
    LoadClipLibrary();
    log.Clear();
    CClip clip;
    clip.Load("twice", true);
    const int count = CountClips(clip);
    EXPECT_GT(count, 16);
    EXPECT_LE(count, 1 + 2 * (1024 + 1));  // each clip loaded in full shows two, perhaps empty
    EXPECT_EQ(log.FindRecords(L"misc", L"is nested too deeply or too often").size(), 1u);
    // Each outermost load counts afresh.
    CClip again;
    again.Load("twice", true);
    EXPECT_EQ(CountClips(again), count);
}

TEST_F(ClipLibraryTest, ReloadRebuildsLiveClipsKeepingPlacement) {
    Write("star.xml", "<Clip id=\"sparkle\" w=\"10\" h=\"10\"><image/></Clip>");
    LoadClipLibrary();
    CClip clip;
    clip.Load("sparkle", true);
    clip.SetPos(V(30, 40));
    CClip copy(clip);
    ASSERT_EQ(clip.GetObjects().size(), 1u);
    Write("star.xml",
          "<Clip id=\"sparkle\" w=\"10\" h=\"10\"><image/><image/><clip clip_id=\"sparkle2\"/></Clip>");
    Write("other.xml", "<Clip id=\"sparkle2\" w=\"3\" h=\"3\"><image/></Clip>");
    ReloadClips();
    EXPECT_EQ(clip.GetObjects().size(), 3u);
    EXPECT_EQ(clip.GetPos(), V(30, 40));
    EXPECT_EQ(copy.GetObjects().size(), 3u);
}

TEST_F(ClipLibraryTest, ChangedClipFileReloadsOnUpdate) {
    FileWatcherEnabled enable;
    Write("star.xml", "<Clip id=\"sparkle\" w=\"10\" h=\"10\"><image/></Clip>");
    LoadClipLibrary();
    CClip clip;
    clip.Load("sparkle", true);
    Write("star.xml", "<Clip id=\"sparkle\" w=\"10\" h=\"10\"><image/><image/></Clip>");
    fs::last_write_time(ClipFile("star.xml"),
                        fs::last_write_time(ClipFile("star.xml")) + std::chrono::seconds(10));
    for (int i = 0; i < 1200 && clip.GetObjects().size() != 2; ++i) {  // a minute: only a hang
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        clip.Update();
    }
    EXPECT_EQ(clip.GetObjects().size(), 2u);
}

TEST_F(ClipLibraryTest, CopiedClipFollowsItsOwnPaths) {
    Write("p.xml",
          "<Clip id=\"p\" w=\"10\" h=\"10\"><path id=\"t\"><path closed=\"1\"><p a=\"0 0\"/><p a=\"1 "
          "1\"/></path>"
          "</path><image path=\"t\"/></Clip>");
    LoadClipLibrary();
    CClip clip;
    clip.Load("p", true);
    CClip copy(clip);
    ASSERT_EQ(copy.GetObjects().size(), 1u);
    EXPECT_EQ(copy.GetObjects()[0]->GetPath(), &copy.GetPaths()[0]);
    EXPECT_EQ(clip.GetObjects()[0]->GetPath(), &clip.GetPaths()[0]);
}

}  // namespace
}  // namespace brio::misc::anim
