// The owner of every surface and texture resource: surfaces by path (decoded at once or on first use,
// kept alive across device loss, collected when no texture part uses them), anonymous surfaces,
// animated textures by id built from the resource descriptions of the settings tree, and fonts; sound
// elements go to the application's audio manager. One per application. The loader thread and the main thread
// may call it at once: its maps and store are guarded by one mutex, which is never held while the
// renderer is called.
#pragma once

#include <atomic>
#include <boost/noncopyable.hpp>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/tracked_object.h"
#include "engine/core/application_services.h"
#include "engine/core/settings_string.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/font.h"
#include "engine/graphics/surface.h"

namespace brio::graphics {
class CRenderer;
struct ImageBuffer;
}  // namespace brio::graphics

namespace brio::core {

class CSettingsGroup;

/// Values of the application state word that the resource loader walk reads (the same values as the
/// application frame's ApplicationState).
constexpr int LoaderStateIdle = 0;
constexpr int LoaderStateLoading = 1;
constexpr int LoaderStatePaused = 2;
constexpr int LoaderStateLoaded = 3;
constexpr int LoaderStateShuttingDown = 4;

/// Milliseconds the loader walk sleeps between two looks at a paused state word.
constexpr int kLoaderPauseSleepMs = 50;

class CResourceManager : public CFrameResourceManager,
                         public graphics::ISurfaceOwner,
                         private boost::noncopyable {
public:
    using SoundDescription = core::SoundDescription;
    /// Takes a "sound" element as read; false when the sound was refused.
    using SoundHandler = std::function<bool(const SoundDescription& sound)>;
    /// Reads a "font" element in place of LoadFontDescription; true registers an empty font under the id.
    using FontLoader = std::function<bool(const CSettingsGroup& element)>;
    /// A millisecond clock (the restore time is measured with it).
    using Clock = std::function<std::uint32_t()>;

    /// Becomes the surfaces' owner and the current manager.
    CResourceManager();
    /// Textures first (their parts give their surface uses back), then the names, then the surfaces.
    ~CResourceManager() override;

    /// The most recently made manager still alive; null when there is none.
    static CResourceManager* GetCurrent();

    /// The renderer that makes device surfaces. Without one set, the application's renderer; without
    /// either every device step fails.
    void SetRenderer(graphics::CRenderer* renderer);
    graphics::CRenderer* GetRenderer() const;
    void SetClock(Clock clock);

    // ---- surfaces ----

    /// The surface registered under the path, or a new one decoded from the file (on first use with
    /// loadOnDemand); null when the file cannot be read. Any thread.
    graphics::CSurface* LoadSurface(const std::wstring& path, bool mipmaps, bool loadOnDemand);
    /// Null when no surface is registered under the path.
    graphics::CSurface* GetSurface(const std::wstring& path) const;
    /// The path of a registered surface; empty for an anonymous one.
    const std::wstring& GetSurfacePath(const graphics::CSurface& surface) const;
    /// Forgets the name only; the surface stays for the textures that draw from it.
    void RemoveSurface(const std::wstring& path);
    void RemoveSurface(const graphics::CSurface* surface);
    /// A new anonymous surface with a device surface; null (the surface stays, unused) when the
    /// renderer failed.
    graphics::CSurface* CreateSurface(int width, int height, int format, bool mipmaps);
    /// A new anonymous surface holding a copy of the source's pixels; null when the renderer failed.
    graphics::CSurface* CreateSurfaceCopy(const graphics::CSurface& source);
    /// Releases every device surface; names, flags and pixel buffers stay.
    void InvalidateSurfaces() override;
    /// Re-creates the device surfaces and refills them from their pixel buffers or files.
    void RestoreLostSurfaces() override;
    /// Destroys every surface that no texture part uses, and forgets its name.
    void CollectUnusedResources();
    /// Gives the surface a device surface and fills it; false when no pixels could be put in it.
    bool RestoreSurface(graphics::CSurface& surface) override;
    bool RestoreSurface(graphics::CSurface* surface) { return surface && RestoreSurface(*surface); }
    /// Puts every load-on-demand surface back into its never-loaded state.
    void UnloadOnDemandSurfaces();
    /// Number of surfaces in the store, named or not.
    std::size_t GetSurfaceCount() const;

    // ---- resource descriptions ----

    /// Offers every element below the group to LoadResource once, deepest first.
    void LoadResources(const CSettingsGroup& group);
    /// Decodes the files of the group's own "image" children (not those of a load-on-demand group, nor
    /// paths or ids loaded already) on helper threads, one per processor, and makes their device
    /// surfaces under one hold of the device: LoadSurface takes these in place of decoding, with the
    /// same result. A file that cannot be decoded is reported here and refused there. Any thread.
    void PrepareResources(const CSettingsGroup& group) override;
    void ForgetPrepared(const CSettingsGroup& group) override;
    /// One "image", "font" or "sound" element; other elements and elements without id do nothing.
    void LoadResource(const CSettingsGroup& element) override;
    /// Lives exactly as long as the manager: the weak reference of the textures and fonts it hands out.
    const misc::CTrackedObject& GetLifetime() const { return m_Lifetime; }
    /// True when the texture is one of the manager's (registered or removed).
    bool HoldsTexture(const graphics::CAnimatedTexture* texture) const;

    /// Null when no texture has that id. The pointer stays valid until the manager is destroyed.
    const graphics::CAnimatedTexture* GetTexture(const std::wstring& id) const;
    /// The id of a registered texture; empty when it is none of them.
    const std::wstring& GetTextureId(const graphics::CAnimatedTexture* texture) const;
    /// Forgets the id; the texture itself (and the surfaces it draws from) stays for those that
    /// hold it until the manager is destroyed, since fonts, images and widgets keep plain pointers.
    void RemoveTexture(const std::wstring& id);
    void RemoveTexture(const graphics::CAnimatedTexture* texture);
    /// target := source drawing from copies of the source's surfaces (one copy per surface). True.
    bool CreateTextureCopy(const graphics::CAnimatedTexture& source, graphics::CAnimatedTexture& target);

    /// Fills texture from an image element; false when its single file cannot be loaded.
    bool LoadImageDescription(const CSettingsGroup& element, graphics::CAnimatedTexture& texture);
    /// Cuts the working texture (every loaded part) into the frames the element describes.
    void LoadAnimationDescription(const CSettingsGroup& element, const graphics::CTexture& working,
                                  graphics::CAnimatedTexture& texture) const;
    /// Hands a sound element to the sound handler (the application's LoadSoundDescription when none
    /// is set); false for a sound without id or one refused.
    bool LoadSoundDescription(const CSettingsGroup& element);
    /// Replaces the application as the taker of sound elements (tests); an empty handler restores it.
    void SetSoundHandler(SoundHandler handler);

    /// Fills the font from a "font" element: name, colour, properties file, the texture of its image id
    /// (which must be loaded already) and the glyph binding; false, logged, when any of them fails.
    bool LoadFontDescription(const CSettingsGroup& element, graphics::CFont& font) const;
    /// Replaces LoadFontDescription for "font" elements (tests); an empty loader restores it.
    void SetFontLoader(FontLoader loader);
    bool IsFontLoaded(const std::wstring& id) const;
    /// Null when no font has that id. The pointer stays valid until the manager is destroyed.
    const graphics::CFont* GetFont(const std::wstring& id) const;
    /// Forgets the id; the font itself stays for the widgets that hold it until the manager is
    /// destroyed.
    void RemoveFont(const std::wstring& id);
    /// Removes the first font, in id order, stored at that address.
    void RemoveFont(const graphics::CFont* font);

private:
    struct NameLess {
        bool operator()(const CSettingsConstString& a, const CSettingsConstString& b) const {
            return a.Get() < b.Get();
        }
    };
    using SurfaceMap = std::map<CSettingsConstString, graphics::CSurface*, NameLess>;
    /// A file decoded ahead: the surface with its device surface filled, null when the file failed.
    struct Prepared {
        std::unique_ptr<graphics::CSurface> surface;
        int flags = 0;
    };
    using TextureMap = std::map<CSettingsConstString, graphics::CAnimatedTexture, NameLess>;
    struct Lifetime : misc::CTrackedObject {};

    /// LoadSurface; with pin the surface is returned with one extra use that the caller gives back,
    /// so a collection on another thread cannot take it before the caller's parts hold it.
    graphics::CSurface* LoadSurface(const std::wstring& path, bool mipmaps, bool loadOnDemand, bool pin);
    /// Registers a surface made on this thread, unless another thread registered the path first: then
    /// the existing surface is returned and the new one left unused in the store.
    graphics::CSurface* Register(const CSettingsConstString& key, std::unique_ptr<graphics::CSurface> surface,
                                 bool pin);
    graphics::CSurface* AddToStore(std::unique_ptr<graphics::CSurface> surface);
    /// The prepared surface of the path when it was prepared with these flags (taken out either way);
    /// false when there is none.
    bool TakePrepared(const std::wstring& path, int flags, std::unique_ptr<graphics::CSurface>& surface);
    /// Copies the decoded pixels into the surface's device surface; false without one.
    static bool CopyImageToSurface(const graphics::ImageBuffer& image, graphics::CSurface& surface);
    const std::wstring* FindPath(const graphics::CSurface* surface) const;

    mutable std::recursive_mutex m_Mutex;
    SurfaceMap m_Surfaces;
    TextureMap m_Textures;
    std::map<std::wstring, graphics::CFont> m_Fonts;
    /// Removed textures and fonts, at the addresses their holders keep.
    std::vector<TextureMap::node_type> m_RemovedTextures;
    std::vector<std::map<std::wstring, graphics::CFont>::node_type> m_RemovedFonts;
    std::list<std::unique_ptr<graphics::CSurface>> m_Store;
    std::map<std::wstring, Prepared> m_Prepared;
    FontLoader m_FontLoader;
    SoundHandler m_SoundHandler;
    Clock m_Clock;
    std::atomic<graphics::CRenderer*> m_Renderer{nullptr};
    Lifetime m_Lifetime;
};

/// Reads the live application state word.
using LoaderStateReader = std::function<int()>;

/// The loader walk over one group: for each child, waits while the state is LoaderStatePaused
/// (sleeping kLoaderPauseSleepMs), stops at LoaderStateShuttingDown, recurses into a child that has
/// children, waits and tests again, then hands the child to LoadResource. False when it stopped for a
/// shutdown.
bool LoadResourceGroups(CResourceManager& manager, const CSettingsGroup& group,
                        const LoaderStateReader& state);
bool LoadResourceGroups(CResourceManager& manager, const CSettingsGroup& group,
                        const std::atomic<int>& state);

}  // namespace brio::core
