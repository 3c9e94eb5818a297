#include "engine/misc/simple_archive.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/base/text_conversion.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

namespace brio::misc {

namespace {

constexpr int CompressionLevel = 9;
constexpr std::size_t RecordFixedSize = 12;         // data offset, size, packed size
constexpr std::size_t SmallestRecordSize = 2 + 12;  // empty name: just its 16-bit zero
// deflate cannot expand data by more than about 1032 to 1; a larger recorded size is a lie.
constexpr std::uint64_t MaxInflateRatio = 1040;
constexpr std::uint64_t InflateSlack = 1024;

std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void AppendU32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void AppendU16(std::vector<unsigned char>& out, char16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Reader

CSimpleArchiveFSReader::~CSimpleArchiveFSReader() {
    Close();
}

bool CSimpleArchiveFSReader::Close() {
    m_Map.Close();
    m_View = nullptr;
    m_FileSize = 0;
    m_DataStart = 0;
    m_Records.clear();
    m_Path.clear();
    return true;
}

bool CSimpleArchiveFSReader::Open(const std::wstring& path) {
    Close();
    auto refuse = [&](const wchar_t* why) {
        GetLog().LogFormat(core::Error, L"Simple archive \"%ls\": %ls", path.c_str(), why);
        Close();
        return false;
    };

    if (m_Map.Open(path)) {
        m_View = reinterpret_cast<const unsigned char*>(m_Map.GetData());
        m_FileSize = m_Map.GetSize();
    }
    if (!m_View) {
        GetLog().LogFormat(core::Error, L"Simple archive \"%ls\" can't be opened", path.c_str());
        return false;
    }
    m_Path = path;
    if (m_FileSize < SimpleArchiveHeaderSize || ReadU32(m_View) != SimpleArchiveMagic) {
        return refuse(L"not an archive");
    }
    const std::uint32_t indexSize = ReadU32(m_View + 4);
    const std::uint32_t count = ReadU32(m_View + 8);
    if (indexSize > m_FileSize - SimpleArchiveHeaderSize)
        return refuse(L"index runs past the end of the file");
    if (std::uint64_t(count) * SmallestRecordSize > indexSize)
        return refuse(L"entry count does not fit the index");

    const unsigned char* index = m_View + SimpleArchiveHeaderSize;
    m_DataStart = SimpleArchiveHeaderSize + indexSize;
    m_Records.reserve(count);
    std::size_t position = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        Record record;
        for (;;) {
            if (indexSize - position < 2) return refuse(L"entry name without its end");
            const char16_t unit = static_cast<char16_t>(index[position] | index[position + 1] << 8);
            position += 2;
            if (unit == 0) break;
            record.name.push_back(unit);
        }
        if (indexSize - position < RecordFixedSize) return refuse(L"index record runs past the index");
        record.dataOffset = ReadU32(index + position);
        record.size = ReadU32(index + position + 4);
        record.packedSize = ReadU32(index + position + 8);
        position += RecordFixedSize;
        m_Records.push_back(std::move(record));
    }
    if (position != indexSize) return refuse(L"index size does not match its records");
    return true;
}

bool CSimpleArchiveFSReader::ReadEntry(const std::wstring& name, unsigned char*& data, std::uint32_t& size,
                                       std::uint32_t maxSize) {
    data = nullptr;
    size = 0;
    if (m_Records.empty()) return false;

    const std::u16string wanted = ToUtf16(name);
    const Record* record = nullptr;
    for (const Record& candidate : m_Records) {
        if (candidate.name == wanted) {
            record = &candidate;
            break;
        }
    }
    if (!record) return false;

    auto fail = [&](const wchar_t* why) {
        GetLog().LogFormat(core::Error, L"Simple archive \"%ls\", entry \"%ls\": %ls", m_Path.c_str(),
                           name.c_str(), why);
        return false;
    };
    const std::uint64_t dataSize = m_FileSize - m_DataStart;
    if (std::uint64_t(record->dataOffset) + record->packedSize > dataSize) {
        return fail(L"compressed bytes run past the end of the file");
    }
    if (record->size > std::uint64_t(record->packedSize) * MaxInflateRatio + InflateSlack) {
        return fail(L"recorded size is impossible for its compressed bytes");
    }
    if (record->size > maxSize) {
        GetLog().LogFormat(core::Error,
                           L"Simple archive \"%ls\", entry \"%ls\": unpacks to %u bytes, more than %u",
                           m_Path.c_str(), name.c_str(), record->size, maxSize);
        return false;
    }

    auto* buffer = static_cast<unsigned char*>(std::malloc(record->size > 0 ? record->size : 1));
    if (!buffer) return fail(L"out of memory");
    uLongf length = record->size;
    const int result =
        ::uncompress(buffer, &length, m_View + m_DataStart + record->dataOffset, record->packedSize);
    if (result != Z_OK || length != record->size) {
        std::free(buffer);
        return fail(L"compressed bytes are damaged");
    }
    data = buffer;
    size = record->size;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Writer

bool CSimpleArchiveWriter::NameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    return ToUtf16(a) < ToUtf16(b);
}

CSimpleArchiveWriter::~CSimpleArchiveWriter() {
    Clear();
}

void CSimpleArchiveWriter::AddEntry(const wchar_t* name, const void* data, std::uint32_t size, bool owns) {
    if (!name || (!data && size > 0)) {
        GetLog().LogString(core::Error, L"Simple archive entry without a name or data");
        if (owns) std::free(const_cast<void*>(data));
        return;
    }
    auto [it, added] = m_Entries.try_emplace(name, Entry{data, size, owns});
    if (added) return;
    // Re-adding the very buffer an entry holds must not free it.
    if (it->second.owns && it->second.data != data) std::free(const_cast<void*>(it->second.data));
    it->second = Entry{data, size, owns || (it->second.owns && it->second.data == data)};
}

void CSimpleArchiveWriter::Clear() {
    for (auto& [name, entry] : m_Entries) {
        if (entry.owns) std::free(const_cast<void*>(entry.data));
    }
    m_Entries.clear();
}

bool CSimpleArchiveWriter::Save(const std::wstring& path) {
    auto fail = [&](const wchar_t* why) {
        GetLog().LogFormat(core::Error, L"Simple archive \"%ls\" not saved: %ls", path.c_str(), why);
        return false;
    };

    // Everything is compressed before the file is touched.
    std::vector<unsigned char> index;
    std::vector<std::vector<unsigned char>> packed;
    packed.reserve(m_Entries.size());
    std::uint64_t offset = 0;
    for (const auto& [name, entry] : m_Entries) {
        uLongf length = ::compressBound(entry.size);
        std::vector<unsigned char> buffer(length);
        static const unsigned char empty = 0;
        const auto* source = entry.size > 0 ? static_cast<const Bytef*>(entry.data) : &empty;
        if (::compress2(buffer.data(), &length, source, entry.size, CompressionLevel) != Z_OK) {
            return fail(L"compression failed");
        }
        buffer.resize(length);
        if (offset + length > std::numeric_limits<std::uint32_t>::max()) return fail(L"archive too large");

        for (char16_t unit : ToUtf16(name)) AppendU16(index, unit);
        AppendU16(index, 0);
        AppendU32(index, static_cast<std::uint32_t>(offset));
        AppendU32(index, entry.size);
        AppendU32(index, static_cast<std::uint32_t>(length));
        offset += length;
        packed.push_back(std::move(buffer));
    }
    if (index.size() > std::numeric_limits<std::uint32_t>::max()) return fail(L"index too large");

    std::vector<unsigned char> header;
    AppendU32(header, SimpleArchiveMagic);
    AppendU32(header, static_cast<std::uint32_t>(index.size()));
    AppendU32(header, static_cast<std::uint32_t>(m_Entries.size()));

    platform::CAtomicFile file;
    if (!file.Open(path)) return fail(L"can't create the file");
    file.Write(header.data(), header.size());
    file.Write(index.data(), index.size());
    for (const auto& buffer : packed) file.Write(buffer.data(), buffer.size());
    if (!file.Commit()) return fail(file.IsRenameFailed() ? L"can't replace the file" : L"write failed");
    return true;
}

}  // namespace brio::misc
