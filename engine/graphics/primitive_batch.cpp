#include "engine/graphics/primitive_batch.h"

#include <atomic>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/renderer_result.h"
#include "engine/graphics/surface.h"

namespace brio::graphics {
namespace {

using namespace platform;

std::uint32_t g_FrameTriangles = 0;
std::uint32_t g_FrameDrawCalls = 0;

constexpr TextureStageState ManagedStates[] = {
    StageColorOp,       StageColorArg1, StageColorArg2, StageAlphaOp,   StageAlphaArg1, StageAlphaArg2,
    StageTexCoordIndex, StageAddressU,  StageAddressV,  StageMagFilter, StageMinFilter, StageMipFilter};

}  // namespace

std::uint32_t GetFrameTriangleCount() {
    return g_FrameTriangles;
}
std::uint32_t GetFrameDrawCallCount() {
    return g_FrameDrawCalls;
}

CPrimitiveBatch::CPrimitiveBatch() : m_Buffer(new std::uint8_t[BufferSize]) {
    const auto set = [this](PrimitiveType t, std::uint32_t per, std::uint32_t minimum) {
        m_VerticesPerPrimitive[static_cast<std::uint32_t>(t)] = per;
        m_MinimumVertices[static_cast<std::uint32_t>(t)] = minimum;
    };
    set(PrimitiveType::PointList, 1, 1);
    set(PrimitiveType::LineList, 2, 2);
    set(PrimitiveType::LineStrip, 1, 2);
    set(PrimitiveType::TriangleList, 3, 3);
    set(PrimitiveType::TriangleStrip, 1, 3);
    set(PrimitiveType::TriangleFan, 1, 3);
}

void CPrimitiveBatch::SetDefaultStages() {
    for (std::uint32_t s = 0; s < StageCount; ++s) {
        Stage& st = m_Desired[s];
        st.texture = nullptr;
        st.states.fill(0);
        st.states[StageColorOp] = s == 0 ? top::Modulate : top::Disable;
        st.states[StageColorArg1] = arg::Texture;
        st.states[StageColorArg2] = arg::Current;
        st.states[StageAlphaOp] = s == 0 ? top::Modulate : top::Disable;
        st.states[StageAlphaArg1] = arg::Texture;
        st.states[StageAlphaArg2] = arg::Current;
        st.states[StageTexCoordIndex] = 0;
        st.states[StageAddressU] = AddressClamp;
        st.states[StageAddressV] = AddressClamp;
        st.states[StageMagFilter] = FilterMagLinear;
        st.states[StageMinFilter] = FilterMinLinear;
        st.states[StageMipFilter] = FilterMipNone;
    }
}

bool CPrimitiveBatch::SetDevice(IDevice* device) {
    m_Device = device;
    m_Caps = DeviceCaps();
    if (!m_Device) return true;
    m_Device->GetCaps(m_Caps);
    m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_Device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    m_Device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    m_Device->SetRenderState(RenderState::Lighting, 0);
    m_Device->SetRenderState(RenderState::SpecularEnable, 0);
    m_Device->SetRenderState(RenderState::ZWriteEnable, 0);
    m_Device->SetRenderState(RenderState::ZEnable, 0);
    m_Device->SetRenderState(RenderState::CullMode, CullNone);
    m_Device->SetRenderState(RenderState::Clipping, 0);
    m_Device->SetRenderState(RenderState::TexturePerspective, 0);
    m_Device->SetRenderState(RenderState::DitherEnable, 0);
    m_Dirty = false;
    m_Additive = false;
    m_AppliedAdditive = false;
    SetDefaultStages();
    ApplyStates(true);
    return true;
}

void CPrimitiveBatch::DetachDevice() {
    m_Device = nullptr;
    m_Count = 0;
    m_PrimitiveType = NoPrimitive;
    for (auto& s : m_Applied) s.texture = nullptr;
    for (auto& s : m_Desired) s.texture = nullptr;
}

void CPrimitiveBatch::Reset() {
    for (auto& s : m_Desired) s.texture = nullptr;
    ApplyStates(true);
    m_Count = 0;
    m_PrimitiveType = NoPrimitive;
    g_FrameTriangles = 0;
    g_FrameDrawCalls = 0;
}

bool CPrimitiveBatch::SetTexture(std::uint32_t stage, ISurface* surface) {
    if (stage >= StageCount) return false;
    Stage& st = m_Desired[stage];
    if (surface == st.texture) return false;
    std::uint32_t mip = FilterMipNone;
    if (surface && !IsMipMapsDisabled() && (m_Caps.triangleTextureFilterCaps & FilterCapsLinearMipLinear)) {
        SurfaceDesc desc;
        if (!Failed(surface->GetSurfaceDesc(desc)) && desc.mipMapCount != 0) mip = FilterMipLinear;
    }
    st.states[StageMipFilter] = mip;
    st.texture = surface;
    m_Dirty = true;
    return true;
}

void CPrimitiveBatch::SetStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) {
    if (stage >= StageCount || state == 0 || state >= TextureStageStateCount) return;
    if (m_Desired[stage].states[state] == value) return;
    m_Desired[stage].states[state] = value;
    m_Dirty = true;
}

void CPrimitiveBatch::SetAdditive(bool additive) {
    if (additive == m_Additive) return;
    m_Additive = additive;
    m_Dirty = true;
}

bool CPrimitiveBatch::StatesDiffer() const {
    if (m_Additive != m_AppliedAdditive) return true;
    for (std::uint32_t s = 0; s < StageCount; ++s) {
        if (m_Desired[s].texture != m_Applied[s].texture) return true;
        for (auto state : ManagedStates)
            if (m_Desired[s].states[state] != m_Applied[s].states[state]) return true;
    }
    return false;
}

void CPrimitiveBatch::ApplyStates(bool forced) {
    if (!m_Device) return;
    for (std::uint32_t s = 0; s < StageCount; ++s) {
        Stage& want = m_Desired[s];
        Stage& have = m_Applied[s];
        for (auto state : ManagedStates) {
            if (!forced && want.states[state] == have.states[state]) continue;
            m_Device->SetTextureStageState(s, state, want.states[state]);
            have.states[state] = want.states[state];
        }
        if (forced || want.texture != have.texture) {
            m_Device->SetTexture(s, want.texture);
            have.texture = want.texture;
        }
    }
    if (forced || m_Additive != m_AppliedAdditive) {
        m_Device->SetRenderState(RenderState::DestBlend, m_Additive ? blend::One : blend::InvSrcAlpha);
        m_AppliedAdditive = m_Additive;
    }
}

void CPrimitiveBatch::Add(PrimitiveType type, const void* data, std::uint32_t count, std::uint32_t format,
                          std::uint32_t size) {
    const auto t = static_cast<std::uint32_t>(type);
    if (t == 0 || t >= PrimitiveTypeCount || size == 0 || size > BufferSize || count == 0 || !data) return;
    if ((m_Dirty && StatesDiffer()) || t != m_PrimitiveType || format != m_VertexFormat ||
        size != m_VertexSize) {
        Flush();
        ApplyStates(false);
        m_PrimitiveType = t;
        m_VertexFormat = format;
        m_VertexSize = size;
    }
    const auto* source = static_cast<const std::uint8_t*>(data);
    const std::uint32_t capacity = BufferSize / size;
    const std::uint32_t per = m_VerticesPerPrimitive[t];
    const std::uint32_t minimum = m_MinimumVertices[t];
    if (capacity < minimum) return;  // a vertex this large never fits a primitive
    std::uint32_t remaining = count;
    std::uint32_t free = capacity - m_Count;
    while (remaining > free) {
        std::uint32_t n = free / per * per;
        if (n < minimum) n = 0;
        std::memcpy(m_Buffer.get() + static_cast<std::size_t>(m_Count) * size, source,
                    static_cast<std::size_t>(n) * size);
        m_Count += n;
        source += static_cast<std::size_t>(n) * size;
        remaining -= n;
        Flush();
        free = capacity - m_Count;
    }
    std::memcpy(m_Buffer.get() + static_cast<std::size_t>(m_Count) * size, source,
                static_cast<std::size_t>(remaining) * size);
    m_Count += remaining;
    m_Dirty = false;
}

void CPrimitiveBatch::Flush() {
    if (m_Count == 0) return;
    if (m_PrimitiveType == static_cast<std::uint32_t>(PrimitiveType::TriangleList)) {
        g_FrameTriangles += m_Count / 3;
        ++g_FrameDrawCalls;
    }
    if (m_Device)
        CheckResult(m_Device->DrawPrimitive(static_cast<PrimitiveType>(m_PrimitiveType), m_VertexFormat,
                                            m_Buffer.get(), m_Count, 0),
                    L"DrawPrimitiveUP", core::Error);
    m_Count = 0;
}

void CPrimitiveBatch::FlushAll() {
    Flush();
    for (std::uint32_t s = 0; s < StageCount; ++s) {
        m_Desired[s].texture = nullptr;
        if (m_Device && m_Applied[s].texture) m_Device->SetTexture(s, nullptr);
        m_Applied[s].texture = nullptr;
    }
}

}  // namespace brio::graphics
