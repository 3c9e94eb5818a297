// The bytes a sound decoder reads: a file it holds open, or file data in memory that it shares with
// others. Both seek, so decoders can find a file's length and start again from the beginning.
// One thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace brio::platform::audio {

class CAudioSource {
public:
    /// Opens a regular file (a system file name); null, with the reason in error, otherwise (a folder, a
    /// pipe or a device included).
    static std::unique_ptr<CAudioSource> OpenFile(const std::wstring& path, std::string& error);
    /// Reads the shared data; an empty or null one is a source of 0 bytes.
    explicit CAudioSource(std::shared_ptr<const std::vector<std::uint8_t>> data);
    ~CAudioSource();
    CAudioSource(const CAudioSource&) = delete;
    CAudioSource& operator=(const CAudioSource&) = delete;

    /// Up to size bytes; fewer at the end (or on a read error, which then counts as the end).
    std::size_t Read(void* buffer, std::size_t size);
    /// whence as fseek's; false, leaving the position, for a position before 0 or past the end.
    bool Seek(std::int64_t offset, int whence);
    std::int64_t Tell() const { return m_Position; }
    std::int64_t GetSize() const { return m_Size; }
    /// The bytes from the start to the end, the position moved to the end; false on a read error.
    bool ReadAll(std::vector<std::uint8_t>& out);
    /// The file data of a memory source; null for a file.
    const std::shared_ptr<const std::vector<std::uint8_t>>& GetData() const { return m_Data; }

private:
    CAudioSource(std::FILE* file, std::int64_t size);

    std::FILE* m_File = nullptr;  // owned
    std::shared_ptr<const std::vector<std::uint8_t>> m_Data;
    std::int64_t m_Size = 0;
    std::int64_t m_Position = 0;
};

}  // namespace brio::platform::audio
