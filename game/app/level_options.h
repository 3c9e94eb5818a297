// The game options the level reads while it draws and lights: shadows, background type and lighting.
// The game's options object installs itself here; until one does, the defaults below hold.
#pragma once

namespace tarn {

/// Background types of the options.
constexpr int BackTypeNone = 0;
constexpr int BackTypeSimple = 1;
constexpr int BackTypeAnimated = 2;

class ILevelOptions {
public:
    virtual ~ILevelOptions() = default;

    virtual bool GetShowShadows() const = 0;
    /// BackTypeAnimated, BackTypeSimple, or another value for no background.
    virtual int GetBackType() const = 0;
    virtual bool GetLight() const = 0;
};

/// The installed options; without any, shadows and light on and the animated background.
const ILevelOptions& GetLevelOptions();
/// Not owned; null returns to the defaults. Main thread.
void SetLevelOptions(const ILevelOptions* options);

}  // namespace tarn
