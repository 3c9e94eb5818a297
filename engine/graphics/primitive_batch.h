// Vertex batch between the renderer's drawing operations and the device: consecutive vertex lists that
// share primitive type, vertex format, textures, stage states and blend mode go to the device in one
// DrawPrimitive call. It also owns the device's fixed render states and counts triangles per frame.
// Main thread only, inside the renderer's scene.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/device.h"

namespace brio::graphics {

/// The renderer's vertex: window pixels, reciprocal w, colours 0xAARRGGBB, one texture coordinate set.
struct Vertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1.0f;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(Vertex) == 32, "the device reads 32-byte vertices");

/// Vertex format of Vertex (position with reciprocal w, diffuse, specular, one texture set): 452.
constexpr std::uint32_t VertexFormat =
    platform::VertexXyzRhw | platform::VertexDiffuse | platform::VertexSpecular | platform::VertexTex1;

class CPrimitiveBatch {
public:
    static constexpr std::uint32_t StageCount = 2;
    static constexpr std::uint32_t BufferSize = 0x1FFFE0;  // 65535 renderer vertices
    static constexpr std::uint32_t NoPrimitive = 0x7FFFFFFF;

    CPrimitiveBatch();
    CPrimitiveBatch(const CPrimitiveBatch&) = delete;
    CPrimitiveBatch& operator=(const CPrimitiveBatch&) = delete;

    /// Takes the device (not owned), reads its caps, sets the fixed render states and the default
    /// stage states; always true.
    bool SetDevice(platform::IDevice* device);
    void DetachDevice();
    platform::IDevice* GetDevice() const { return m_Device; }

    /// Start of a frame: no textures, every state sent again, empty buffer, counters 0.
    void Reset();
    /// Desired texture of a stage (not owned); also picks the stage's mipmap filter. True when changed.
    bool SetTexture(std::uint32_t stage, platform::ISurface* surface);
    void SetStageState(std::uint32_t stage, platform::TextureStageState state, std::uint32_t value);
    void SetAdditive(bool additive);

    void Add(platform::PrimitiveType type, const void* data, std::uint32_t count, std::uint32_t format,
             std::uint32_t size);
    void Add(platform::PrimitiveType type, const Vertex* data, std::uint32_t count) {
        Add(type, data, count, VertexFormat, sizeof(Vertex));
    }
    void Flush();
    /// Flush, then both stages' textures to none (end of frame).
    void FlushAll();

    std::uint32_t GetCount() const { return m_Count; }
    std::uint32_t GetStageState(std::uint32_t stage, platform::TextureStageState state) const {
        return m_Desired[stage].states[state];
    }
    platform::ISurface* GetTexture(std::uint32_t stage) const { return m_Desired[stage].texture; }

private:
    struct Stage {
        platform::ISurface* texture = nullptr;
        std::array<std::uint32_t, platform::TextureStageStateCount> states{};
    };

    bool StatesDiffer() const;
    void ApplyStates(bool forced);
    void SetDefaultStages();

    platform::IDevice* m_Device = nullptr;
    platform::DeviceCaps m_Caps;
    std::uint32_t m_VerticesPerPrimitive[platform::PrimitiveTypeCount] = {};
    std::uint32_t m_MinimumVertices[platform::PrimitiveTypeCount] = {};
    bool m_Dirty = false;
    Stage m_Desired[StageCount];
    Stage m_Applied[StageCount];
    bool m_Additive = false;
    bool m_AppliedAdditive = false;
    std::uint32_t m_PrimitiveType = NoPrimitive;
    std::uint32_t m_VertexFormat = 0;
    std::uint32_t m_VertexSize = 0;
    std::uint32_t m_Count = 0;
    std::unique_ptr<std::uint8_t[]> m_Buffer;
};

/// Triangles drawn by triangle-list calls since the last Reset.
std::uint32_t GetFrameTriangleCount();
/// Triangle-list draw calls since the last Reset.
std::uint32_t GetFrameDrawCallCount();

}  // namespace brio::graphics
