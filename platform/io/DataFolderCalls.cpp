/*
 * Passes each data-folder operation straight to the matching POSIX call and holds the one
 * process-wide pointer that decides which object receives them. Current returns the installed
 * replacement or, when there is none, a shared default object. Return values and errno reach the
 * caller untouched, so retries and error handling are left to it.
 */
#include "platform/io/DataFolderCalls.h"

#include <fcntl.h>
#if defined(__linux__)
#include <linux/fs.h>  // RENAME_EXCHANGE
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {
namespace {

DataFolderCalls& SystemCalls() {
    static DataFolderCalls calls;
    return calls;
}

// Returns a reference to the pointer itself, so that Install can assign through it.
DataFolderCalls*& Installed() {
    static DataFolderCalls* calls = nullptr;
    return calls;
}

}  // namespace

int DataFolderCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t DataFolderCalls::Read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}
ssize_t DataFolderCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int DataFolderCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int DataFolderCalls::Close(int fd) {
    return ::close(fd);
}
int DataFolderCalls::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int DataFolderCalls::Exchange(const char* a, const char* b) {
#if defined(__linux__) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    // Called by number, which needs no C library wrapper; syscall still gives -1 and errno on
    // failure. AT_FDCWD resolves relative names against the working directory, as rename does.
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE));
#else
    static_cast<void>(a);
    static_cast<void>(b);
    errno = ENOSYS;
    return -1;
#endif
}
int DataFolderCalls::Truncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}
int DataFolderCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}
int DataFolderCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int DataFolderCalls::MakeFolder(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

DataFolderCalls& DataFolderCalls::Current() {
    DataFolderCalls* calls = Installed();
    return calls ? *calls : SystemCalls();
}

// Takes effect at the next Current(); a reference fetched earlier still points to the previous
// object.
void DataFolderCalls::Install(DataFolderCalls* calls) {
    Installed() = calls;
}

}  // namespace engine
