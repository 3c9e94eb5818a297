#include "game/physics/memory_stream.h"

#include <cstring>

namespace tarn::physics {

ICookingStream& MemoryWriteBuffer::StoreBuffer(const void* buffer, std::uint32_t size) {
    if (size == 0) return *this;
    const std::uint64_t needed = std::uint64_t(m_CurrentSize) + size;
    if (needed > m_MaxSize) {
        const std::uint64_t capacity = needed + 4096;
        if (capacity > 0xFFFFFFFFu) throw std::bad_alloc();
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[capacity]);
        if (m_CurrentSize != 0) std::memcpy(block.get(), m_Data.get(), m_CurrentSize);
        m_Data = std::move(block);
        m_MaxSize = static_cast<std::uint32_t>(capacity);
    }
    std::memcpy(m_Data.get() + m_CurrentSize, buffer, size);
    m_CurrentSize += size;
    return *this;
}

void MemoryReadBuffer::ReadBuffer(void* buffer, std::uint32_t size) {
    if (size > GetRemaining()) {
        std::memset(buffer, 0, size);
        m_Failed = true;
        return;
    }
    if (size == 0) return;
    std::memcpy(buffer, m_Data, size);
    m_Data += size;
}

}  // namespace tarn::physics
