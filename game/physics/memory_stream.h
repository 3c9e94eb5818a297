// In-memory byte streams that carry a cooked convex hull from the cooker to the body that builds its
// shape, without a file. Values travel in the machine's byte order. The writer only stores and the
// reader only reads: the other half of each interface does nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace tarn::physics {

/// The byte stream the cooker writes and the shape builder reads.
class ICookingStream {
public:
    virtual ~ICookingStream() = default;

    virtual std::uint8_t ReadByte() = 0;
    virtual std::uint16_t ReadWord() = 0;
    virtual std::uint32_t ReadDword() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual void ReadBuffer(void* buffer, std::uint32_t size) = 0;

    virtual ICookingStream& StoreByte(std::uint8_t b) = 0;
    virtual ICookingStream& StoreWord(std::uint16_t w) = 0;
    virtual ICookingStream& StoreDword(std::uint32_t d) = 0;
    virtual ICookingStream& StoreFloat(float f) = 0;
    virtual ICookingStream& StoreDouble(double f) = 0;
    virtual ICookingStream& StoreBuffer(const void* buffer, std::uint32_t size) = 0;
};

/// Grows by the needed size plus 4096 bytes whenever a store does not fit. Reads give 0.
class MemoryWriteBuffer : public ICookingStream {
public:
    MemoryWriteBuffer() = default;
    MemoryWriteBuffer(const MemoryWriteBuffer&) = delete;
    MemoryWriteBuffer& operator=(const MemoryWriteBuffer&) = delete;

    std::uint8_t ReadByte() override { return 0; }
    std::uint16_t ReadWord() override { return 0; }
    std::uint32_t ReadDword() override { return 0; }
    float ReadFloat() override { return 0.0f; }
    double ReadDouble() override { return 0.0; }
    void ReadBuffer(void*, std::uint32_t) override {}

    ICookingStream& StoreByte(std::uint8_t b) override { return StoreBuffer(&b, sizeof b); }
    ICookingStream& StoreWord(std::uint16_t w) override { return StoreBuffer(&w, sizeof w); }
    ICookingStream& StoreDword(std::uint32_t d) override { return StoreBuffer(&d, sizeof d); }
    ICookingStream& StoreFloat(float f) override { return StoreBuffer(&f, sizeof f); }
    ICookingStream& StoreDouble(double f) override { return StoreBuffer(&f, sizeof f); }
    /// Throws std::bad_alloc when growing fails; the buffer then keeps its old block and size.
    ICookingStream& StoreBuffer(const void* buffer, std::uint32_t size) override;

    std::uint32_t GetSize() const { return m_CurrentSize; }
    std::uint32_t GetCapacity() const { return m_MaxSize; }
    const std::uint8_t* GetData() const { return m_Data.get(); }

private:
    std::uint32_t m_CurrentSize = 0;
    std::uint32_t m_MaxSize = 0;
    std::unique_ptr<std::uint8_t[]> m_Data;
};

/// Reads a block owned by someone else (in practice a MemoryWriteBuffer that outlives the reader).
/// It knows the block's length: a read past the end gives 0 (a block read leaves the destination
/// zeroed), reads nothing and marks the reader failed. Stores do nothing.
class MemoryReadBuffer : public ICookingStream {
public:
    MemoryReadBuffer(const std::uint8_t* data, std::uint32_t length) : m_Data(data), m_End(data + length) {}

    std::uint8_t ReadByte() override { return Read<std::uint8_t>(); }
    std::uint16_t ReadWord() override { return Read<std::uint16_t>(); }
    std::uint32_t ReadDword() override { return Read<std::uint32_t>(); }
    float ReadFloat() override { return Read<float>(); }
    double ReadDouble() override { return Read<double>(); }
    void ReadBuffer(void* buffer, std::uint32_t size) override;

    ICookingStream& StoreByte(std::uint8_t) override { return *this; }
    ICookingStream& StoreWord(std::uint16_t) override { return *this; }
    ICookingStream& StoreDword(std::uint32_t) override { return *this; }
    ICookingStream& StoreFloat(float) override { return *this; }
    ICookingStream& StoreDouble(double) override { return *this; }
    ICookingStream& StoreBuffer(const void*, std::uint32_t) override { return *this; }

    /// True once a read asked for more bytes than were left.
    bool IsFailed() const { return m_Failed; }
    std::uint32_t GetRemaining() const { return static_cast<std::uint32_t>(m_End - m_Data); }

private:
    template <typename T>
    T Read() {
        T value{};
        ReadBuffer(&value, sizeof value);
        return value;
    }

    const std::uint8_t* m_Data;
    const std::uint8_t* m_End;
    bool m_Failed = false;
};

}  // namespace tarn::physics
