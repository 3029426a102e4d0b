/*
 * Reads a file through POSIX descriptors in pieces of up to 64 KiB until read returns 0, so its
 * size need not be known beforehand.
 */
#include "platform/io/LocalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::optional<std::string> LocalFile::ReadAll(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

}  // namespace engine
