#include "platform/log_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/text_conversion.h"

namespace brio::platform {

namespace {

constexpr mode_t OwnerOnly = 0600;
constexpr long EventSpinMicroseconds = 20;

// POSIX object names start with one slash.
std::string PosixName(const std::string& name) {
    return "/" + name;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

sem_t* AsSemaphore(void* semaphore) {
    return static_cast<sem_t*>(semaphore);
}

}  // namespace

std::string LogServiceDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return runtime;
    return "/tmp";
}

std::string MailslotSocketPath(const std::string& mailslotName) {
    std::string::size_type slash = mailslotName.find_last_of("\\/");
    std::string last = slash == std::string::npos ? mailslotName : mailslotName.substr(slash + 1);
    return LogServiceDirectory() + "/" + last;
}

std::string LogServiceSocketPath() {
    const char* path = std::getenv(LogServiceSocketVariable);
    if (path && *path) return path;
    return MailslotSocketPath(LogServiceMailslotName);
}

// --- CDatagramSender

CDatagramSender::~CDatagramSender() {
    Close();
}

bool CDatagramSender::Open(const std::string& path) {
    Close();
    sockaddr_un address;
    if (!FillAddress(path, address)) return false;
    // Only a service run by the same user receives the block's names.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    m_Socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0) return false;
    if (::connect(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        Close();
        return false;
    }
    return true;
}

long CDatagramSender::Write(const void* data, std::size_t size) {
    if (m_Socket < 0) return -1;
    ssize_t sent;
    do {
        sent = ::send(m_Socket, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return static_cast<long>(sent);
}

void CDatagramSender::Close() {
    if (m_Socket >= 0) ::close(m_Socket);
    m_Socket = -1;
}

// --- CDatagramReceiver

CDatagramReceiver::~CDatagramReceiver() {
    Close();
}

bool CDatagramReceiver::Bind(const std::string& path) {
    Close();
    sockaddr_un address;
    if (!FillAddress(path, address)) return false;
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) return false;  // never remove anything but a stale socket
        ::unlink(path.c_str());
    }
    m_Socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0) return false;
    if (::bind(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(m_Socket);
        m_Socket = -1;
        return false;
    }
    ::chmod(path.c_str(), OwnerOnly);
    m_Path = path;
    return true;
}

bool CDatagramReceiver::WaitReadable(int timeoutMs) {
    if (m_Socket < 0) return false;
    pollfd entry{m_Socket, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0 && (entry.revents & POLLIN);
}

long CDatagramReceiver::Receive(void* buffer, std::size_t size, int timeoutMs) {
    if (m_Socket < 0) return -1;
    pollfd entry{m_Socket, POLLIN, 0};
    int ready = ::poll(&entry, 1, timeoutMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
    if (ready < 0) return -1;
    ssize_t got = ::recv(m_Socket, buffer, size, MSG_DONTWAIT);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? 0 : -1;
    return static_cast<long>(got);
}

void CDatagramReceiver::Close() {
    if (m_Socket >= 0) {
        ::close(m_Socket);
        ::unlink(m_Path.c_str());
    }
    m_Socket = -1;
    m_Path.clear();
}

// --- CSharedBlock

CSharedBlock::~CSharedBlock() {
    Close();
}

bool CSharedBlock::Create(const std::string& name) {
    Close();
    const std::string posix = PosixName(name);
    int fd = ::shm_open(posix.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly);
    if (fd < 0) return false;
    if (::ftruncate(fd, static_cast<off_t>(LogBlockSize)) != 0) {
        ::close(fd);
        ::shm_unlink(posix.c_str());
        return false;
    }
    void* data = ::mmap(nullptr, LogBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) {
        ::shm_unlink(posix.c_str());
        return false;
    }
    m_Name = name;
    m_Data = static_cast<std::uint8_t*>(data);
    return true;
}

bool CSharedBlock::Open(const std::string& name) {
    Close();
    int fd = ::shm_open(PosixName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(LogBlockSize)) {
        ::close(fd);
        return false;
    }
    void* data = ::mmap(nullptr, LogBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) return false;
    m_Name = name;
    m_Data = static_cast<std::uint8_t*>(data);
    return true;
}

void CSharedBlock::Unlink() {
    if (!m_Name.empty()) ::shm_unlink(PosixName(m_Name).c_str());
}

void CSharedBlock::Close() {
    if (m_Data) ::munmap(m_Data, LogBlockSize);
    m_Data = nullptr;
    m_Name.clear();
}

// --- CNamedEvent

CNamedEvent::~CNamedEvent() {
    Close();
}

bool CNamedEvent::Create(const std::string& name, bool initiallySet) {
    Close();
    sem_t* semaphore =
        ::sem_open(PosixName(name).c_str(), O_CREAT | O_EXCL, OwnerOnly, initiallySet ? 1u : 0u);
    if (semaphore == SEM_FAILED) return false;
    m_Name = name;
    m_Semaphore = semaphore;
    return true;
}

bool CNamedEvent::Open(const std::string& name) {
    Close();
    sem_t* semaphore = ::sem_open(PosixName(name).c_str(), 0);
    if (semaphore == SEM_FAILED) return false;
    m_Name = name;
    m_Semaphore = semaphore;
    return true;
}

bool CNamedEvent::Set() {
    if (!m_Semaphore) return false;
    if (IsSet()) return true;
    return ::sem_post(AsSemaphore(m_Semaphore)) == 0;
}

CNamedEvent::WaitResult CNamedEvent::Wait(int timeoutMs) {
    if (!m_Semaphore) return Failed;
    sem_t* semaphore = AsSemaphore(m_Semaphore);
    if (::sem_trywait(semaphore) == 0) return Signaled;
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // A peer that answers at once is caught without sleeping; sleeping and waking cost far more.
    if (timeoutMs > 0) {
        timespec spinEnd = now;
        spinEnd.tv_nsec += EventSpinMicroseconds * 1000L;
        if (spinEnd.tv_nsec >= 1000000000L) {
            spinEnd.tv_sec += 1;
            spinEnd.tv_nsec -= 1000000000L;
        }
        for (;;) {
            if (::sem_trywait(semaphore) == 0) return Signaled;
            timespec t;
            ::clock_gettime(CLOCK_MONOTONIC, &t);
            if (t.tv_sec > spinEnd.tv_sec || (t.tv_sec == spinEnd.tv_sec && t.tv_nsec >= spinEnd.tv_nsec))
                break;
        }
    }
    timespec deadline = now;
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    for (;;) {
        if (::sem_clockwait(semaphore, CLOCK_MONOTONIC, &deadline) == 0) return Signaled;
        if (errno == EINTR) continue;
        return errno == ETIMEDOUT ? TimedOut : Failed;
    }
}

bool CNamedEvent::IsSet() const {
    int value = 0;
    return m_Semaphore && ::sem_getvalue(AsSemaphore(m_Semaphore), &value) == 0 && value > 0;
}

void CNamedEvent::Unlink() {
    if (!m_Name.empty()) ::sem_unlink(PosixName(m_Name).c_str());
}

void CNamedEvent::Close() {
    if (m_Semaphore) ::sem_close(AsSemaphore(m_Semaphore));
    m_Semaphore = nullptr;
    m_Name.clear();
}

// --- helpers

bool IsValidObjectName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

bool CreateUuidString(std::string& text) {
    std::uint8_t bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof(bytes)) {
        ssize_t got = ::getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof(out), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    text = out;
    return true;
}

std::wstring GetComputerName() {
    char name[1024] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0) return std::wstring();
    return misc::Utf8ToWide(name);
}

std::uint32_t GetCurrentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

std::array<std::uint16_t, 8> GetLocalTime() {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    return {static_cast<std::uint16_t>(local.tm_year + 1900),
            static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_wday),
            static_cast<std::uint16_t>(local.tm_mday),
            static_cast<std::uint16_t>(local.tm_hour),
            static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
            static_cast<std::uint16_t>(now.tv_nsec / 1000000)};
}

}  // namespace brio::platform
