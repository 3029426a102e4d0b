#pragma once
// For tests and tools: data-folder calls that are numbered, recorded, and can
// be made to fail or to stop the process at a chosen one. Installed while the
// probe lives.
#include <fcntl.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/DataFolderCalls.h"

namespace engine {

class DataFolderCallsProbe : public DataFolderCalls {
public:
    enum class Kind { Open, Read, Write, Fsync, Close, Rename, Link, Unlink, MakeFolder, Exchange, Truncate };
    struct Call {
        Kind kind = Kind::Open;
        std::string path;  // the file or folder; for Read, Write, Fsync and Close the one the descriptor is open on
        std::string to;    // Rename, Link and Exchange
        int flags = 0;     // Open
        bool folder = false;
        std::string data;    // Write: the bytes written
        long long size = 0;  // Truncate: the new length
        int result = 0;
    };
    static Call Make(Kind kind, std::string path = {}, std::string to = {}, int flags = 0, bool folder = false) {
        Call c;
        c.kind = kind;
        c.path = std::move(path);
        c.to = std::move(to);
        c.flags = flags;
        c.folder = folder;
        return c;
    }

    DataFolderCallsProbe() { Install(this); }
    ~DataFolderCallsProbe() override { Install(nullptr); }
    DataFolderCallsProbe(const DataFolderCallsProbe&) = delete;
    DataFolderCallsProbe& operator=(const DataFolderCallsProbe&) = delete;

    // Asked before each call with its number (from 1) and what it is going to
    // do: 0 lets it run, an errno value makes it fail with that error.
    std::function<int(int number, const Call&)> before;
    bool record = true;
    std::vector<Call> calls;  // the calls that ran, with their results
    int count = 0;            // calls asked for, failed ones included

    static const char* Name(Kind k) {
        static const char* const names[] = {"open", "read",   "write", "fsync",    "close",   "rename",
                                            "link", "unlink", "mkdir", "exchange", "truncate"};
        return names[static_cast<int>(k)];
    }

    int Open(const char* path, int flags, mode_t mode) override {
        Call c = Make(Kind::Open, path, {}, flags, (flags & O_DIRECTORY) != 0);
        return Run(std::move(c), [&] {
            const int fd = DataFolderCalls::Open(path, flags, mode);
            if (fd >= 0) open_[fd] = {path, (flags & O_DIRECTORY) != 0};
            return fd;
        });
    }
    ssize_t Read(int fd, void* data, std::size_t size) override {
        return Run(OnDescriptor(Kind::Read, fd), [&] { return DataFolderCalls::Read(fd, data, size); });
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Call c = OnDescriptor(Kind::Write, fd);
        const ssize_t n = Run(
            c, [&] { return DataFolderCalls::Write(fd, data, size); }, false);
        if (n >= 0) c.data.assign(static_cast<const char*>(data), static_cast<std::size_t>(n));
        Keep(std::move(c), n);
        return n;
    }
    int Fsync(int fd) override {
        return Run(OnDescriptor(Kind::Fsync, fd), [&] { return DataFolderCalls::Fsync(fd); });
    }
    int Close(int fd) override {
        return Run(OnDescriptor(Kind::Close, fd), [&] {
            const int r = DataFolderCalls::Close(fd);
            open_.erase(fd);
            return r;
        });
    }
    int Rename(const char* from, const char* to) override {
        return Run(Make(Kind::Rename, from, to), [&] { return DataFolderCalls::Rename(from, to); });
    }
    int Exchange(const char* a, const char* b) override {
        return Run(Make(Kind::Exchange, a, b), [&] { return DataFolderCalls::Exchange(a, b); });
    }
    int Truncate(int fd, off_t size) override {
        Call c = OnDescriptor(Kind::Truncate, fd);
        c.size = size;
        return Run(std::move(c), [&] { return DataFolderCalls::Truncate(fd, size); });
    }
    int Link(const char* from, const char* to) override {
        return Run(Make(Kind::Link, from, to), [&] { return DataFolderCalls::Link(from, to); });
    }
    int Unlink(const char* path) override {
        return Run(Make(Kind::Unlink, path), [&] { return DataFolderCalls::Unlink(path); });
    }
    int MakeFolder(const char* path, mode_t mode) override {
        return Run(Make(Kind::MakeFolder, path, {}, 0, true), [&] { return DataFolderCalls::MakeFolder(path, mode); });
    }

private:
    Call OnDescriptor(Kind kind, int fd) const {
        Call c = Make(kind);
        if (auto it = open_.find(fd); it != open_.end()) {
            c.path = it->second.first;
            c.folder = it->second.second;
        }
        return c;
    }
    void Keep(Call c, long result) {
        c.result = static_cast<int>(result);
        if (record) calls.push_back(std::move(c));
    }
    // Asks `before`, then runs the call or fails it.
    template <class F>
    auto Run(Call c, F&& real, bool keep = true) -> decltype(real()) {
        ++count;
        if (before) {
            if (const int e = before(count, c); e != 0) {
                if (keep) Keep(std::move(c), -1);
                errno = e;
                return -1;
            }
        }
        const auto r = real();
        const int e = errno;
        if (keep) Keep(std::move(c), r);
        errno = e;
        return r;
    }

    std::map<int, std::pair<std::string, bool>> open_;
};

}  // namespace engine
