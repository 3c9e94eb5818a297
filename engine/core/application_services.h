// What the application frame asks of the renderer, the resource manager and the audio manager. The
// frame owns one of each, made by its factory hooks (CApplication::CreateRenderer and the others);
// each area's manager is handed to the frame through these interfaces.
#pragma once

#include <string>
#include <vector>

#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "platform/window.h"

namespace brio::graphics {
class CRenderer;
}

namespace brio::core {

class CSettingsGroup;

/// A "sound" element as read, for the audio manager to define the sound from.
struct SoundDescription {
    std::wstring id;
    std::wstring file;
    std::wstring groupTemplate;
    int maxConcurrentSoundPlay = 0;
    float balance = 0.0f;
    float volume = 0.0f;
    int priority = 0;
    int repeat = 0;
    float concurrentSoundPlayDelay = 0.0f;
    float speed = 0.0f;
};

class CFrameRenderer {
public:
    virtual ~CFrameRenderer() = default;

    /// The renderer that widgets draw with.
    virtual graphics::CRenderer* GetRenderer() = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool Is32BitColor() const = 0;
    /// The window's resolution in pixels.
    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;
    /// The display modes the device offers, in the order full-screen requests are validated against.
    virtual const std::vector<platform::DesktopMode>& GetDisplayModes() const = 0;
    /// Sets the device up for the mode; false on failure.
    virtual bool InitWindow(bool fullscreen, bool colour32, unsigned int width, unsigned int height) = 0;
    /// The virtual (source) resolution everything is drawn in.
    virtual void SetSourceResolution(unsigned int width, unsigned int height) = 0;
    virtual misc::Vector<int> GetSourceResolution() const = 0;
    /// Where the virtual screen lies in the window (letterbox offset and size) and its scale.
    virtual misc::Rect<float> GetActiveRect() const = 0;
    virtual misc::Vector<float> GetScale() const = 0;
    virtual bool BeginScene() = 0;
    /// Flushes, ends the scene and shows the frame.
    virtual void EndScene() = 0;
    virtual void RenderFilledPoly4(const misc::Poly<4>& poly, const graphics::Color& color) = 0;
    virtual void RenderFilledRect(const misc::Rect<float>& rect, const graphics::Color& color) = 0;
    /// Releases the device objects (shutdown).
    virtual void ReleaseDevice() = 0;
};

class CFrameResourceManager {
public:
    virtual ~CFrameResourceManager() = default;
    /// Loads one resource description; called from the loader thread as well.
    virtual void LoadResource(const CSettingsGroup& description) = 0;
    /// Readies the group's own children for LoadResource ahead of the walk over them (decoding on
    /// helper threads); nothing by default.
    virtual void PrepareResources(const CSettingsGroup& group) { (void)group; }
    /// Drops what PrepareResources readied for the group and LoadResource did not take.
    virtual void ForgetPrepared(const CSettingsGroup& group) { (void)group; }
};

class CFrameAudioManager {
public:
    virtual ~CFrameAudioManager() = default;
    virtual void Update() = 0;
    virtual void PauseAll(bool pause) = 0;
    /// Defines the sound with the description's settings; false, logged "Cannot load sound '<id>'",
    /// when its id is taken or its file cannot be loaded. Main thread only.
    virtual bool LoadSoundDescription(const SoundDescription& sound) = 0;
};

}  // namespace brio::core
