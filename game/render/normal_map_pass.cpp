#include "game/render/normal_map_pass.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "platform/device.h"

namespace tarn {

using namespace brio::platform;

namespace {

// Texture to the id of its normal map (empty for none). The id, not the texture, is kept: a texture the
// resource manager has dropped since is then simply not found.
std::map<const brio::graphics::CAnimatedTexture*, std::wstring>& NormalMaps() {
    static std::map<const brio::graphics::CAnimatedTexture*, std::wstring> maps;
    return maps;
}

/// Position, diffuse, specular and two coordinate sets.
struct LitVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse, specular;
    float u0, v0, u1, v1;
};
constexpr std::uint32_t LitVertexFormat = VertexXyzRhw | VertexDiffuse | VertexSpecular | VertexTex2;

std::uint32_t EncodeComponent(float c) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>((c + 1) * 0.5f * 255), 0, 255));
}

bool DeviceCanLight(IDevice* device) {
    DeviceCaps caps;
    if (!device || device->GetCaps(caps) != result::Ok) return false;
    return (caps.textureOpCaps & TextureOpCapsDotProduct3) && caps.maxTextureBlendStages >= 2 &&
           caps.maxSimultaneousTextures >= 2;
}

/// The states the pass changes, saved from the batch and put back afterwards.
constexpr TextureStageState SavedStates[] = {StageColorOp,  StageColorArg1, StageColorArg2,    StageAlphaOp,
                                             StageAlphaArg1, StageAlphaArg2, StageTexCoordIndex};

}  // namespace

const brio::graphics::CAnimatedTexture* GetNormalMap(const brio::graphics::CAnimatedTexture* texture) {
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    if (!texture || !resources) return nullptr;
    auto& maps = NormalMaps();
    auto it = maps.find(texture);
    if (it == maps.end()) {
        const std::wstring& name = resources->GetTextureId(texture);
        const std::size_t cut = name.rfind(L'_');
        const bool normalMapped = name.find(L"_nm") != std::wstring::npos && cut != std::wstring::npos;
        it = maps.emplace(texture, normalMapped ? name.substr(0, cut) : std::wstring()).first;
    }
    return it->second.empty() ? nullptr : resources->GetTexture(it->second);
}

void ForgetNormalMaps() { NormalMaps().clear(); }

unsigned int EncodeLightVector(const LightVector& v) {
    return 0xFF000000u | (EncodeComponent(v.x) << 16) | (EncodeComponent(v.y) << 8) | EncodeComponent(v.z);
}

void DrawNormalMapped(const LightVector& v, const brio::graphics::Color& color, brio::graphics::CRenderer& renderer,
                      const brio::graphics::CImage& image) {
    IDevice* device = renderer.GetDevice();
    if (!DeviceCanLight(device)) return;
    const brio::graphics::CAnimatedTexture* normalMap = GetNormalMap(image.GetTexture());
    if (!normalMap) return;
    const float time = image.GetTime();
    const brio::graphics::CTexture* frame = image.GetTexture()->GetTexture(time);
    const brio::graphics::CTexture* normalFrame = normalMap->GetTexture(time);
    if (!frame || !normalFrame) return;
    std::vector<std::vector<brio::graphics::Vertex>> lists;
    if (!image.BuildVertices(&renderer, lists)) return;
    const auto& parts = frame->GetParts();
    const auto& normalParts = normalFrame->GetParts();
    // One list per part; with a part clipped away the lists no longer say which part they are.
    if (lists.size() != parts.size() || normalParts.size() < parts.size()) return;

    brio::graphics::CPrimitiveBatch& batch = renderer.GetBatch();
    batch.Flush();
    std::uint32_t saved[2][std::size(SavedStates)];
    for (std::uint32_t s = 0; s < 2; ++s)
        for (std::size_t i = 0; i < std::size(SavedStates); ++i) saved[s][i] = batch.GetStageState(s, SavedStates[i]);
    ISurface* savedTexture1 = batch.GetTexture(1);

    const std::uint32_t encoded = EncodeLightVector(v);
    device->SetRenderState(RenderState::TextureFactor, encoded);
    batch.SetAdditive(true);
    batch.SetStageState(0, StageColorOp, top::DotProduct3);
    batch.SetStageState(0, StageColorArg1, arg::Texture);
    batch.SetStageState(0, StageColorArg2, arg::TFactor);
    batch.SetStageState(0, StageAlphaOp, top::SelectArg1);
    batch.SetStageState(0, StageAlphaArg1, arg::Diffuse);
    batch.SetStageState(1, StageColorOp, top::Modulate);
    batch.SetStageState(1, StageColorArg1, arg::Diffuse);
    batch.SetStageState(1, StageColorArg2, arg::Current);
    batch.SetStageState(1, StageAlphaOp, top::Modulate);
    batch.SetStageState(1, StageAlphaArg1, arg::Texture);
    batch.SetStageState(1, StageAlphaArg2, arg::Diffuse);
    batch.SetStageState(1, StageTexCoordIndex, 1);

    const std::uint32_t rgb = (static_cast<std::uint32_t>(std::clamp(color.r, 0, 255)) << 16) |
                              (static_cast<std::uint32_t>(std::clamp(color.g, 0, 255)) << 8) |
                              static_cast<std::uint32_t>(std::clamp(color.b, 0, 255));
    std::vector<LitVertex> lit;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const auto& part = parts[p];
        const auto& normalPart = normalParts[p];
        if (!part.surface || !normalPart.surface) continue;
        batch.SetTexture(0, normalPart.surface->GetDeviceSurface());
        batch.SetTexture(1, part.surface->GetDeviceSurface());
        lit.clear();
        for (const brio::graphics::Vertex& in : lists[p]) {
            LitVertex out{};
            out.x = in.x, out.y = in.y, out.z = in.z, out.rhw = in.rhw;
            out.diffuse = (in.diffuse & 0xFF000000u) | rgb;
            out.specular = encoded;
            out.u0 = in.u - part.uLeft + normalPart.uLeft;
            out.v0 = in.v - part.vTop + normalPart.vTop;
            out.u1 = in.u, out.v1 = in.v;
            lit.push_back(out);
        }
        batch.Add(PrimitiveType::TriangleList, lit.data(), static_cast<std::uint32_t>(lit.size()), LitVertexFormat,
                  sizeof(LitVertex));
        batch.Flush();
    }

    for (std::uint32_t s = 0; s < 2; ++s)
        for (std::size_t i = 0; i < std::size(SavedStates); ++i) batch.SetStageState(s, SavedStates[i], saved[s][i]);
    batch.SetTexture(1, savedTexture1);
}

}  // namespace tarn
