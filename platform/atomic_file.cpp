#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/path.h"

namespace brio::platform {

namespace {

std::atomic<std::size_t> g_WriteFault{CAtomicFile::FaultNone};

}  // namespace

void CAtomicFile::SetWriteFault(std::size_t bytesBeforeFailure) {
    g_WriteFault = bytesBeforeFailure;
}

CAtomicFile::~CAtomicFile() {
    Abandon();
}

bool CAtomicFile::Open(const std::wstring& target) {
    Abandon();
    m_Failed = false;
    m_RenameFailed = false;
    m_Error = 0;
    m_Written = 0;
    // A unique name beside the target, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    m_Target = NativePath(target);
    if (m_Target.empty()) {  // no name, or one refused: no temporary beside nothing
        m_Error = ENOENT;
        return false;
    }
    // Only a regular file (or none) is replaced: a rename must never put a file in the place of a
    // device, a pipe or a folder.
    struct stat info;
    if (::stat(m_Target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        m_Error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // A link is written through: the rename replaces the file it names, never the link.
    if (::lstat(m_Target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(m_Target.c_str(), nullptr);
        if (!resolved) {
            m_Error = errno;  // a dangling link
            return false;
        }
        m_Target = resolved;
        std::free(resolved);
    }
    m_Temporary = m_Target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    m_Fd = ::open(m_Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_Fd < 0) m_Error = errno;
    return m_Fd >= 0;
}

bool CAtomicFile::Write(const void* data, std::size_t size) {
    if (m_Fd < 0 || m_Failed) return false;
    const char* bytes = static_cast<const char*>(data);
    const std::size_t fault = g_WriteFault;
    while (size > 0) {
        if (fault != FaultNone && m_Written + size > fault) {
            // The injected fault: the part below the limit goes out, then the write fails.
            const ssize_t n = m_Written < fault ? ::write(m_Fd, bytes, fault - m_Written) : 0;
            if (n > 0) m_Written += static_cast<std::size_t>(n);
            m_Error = EIO;
            m_Failed = true;
            return false;
        }
        const ssize_t n = ::write(m_Fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_Error = errno;
            m_Failed = true;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        m_Written += static_cast<std::size_t>(n);
    }
    return true;
}

bool CAtomicFile::Commit() {
    if (m_Fd < 0) return false;
    bool ok = !m_Failed && ::fsync(m_Fd) == 0;
    if (!ok && !m_Failed) m_Error = errno;
    if (::close(m_Fd) != 0 && ok) {
        m_Error = errno;
        ok = false;
    }
    m_Fd = -1;
    if (ok && std::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
        m_Error = errno;
        ok = false;
        m_RenameFailed = true;
    }
    if (!ok) ::unlink(m_Temporary.c_str());
    m_Temporary.clear();
    return ok;
}

void CAtomicFile::Abandon() {
    if (m_Fd < 0) return;
    ::close(m_Fd);
    m_Fd = -1;
    ::unlink(m_Temporary.c_str());
    m_Temporary.clear();
}

}  // namespace brio::platform
