#include "platform/audio/audio_stream.h"

#include <algorithm>
#include <utility>

namespace brio::platform::audio {

namespace {

constexpr std::size_t kFillStepFrames = 4096;

}  // namespace

CAudioStream::CAudioStream(std::unique_ptr<IAudioDecoder> decoder)
    : m_Decoder(std::move(decoder)),
      m_Rate(m_Decoder->GetSampleRate()),
      m_FrameCount(m_Decoder->GetFrameCount()),
      m_Capacity(std::max<std::size_t>(static_cast<std::size_t>(m_Rate * RingSeconds), kFillStepFrames)),
      m_Ring(m_Capacity * 2),
      m_Scratch(kFillStepFrames * 2) {}

std::size_t CAudioStream::GetBufferedBytes() const {
    return (m_Ring.size() + m_Scratch.size()) * sizeof(float);
}

bool CAudioStream::Fill() {
    const std::uint32_t request = m_RestartRequest.load(std::memory_order_acquire);
    bool worked = false;
    if (request != m_ProducerEpoch) {
        if (!m_Decoder->Rewind()) {
            std::lock_guard<std::mutex> lock(m_ErrorMutex);
            if (m_Error.empty()) m_Error = m_Decoder->GetError();
        }
        m_EndedEpoch.store(0, std::memory_order_relaxed);
        m_FlushTo.store(m_Write.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_ProducerEpoch = request;
        m_RestartDone.store(request, std::memory_order_release);
        worked = true;
    }
    if (m_EndedEpoch.load(std::memory_order_relaxed) == m_ProducerEpoch + 1) return worked;
    const std::uint64_t write = m_Write.load(std::memory_order_relaxed);
    const std::uint64_t used = write - m_Read.load(std::memory_order_acquire);
    const std::size_t room = m_Capacity - static_cast<std::size_t>(std::min<std::uint64_t>(used, m_Capacity));
    if (room == 0) return worked;
    const std::size_t want = std::min(room, kFillStepFrames);
    const std::size_t count = m_Decoder->Read(m_Scratch.data(), want);
    const auto start = static_cast<std::size_t>(write % m_Capacity);
    const std::size_t first = std::min(count, m_Capacity - start);
    std::copy_n(m_Scratch.data(), first * 2, m_Ring.data() + start * 2);
    std::copy_n(m_Scratch.data() + first * 2, (count - first) * 2, m_Ring.data());
    m_Write.store(write + count, std::memory_order_release);
    if (count < want) {
        if (!m_Decoder->GetError().empty()) {
            std::lock_guard<std::mutex> lock(m_ErrorMutex);
            if (m_Error.empty()) m_Error = m_Decoder->GetError();
        }
        m_EndedEpoch.store(m_ProducerEpoch + 1, std::memory_order_release);
    }
    return true;
}

void CAudioStream::RequestRestart() {
    m_RestartRequest.fetch_add(1, std::memory_order_release);
}

std::size_t CAudioStream::Read(float* out, std::size_t frameCount, bool& ended) {
    ended = false;
    const std::uint32_t done = m_RestartDone.load(std::memory_order_acquire);
    if (done != m_RestartRequest.load(std::memory_order_relaxed)) return 0;  // the seek is pending
    if (done != m_ConsumerEpoch) {
        m_Read.store(m_FlushTo.load(std::memory_order_relaxed), std::memory_order_release);
        m_ConsumerEpoch = done;
    }
    const bool decoderEnded = m_EndedEpoch.load(std::memory_order_acquire) == done + 1;
    const std::uint64_t write = m_Write.load(std::memory_order_acquire);
    const std::uint64_t read = m_Read.load(std::memory_order_relaxed);
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(write - read, frameCount));
    const auto start = static_cast<std::size_t>(read % m_Capacity);
    const std::size_t first = std::min(count, m_Capacity - start);
    std::copy_n(m_Ring.data() + start * 2, first * 2, out);
    std::copy_n(m_Ring.data(), (count - first) * 2, out + first * 2);
    m_Read.store(read + count, std::memory_order_release);
    ended = decoderEnded && read + count == write;
    return count;
}

std::string CAudioStream::TakeError() {
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    if (m_ErrorReported || m_Error.empty()) return std::string();
    m_ErrorReported = true;
    return m_Error;
}

}  // namespace brio::platform::audio
