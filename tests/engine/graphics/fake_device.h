// A recording fake of the device layer: every device call lands in a log of short text lines, surfaces
// are plain memory (with a pitch wider than their rows), and any step can be made to fail.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"

namespace brio::test {

using namespace platform;

struct FakeDraw {
    PrimitiveType type;
    std::uint32_t format;
    std::uint32_t count;
    std::vector<std::uint8_t> data;
    ISurface* texture0;
    std::uint32_t destBlend;
};

/// State shared by every fake object of a test (the factory is a plain function).
struct FakeWorld {
    std::vector<std::string> log;
    std::vector<DisplayMode> modes;
    std::map<std::string, Result> failures;  // step name -> result to return
    std::vector<FakeDraw> draws;
    DeviceCaps caps;
    std::uint32_t backBufferBits = 32;
    int directDrawCreated = 0;
    int directDrawAlive = 0;
    int textureSurfacesCreated = 0;

    Result Fail(const std::string& step) const {
        auto it = failures.find(step);
        return it == failures.end() ? result::Ok : it->second;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }
};

inline FakeWorld*& TheFakeWorld() {
    static FakeWorld* world = nullptr;
    return world;
}

class FakeSurface : public ISurface {
public:
    FakeSurface(const SurfaceDesc& desc, std::string name) : m_Desc(desc), m_Name(std::move(name)) {
        const std::uint32_t bytes = desc.format.bitCount ? desc.format.bitCount / 8 : 4;
        pitch = static_cast<std::int32_t>(desc.width * bytes + 8);
        bits.assign(static_cast<std::size_t>(pitch) * desc.height, 0xCD);
    }

    Result Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) override {
        TheFakeWorld()->log.push_back("Lock " + m_Name + (flags & LockReadOnly ? " read" : " write"));
        if (Result r = TheFakeWorld()->Fail("Lock " + m_Name)) return r;
        const std::uint32_t bytes = m_Desc.format.bitCount ? m_Desc.format.bitCount / 8 : 4;
        std::size_t offset = 0;
        if (area)
            offset =
                static_cast<std::size_t>(area->top) * pitch + static_cast<std::size_t>(area->left) * bytes;
        lastLock = area ? *area
                        : DeviceRect{0, 0, static_cast<std::int32_t>(m_Desc.width),
                                     static_cast<std::int32_t>(m_Desc.height)};
        out.bits = bits.data() + offset;
        out.pitch = pitch;
        return result::Ok;
    }
    Result Unlock() override {
        TheFakeWorld()->log.push_back("Unlock " + m_Name);
        return result::Ok;
    }
    Result Blt(const DeviceRect*, ISurface*, const DeviceRect*, std::uint32_t) override {
        TheFakeWorld()->log.push_back("Blt " + m_Name);
        return TheFakeWorld()->Fail("Blt");
    }
    Result Flip(std::uint32_t) override {
        TheFakeWorld()->log.push_back("Flip " + m_Name);
        return TheFakeWorld()->Fail("Flip");
    }
    Result GetAttachedSurface(std::uint32_t caps, ISurface*& out) override {
        out = nullptr;
        if (Result r = TheFakeWorld()->Fail("GetAttachedSurface " + m_Name)) return r;
        if (!attached || !(caps & (CapsBackBuffer | CapsMipMap))) return result::NotFound;
        out = attached.get();
        return result::Ok;
    }
    Result GetSurfaceDesc(SurfaceDesc& out) const override {
        out = m_Desc;
        return result::Ok;
    }

    const std::string& GetName() const { return m_Name; }

    std::vector<std::uint8_t> bits;
    std::int32_t pitch;
    std::unique_ptr<FakeSurface> attached;
    DeviceRect lastLock;

private:
    SurfaceDesc m_Desc;
    std::string m_Name;
};

class FakeDevice : public IDevice {
public:
    Result GetCaps(DeviceCaps& out) override {
        out = TheFakeWorld()->caps;
        return result::Ok;
    }
    Result SetRenderTarget(ISurface*) override {
        Log("SetRenderTarget");
        return result::Ok;
    }
    Result BeginScene() override {
        Log("BeginScene");
        return TheFakeWorld()->Fail("BeginScene");
    }
    Result EndScene() override {
        Log("EndScene");
        return result::Ok;
    }
    Result Clear(std::uint32_t, std::uint32_t color) override {
        Log("Clear " + std::to_string(color));
        return result::Ok;
    }
    Result SetRenderState(RenderState state, std::uint32_t value) override {
        if (state == RenderState::DestBlend) m_DestBlend = value;
        Log("SetRenderState " + std::to_string(static_cast<std::uint32_t>(state)) + " " +
            std::to_string(value));
        return result::Ok;
    }
    Result SetTextureStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) override {
        Log("SetTextureStageState " + std::to_string(stage) + " " + std::to_string(state) + " " +
            std::to_string(value));
        return result::Ok;
    }
    Result SetTexture(std::uint32_t stage, ISurface* texture) override {
        if (stage == 0) m_Texture0 = texture;
        auto* fake = dynamic_cast<FakeSurface*>(texture);
        Log("SetTexture " + std::to_string(stage) + " " + (fake ? fake->GetName() : std::string("none")));
        return result::Ok;
    }
    Result DrawPrimitive(PrimitiveType type, std::uint32_t format, const void* vertices, std::uint32_t count,
                         std::uint32_t) override {
        Log("DrawPrimitive " + std::to_string(static_cast<std::uint32_t>(type)) + " " +
            std::to_string(count));
        const std::uint32_t size = format == 452 ? 32 : 40;
        FakeDraw d{type, format, count, {}, m_Texture0, m_DestBlend};
        d.data.assign(static_cast<const std::uint8_t*>(vertices),
                      static_cast<const std::uint8_t*>(vertices) + static_cast<std::size_t>(count) * size);
        TheFakeWorld()->draws.push_back(std::move(d));
        return TheFakeWorld()->Fail("DrawPrimitive");
    }

private:
    static void Log(const std::string& s) { TheFakeWorld()->log.push_back(s); }
    ISurface* m_Texture0 = nullptr;
    std::uint32_t m_DestBlend = 0;
};

class FakeDirect3D : public IDirect3D {
public:
    Result CreateDevice(ISurface*, std::unique_ptr<IDevice>& out) override {
        TheFakeWorld()->log.push_back("CreateDevice");
        if (Result r = TheFakeWorld()->Fail("CreateDevice")) return r;
        out = std::make_unique<FakeDevice>();
        return result::Ok;
    }
};

class FakeClipper : public IClipper {
public:
    Result SetWindow(WindowHandle*) override { return TheFakeWorld()->Fail("SetWindow"); }
};

class FakeDirectDraw : public IDirectDraw {
public:
    FakeDirectDraw() { ++TheFakeWorld()->directDrawAlive; }
    ~FakeDirectDraw() override { --TheFakeWorld()->directDrawAlive; }

    Result EnumDisplayModes(std::vector<DisplayMode>& out) override {
        out = TheFakeWorld()->modes;
        return result::Ok;
    }
    Result SetCooperativeLevel(WindowHandle*, std::uint32_t flags) override {
        TheFakeWorld()->log.push_back("SetCooperativeLevel " + std::to_string(flags));
        return TheFakeWorld()->Fail("SetCooperativeLevel");
    }
    Result SetDisplayMode(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t,
                          std::uint32_t) override {
        m_ModeWidth = w;
        m_ModeHeight = h;
        TheFakeWorld()->log.push_back("SetDisplayMode " + std::to_string(w) + "x" + std::to_string(h) + "x" +
                                      std::to_string(bits));
        return TheFakeWorld()->Fail("SetDisplayMode");
    }
    Result TestCooperativeLevel() override { return TheFakeWorld()->Fail("TestCooperativeLevel"); }
    Result CreateSurface(const SurfaceDesc& desc, std::unique_ptr<ISurface>& out) override {
        FakeWorld& w = *TheFakeWorld();
        if (desc.caps & CapsTexture) {
            w.log.push_back("CreateSurface texture");
            if (Result r = w.Fail("CreateSurface texture")) return r;
            ++w.textureSurfacesCreated;
            auto top = std::make_unique<FakeSurface>(desc, "texture");
            FakeSurface* level = top.get();
            SurfaceDesc d = desc;
            for (std::uint32_t i = 1; i < desc.mipMapCount; ++i) {
                d.width /= 2;
                d.height /= 2;
                d.mipMapCount = desc.mipMapCount - i;
                level->attached = std::make_unique<FakeSurface>(d, "level" + std::to_string(i));
                level = level->attached.get();
            }
            out = std::move(top);
            return result::Ok;
        }
        SurfaceDesc d = desc;
        d.format.flags = PixelFormatRgb;
        d.format.bitCount = w.backBufferBits;
        if (desc.caps & CapsPrimarySurface) {
            w.log.push_back("CreateSurface primary");
            if (Result r = w.Fail("CreateSurface primary")) return r;
            auto primary = std::make_unique<FakeSurface>(d, "primary");
            if (desc.caps & CapsFlip) {
                d.caps = CapsBackBuffer | Caps3DDevice;
                d.width = m_ModeWidth;
                d.height = m_ModeHeight;
                primary->attached = std::make_unique<FakeSurface>(d, "back");
            }
            out = std::move(primary);
            return result::Ok;
        }
        w.log.push_back("CreateSurface back");
        if (Result r = w.Fail("CreateSurface back")) return r;
        out = std::make_unique<FakeSurface>(d, "back");
        return result::Ok;
    }
    Result CreateClipper(std::unique_ptr<IClipper>& out) override {
        out = std::make_unique<FakeClipper>();
        return TheFakeWorld()->Fail("CreateClipper");
    }
    Result SetClipper(ISurface*, IClipper*) override { return result::Ok; }
    Result QueryDirect3D(std::unique_ptr<IDirect3D>& out) override {
        TheFakeWorld()->log.push_back("QueryDirect3D");
        if (Result r = TheFakeWorld()->Fail("QueryDirect3D")) return r;
        out = std::make_unique<FakeDirect3D>();
        return result::Ok;
    }

    std::uint32_t m_ModeWidth = 1024;
    std::uint32_t m_ModeHeight = 768;
};

inline Result CreateFakeDirectDraw(std::unique_ptr<IDirectDraw>& out) {
    TheFakeWorld()->log.push_back("DirectDrawCreate");
    if (Result r = TheFakeWorld()->Fail("DirectDrawCreate")) return r;
    ++TheFakeWorld()->directDrawCreated;
    out = std::make_unique<FakeDirectDraw>();
    return result::Ok;
}

/// Installs a fresh world for the scope of a test.
struct FakeWorldScope {
    FakeWorld world;
    FakeWorldScope() {
        world.caps.triangleTextureFilterCaps = FilterCapsLinear | FilterCapsLinearMipLinear;
        TheFakeWorld() = &world;
    }
    ~FakeWorldScope() { TheFakeWorld() = nullptr; }
};

}  // namespace brio::test
