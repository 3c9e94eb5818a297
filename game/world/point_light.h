// A point light of the level (declared here with its type key; its lighting comes with the level's lights).
#pragma once

#include "game/world/level_object.h"

namespace tarn {

class CPointLight : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    explicit CPointLight(CLevel* level = nullptr) : CLevelObject(level) {}
    const TypeId& GetTypeId() const override { return ClassTypeId; }
};

}  // namespace tarn
