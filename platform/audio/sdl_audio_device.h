// The sound output over SDL audio: streams are WAV data decoded whole (other formats are refused) and
// played through a CMixer from SDL's audio callback.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace brio::platform::audio {

/// Output frames per second of the device.
constexpr int OutputRate = 44100;

/// Opens the default output device; null when SDL audio cannot be initialised or opened.
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice();

/// Decodes WAV file data into stereo float frames; null, with the reason in error, otherwise.
std::shared_ptr<const Sample> DecodeWav(const std::vector<std::uint8_t>& data, std::string& error);

}  // namespace brio::platform::audio
