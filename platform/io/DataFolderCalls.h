#pragma once
// The system calls behind the data folder. They can be replaced, so that a
// test can count them, make one of them fail, stop the process at one, or
// record what a save does to the disk.
#include <sys/types.h>

#include <cstddef>

namespace engine {

class DataFolderCalls {
public:
    virtual ~DataFolderCalls() = default;

    // Same contracts as the POSIX calls of the same names: -1 and errno on failure.
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // Swaps two names atomically (renameat2 with RENAME_EXCHANGE); -1 with
    // ENOSYS or EINVAL where the system or the file system cannot.
    virtual int Exchange(const char* a, const char* b);
    virtual int Truncate(int fd, off_t size);
    virtual int Link(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int MakeFolder(const char* path, mode_t mode);

    // The calls in use: the system's own until Install replaces them.
    static DataFolderCalls& Current();
    // nullptr puts the system's own back; the caller keeps `calls` alive while it is installed.
    static void Install(DataFolderCalls* calls);
};

}  // namespace engine
