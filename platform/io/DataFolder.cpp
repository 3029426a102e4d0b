#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/LocalFile.h"
#include "platform/io/RelativePath.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string& RootText() {
    static std::string root;
    return root;
}

std::string ErrnoText(int e) {
    return std::error_code(e, std::generic_category()).message();
}

Result<fs::path> Resolve(std::string_view path) {
    if (RootText().empty()) return Result<fs::path>::Fail("the data folder is not set");
    if (Status s = RelativePath::Check(path, "data file"); !s) return Result<fs::path>::Fail(s.error());
    return Result<fs::path>::Ok(fs::path(RootText()) / fs::path(path));
}

// The target must be an existing regular file.
Result<fs::path> ResolveFile(std::string_view path, std::string_view action) {
    auto full = Resolve(path);
    if (!full) return Result<fs::path>::Fail(fmt::format("cannot {} \"{}\": {}", action, path, full.error()));
    std::error_code ec;
    const auto st = fs::status(full.value(), ec);
    if (!fs::exists(st))
        return Result<fs::path>::Fail(fmt::format("cannot {} {}: no such file", action, full.value().string()));
    if (!fs::is_regular_file(st))
        return Result<fs::path>::Fail(fmt::format("cannot {} {}: not a file", action, full.value().string()));
    return full;
}

Result<std::string> ReadWhole(std::string_view path) {
    auto full = ResolveFile(path, "read");
    if (!full) return Result<std::string>::Fail(full.error());
    auto data = LocalFile::ReadAll(full.value());
    if (!data)
        return Result<std::string>::Fail(fmt::format("cannot read {}: {}", full.value().string(), ErrnoText(errno)));
    return Result<std::string>::Ok(std::move(*data));
}

// Temporary file beside the target, written, flushed to disk and renamed over
// the target; on any failure the temporary file is removed.
Status WriteAtomically(const fs::path& target, const void* data, std::size_t size) {
    const fs::path folder = target.parent_path();
    const std::string name = target.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Status::Fail(fmt::format("cannot write {}: folder {} does not exist", name, folder.string()));

    static unsigned counter = 0;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / fmt::format(".{}.{}-{}.tmp", target.filename().string(), getpid(), ++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::Fail(fmt::format("cannot write {}: {}", name, ErrnoText(errno)));

    const auto fail = [&](int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Status::Fail(fmt::format("cannot write {}: {}", name, ErrnoText(e)));
    };
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::Ok();
}

Status Write(std::string_view path, const void* data, std::size_t size) {
    auto full = Resolve(path);
    if (!full) return Status::Fail(fmt::format("cannot write \"{}\": {}", path, full.error()));
    return WriteAtomically(full.value(), data, size);
}

}  // namespace

void DataFolder::SetRoot(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec).lexically_normal();
    RootText() = absolute.string();
    // A trailing separator would double up in joined paths.
    while (RootText().size() > 1 && RootText().back() == '/') RootText().pop_back();
    if (RootText().empty()) return;
    fs::create_directories(RootText(), ec);
    if (ec) Log::Warning("cannot create the data folder {}: {}", RootText(), ec.message());
}

const std::string& DataFolder::Root() {
    return RootText();
}

std::string DataFolder::FullPath(std::string_view path) {
    return (fs::path(RootText()) / path).string();
}

bool DataFolder::Exists(std::string_view path) {
    auto full = Resolve(path);
    std::error_code ec;
    return full && fs::is_regular_file(full.value(), ec);
}

bool DataFolder::FolderExists(std::string_view path) {
    auto full = Resolve(path);
    std::error_code ec;
    return full && fs::is_directory(full.value(), ec);
}

Result<std::string> DataFolder::ReadText(std::string_view path) {
    return ReadWhole(path);
}

Result<std::vector<std::uint8_t>> DataFolder::ReadBytes(std::string_view path) {
    auto text = ReadWhole(path);
    if (!text) return Result<std::vector<std::uint8_t>>::Fail(text.error());
    const std::string& s = text.value();
    return Result<std::vector<std::uint8_t>>::Ok(std::vector<std::uint8_t>(s.begin(), s.end()));
}

Status DataFolder::WriteText(std::string_view path, std::string_view text) {
    return Write(path, text.data(), text.size());
}

Status DataFolder::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) {
    return Write(path, bytes.data(), bytes.size());
}

Status DataFolder::Copy(std::string_view from, std::string_view to) {
    auto data = ReadWhole(from);
    if (!data) return Status::Fail(data.error());
    return Write(to, data.value().data(), data.value().size());
}

Status DataFolder::Delete(std::string_view path) {
    auto full = ResolveFile(path, "delete");
    if (!full) return Status::Fail(full.error());
    std::error_code ec;
    if (!fs::remove(full.value(), ec))
        return Status::Fail(fmt::format("cannot delete {}: {}", full.value().string(), ec.message()));
    return Status::Ok();
}

Result<std::uint64_t> DataFolder::Length(std::string_view path) {
    auto full = ResolveFile(path, "measure");
    if (!full) return Result<std::uint64_t>::Fail(full.error());
    std::error_code ec;
    const auto size = fs::file_size(full.value(), ec);
    if (ec)
        return Result<std::uint64_t>::Fail(fmt::format("cannot measure {}: {}", full.value().string(), ec.message()));
    return Result<std::uint64_t>::Ok(size);
}

Status DataFolder::CreateFolder(std::string_view path) {
    auto full = Resolve(path);
    if (!full) return Status::Fail(fmt::format("cannot create folder \"{}\": {}", path, full.error()));
    std::error_code ec;
    fs::create_directories(full.value(), ec);
    if (!fs::is_directory(full.value()))
        return Status::Fail(fmt::format("cannot create folder {}: {}", full.value().string(),
                                        ec ? ec.message() : "a file of that name exists"));
    return Status::Ok();
}

Result<std::vector<std::string>> DataFolder::List(std::string_view folder, std::string_view pattern) {
    using R = Result<std::vector<std::string>>;
    auto full = folder.empty() ? (RootText().empty() ? Result<fs::path>::Fail("the data folder is not set")
                                                     : Result<fs::path>::Ok(fs::path(RootText())))
                               : Resolve(folder);
    if (!full) return R::Fail(fmt::format("cannot list \"{}\": {}", folder, full.error()));
    std::error_code ec;
    if (!fs::is_directory(full.value(), ec))
        return R::Fail(fmt::format("cannot list {}: no such folder", full.value().string()));
    std::vector<std::string> names;
    for (fs::directory_iterator it(full.value(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (Matches(name, pattern)) names.push_back(std::move(name));
    }
    if (ec) return R::Fail(fmt::format("cannot list {}: {}", full.value().string(), ec.message()));
    std::sort(names.begin(), names.end());
    return R::Ok(std::move(names));
}

bool DataFolder::Matches(std::string_view name, std::string_view pattern) {
    // Greedy match that backtracks to the last '*' on a mismatch.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace engine
