#include "platform/audio/audio_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/path.h"

namespace brio::platform::audio {

std::unique_ptr<CAudioSource> CAudioSource::OpenFile(const std::wstring& path, std::string& error) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) {
        error = "Cannot open sound file " + NativePath(path) + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat info;  // OpenFile opens regular files only
    if (fstat(fileno(file), &info) != 0) {
        error = "Cannot read sound file " + NativePath(path) + ": " + std::strerror(errno);
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<CAudioSource>(new CAudioSource(file, static_cast<std::int64_t>(info.st_size)));
}

CAudioSource::CAudioSource(std::FILE* file, std::int64_t size) : m_File(file), m_Size(size) {}

CAudioSource::CAudioSource(std::shared_ptr<const std::vector<std::uint8_t>> data)
    : m_Data(std::move(data)), m_Size(m_Data ? static_cast<std::int64_t>(m_Data->size()) : 0) {}

CAudioSource::~CAudioSource() {
    if (m_File) std::fclose(m_File);
}

std::size_t CAudioSource::Read(void* buffer, std::size_t size) {
    const auto left = static_cast<std::size_t>(m_Size - m_Position);
    if (size > left) size = left;
    if (size == 0) return 0;
    std::size_t count;
    if (m_File) {
        count = std::fread(buffer, 1, size, m_File);
    } else {
        std::memcpy(buffer, m_Data->data() + m_Position, size);
        count = size;
    }
    m_Position += static_cast<std::int64_t>(count);
    return count;
}

bool CAudioSource::Seek(std::int64_t offset, int whence) {
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = m_Position;
    else if (whence == SEEK_END)
        base = m_Size;
    else if (whence != SEEK_SET)
        return false;
    if (offset < -base || offset > m_Size - base) return false;
    const std::int64_t target = base + offset;
    if (m_File && fseeko(m_File, static_cast<off_t>(target), SEEK_SET) != 0) return false;
    m_Position = target;
    return true;
}

bool CAudioSource::ReadAll(std::vector<std::uint8_t>& out) {
    if (!Seek(0, SEEK_SET)) return false;
    out.resize(static_cast<std::size_t>(m_Size));
    const std::size_t count = Read(out.data(), out.size());
    out.resize(count);
    return count == static_cast<std::size_t>(m_Size);
}

}  // namespace brio::platform::audio
