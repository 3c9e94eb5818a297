// Simple archives: one file of named entries, each compressed with zlib. CSimpleArchiveWriter collects
// entries in memory and writes the archive in one pass; CSimpleArchiveFSReader maps an archive and
// decompresses single entries on request. Readers are shared through boost::shared_ptr.
//
// Layout (little-endian 32-bit integers): magic, index size, entry count; the index (per entry: the
// name in UTF-16 with a 16-bit zero, data offset, size, packed size), ascending by name as UTF-16
// code units; then the compressed bytes of every entry in index order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file_map.h"

namespace brio::misc {

constexpr std::uint32_t SimpleArchiveMagic = 0x0789940D;
constexpr std::size_t SimpleArchiveHeaderSize = 12;

class CSimpleArchiveFSReader {
public:
    CSimpleArchiveFSReader() = default;
    ~CSimpleArchiveFSReader();

    CSimpleArchiveFSReader(const CSimpleArchiveFSReader&) = delete;
    CSimpleArchiveFSReader& operator=(const CSimpleArchiveFSReader&) = delete;

    /// False (reader closed, one log line) when the file is missing, is no archive or its index is
    /// damaged. An open reader is closed first.
    bool Open(const std::wstring& path);
    /// On success `data` is a new buffer of exactly `size` bytes, allocated with malloc (never null,
    /// also for an empty entry) and owned by the caller, who releases it with free. On failure (no
    /// such entry, damaged entry, or one that would unpack to more than maxSize bytes: refused, logged,
    /// before anything is unpacked) both are 0.
    bool ReadEntry(const std::wstring& name, unsigned char*& data, std::uint32_t& size,
                   std::uint32_t maxSize = UINT32_MAX);
    bool IsOpen() const { return m_View != nullptr; }
    /// Releases the file; harmless on a closed reader. Always true.
    bool Close();

private:
    struct Record {
        std::u16string name;
        std::uint32_t dataOffset;
        std::uint32_t size;
        std::uint32_t packedSize;
    };

    std::vector<Record> m_Records;
    std::size_t m_DataStart = 0;
    std::size_t m_FileSize = 0;
    platform::CFileMap m_Map;
    const unsigned char* m_View = nullptr;  // m_Map's bytes
    std::wstring m_Path;
};

class CSimpleArchiveWriter {
public:
    CSimpleArchiveWriter() = default;
    ~CSimpleArchiveWriter();

    CSimpleArchiveWriter(const CSimpleArchiveWriter&) = delete;
    CSimpleArchiveWriter& operator=(const CSimpleArchiveWriter&) = delete;

    /// Adds the entry or replaces the one of that name. With `owns` the writer releases `data` with
    /// free when the entry is replaced or cleared; otherwise the data must live until the last Save.
    void AddEntry(const wchar_t* name, const void* data, std::uint32_t size, bool owns);
    /// Writes the archive through a temporary file renamed over `path`, so a failure leaves the old
    /// file as it was. False (and one log line) when compressing or writing fails. Entries stay.
    bool Save(const std::wstring& path);
    /// Releases every owned entry's data and removes all entries.
    void Clear();

private:
    struct Entry {
        const void* data;
        std::uint32_t size;
        bool owns;
    };
    /// Orders names by their UTF-16 code units.
    struct NameLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };

    std::map<std::wstring, Entry, NameLess> m_Entries;
};

}  // namespace brio::misc
