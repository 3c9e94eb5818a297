#include "game/app/level_options.h"

namespace tarn {

namespace {

class CDefaultOptions : public ILevelOptions {
public:
    bool GetShowShadows() const override { return true; }
    int GetBackType() const override { return BackTypeAnimated; }
    bool GetLight() const override { return true; }
};

const ILevelOptions* g_Options = nullptr;

}  // namespace

const ILevelOptions& GetLevelOptions() {
    static const CDefaultOptions defaults;
    return g_Options ? *g_Options : defaults;
}

void SetLevelOptions(const ILevelOptions* options) { g_Options = options; }

}  // namespace tarn
