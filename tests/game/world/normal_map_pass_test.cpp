// The lighting pass on the recording fake device: drawn only where the device can do DOT3 with two
// texture units, and only for a texture that has a normal map.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/render/normal_map_pass.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace tarn {
namespace {

struct NoWindowHost : brio::graphics::IRendererHost {
    brio::platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

class NormalMapPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        brio::test::LogService::Instance();
        ForgetNormalMaps();
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        ASSERT_TRUE(m_Renderer.InitWindow(false, true, 64, 64));
        m_Resources.SetRenderer(&m_Renderer);
        std::string xml = R"(<?xml version="1.0"?><R>)";
        for (const char* name : {"tile_nm", "tile_nm_c", "plain"}) {
            codec_test::WriteFile(std::string(name) + ".tga",
                                  codec_test::MakeTga(4, 4, std::vector<std::uint32_t>(16, 0xFF8080FFu)));
            xml += std::string("<image id=\"") + name + "\" file=\"" + name + ".tga\"/>";
        }
        xml += "</R>";
        brio::core::CSettings descriptions;
        ASSERT_TRUE(descriptions.ParseXml(xml.data(), xml.size()));
        m_Resources.LoadResources(descriptions);
    }
    void TearDown() override {
        ForgetNormalMaps();
        m_Resources.SetRenderer(nullptr);
        std::filesystem::current_path(m_Previous);
    }
    /// Draws of the pass's two-coordinate vertices for the texture.
    int LitDraws(const wchar_t* texture) {
        brio::graphics::CImage image(texture);
        image.SetRect({10, 10, 20, 20});
        EXPECT_TRUE(m_Renderer.BeginScene());
        m_Fake.world.draws.clear();
        DrawNormalMapped({0, 0, 1}, brio::graphics::Color(100, 100, 100, 255), m_Renderer, image);
        m_Renderer.GetBatch().Flush();
        int count = 0;
        for (const auto& draw : m_Fake.world.draws) count += (draw.format & brio::platform::VertexTex2) ? 1 : 0;
        m_Renderer.EndScene();
        return count;
    }

    brio::test::TempDir m_Dir{"normal_maps"};
    std::filesystem::path m_Previous;
    brio::test::FakeWorldScope m_Fake;
    NoWindowHost m_Host;
    brio::graphics::CRenderer m_Renderer{&m_Host, &brio::test::CreateFakeDirectDraw};
    brio::core::CResourceManager m_Resources;
};

TEST_F(NormalMapPassTest, NeedsDot3TwoUnitsAndANormalMap) {
    EXPECT_EQ(GetNormalMap(m_Resources.GetTexture(L"tile_nm_c")), m_Resources.GetTexture(L"tile_nm"));
    EXPECT_EQ(GetNormalMap(m_Resources.GetTexture(L"plain")), nullptr);
    struct Case {
        const char* name;
        std::uint32_t ops;
        std::uint32_t units;
        const wchar_t* texture;
        int draws;
    } const cases[] = {
        {"DOT3 and two units", brio::platform::TextureOpCapsDotProduct3, 2, L"tile_nm_c", 1},
        {"no DOT3", 0, 2, L"tile_nm_c", 0},
        {"one unit", brio::platform::TextureOpCapsDotProduct3, 1, L"tile_nm_c", 0},
        {"no normal map", brio::platform::TextureOpCapsDotProduct3, 2, L"plain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Fake.world.caps.textureOpCaps = c.ops;
        m_Fake.world.caps.maxTextureBlendStages = m_Fake.world.caps.maxSimultaneousTextures = c.units;
        EXPECT_EQ(LitDraws(c.texture), c.draws);
    }
}

}  // namespace
}  // namespace tarn
