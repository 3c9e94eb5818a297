// An animated background scene: paths and the image and particle objects that move along them, a
// setting id (the level music group it belongs to) and a timer of its own that the objects' timers
// hang under. Loaded from a "background" group of "properties/backgrounds.xml": its first child holds
// the paths, its second the objects ("image", "particle_system") with their "animation" elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world/background_object.h"
#include "game/level_data/path.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CBackground {
public:
    /// No objects, no paths, an empty setting id; the own timer is a new child of parent (of the root
    /// timer when null).
    explicit CBackground(brio::core::CTimer* parent);
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;
    ~CBackground();

    /// Clears everything; null stops there. Objects of unknown kind or without "animation" are
    /// skipped, logged. Every object shows its state at time 0, stopped.
    void Load(const brio::core::CSettingsGroup* group);
    void Clear();

    void Play();
    void Stop();
    void Pause();
    /// Every object's animation back to time 0; playing ones go on playing.
    void Reset();
    /// Every object's per-frame update.
    void Update();
    /// Every object, lowest layer first.
    void Draw(brio::graphics::CRenderer& renderer);
    /// The same without the particle objects.
    void DrawSimple(brio::graphics::CRenderer& renderer);

    const std::wstring& GetSettingId() const { return m_SettingId; }
    const std::vector<CBackgroundObject::Ptr>& GetObjects() const { return m_Objects; }
    const std::vector<std::unique_ptr<CPath>>& GetPaths() const { return m_Paths; }
    /// Null when no path has that id.
    CPath* FindPath(std::int32_t id) const;
    brio::core::CTimer* GetTimer() const { return m_Timer; }

private:
    void LoadObject(const brio::core::CSettingsGroup& element);
    void DrawObjects(brio::graphics::CRenderer& renderer, bool withParticles);

    std::vector<CBackgroundObject::Ptr> m_Objects;
    std::vector<std::unique_ptr<CPath>> m_Paths;
    std::wstring m_SettingId;
    brio::core::CTimer* m_Timer;  // owned
};

}  // namespace tarn
