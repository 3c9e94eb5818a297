// The sound output over SDL audio: streams made from a file play from a CAudioStream that the device's
// feeder thread decodes ahead; streams over file data in memory are decoded whole once per data and
// shared. Both play through a CMixer from SDL's audio callback, which only copies and resamples.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace brio::platform::audio {

/// Output frames per second of the device.
constexpr int OutputRate = 44100;

/// Opens the default output device. When there is none (no sound card), the device plays to SDL's
/// silent driver instead and fallbackReason says why; null only when even that cannot be opened. The
/// audio libraries' own error printouts are kept off the terminal.
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice(std::string* fallbackReason = nullptr);

/// Decodes WAV file data into stereo float frames (samples that are not finite become 0); null, with the
/// reason in error, otherwise (an empty data chunk included).
std::shared_ptr<const Sample> DecodeWav(const std::vector<std::uint8_t>& data, std::string& error);

}  // namespace brio::platform::audio
