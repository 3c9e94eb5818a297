// A picture placed in the level (declared here with its type key; its drawing comes with the level's images).
#pragma once

#include "game/world/level_object.h"

namespace tarn {

class CLevelImage : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    explicit CLevelImage(CLevel* level = nullptr) : CLevelObject(level) {}
    const TypeId& GetTypeId() const override { return ClassTypeId; }
    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame() { Update(); }
    /// Set when the image is to leave the level (its own mark, not the dead flag).
    bool IsRemoved() const { return m_Removed; }
    void SetRemoved(bool removed) { m_Removed = removed; }

private:
    bool m_Removed = false;
};

}  // namespace tarn
