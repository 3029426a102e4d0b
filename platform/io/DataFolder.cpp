#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolderCalls.h"
#include "platform/io/RelativePath.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string& RootText() {
    static std::string root;
    return root;
}

// Empty: the config folder is the data folder.
std::string& ConfigRootText() {
    static std::string root;
    return root;
}

const std::string& ConfigRootOrData() {
    return ConfigRootText().empty() ? RootText() : ConfigRootText();
}

std::string ErrnoText(int e) {
    return std::error_code(e, std::generic_category()).message();
}

Result<fs::path> Resolve(std::string_view path, const std::string& root = RootText()) {
    if (root.empty()) return Result<fs::path>::Fail("the data folder is not set");
    if (Status s = RelativePath::Check(path, "data file"); !s) return Result<fs::path>::Fail(s.error());
    return Result<fs::path>::Ok(fs::path(root) / fs::path(path));
}

// Whether the entry itself is a regular file. A symbolic link is not followed:
// it could point a save's name at any file of the player's (or at a device),
// so it counts as a damaged file, and a write replaces the link, not its target.
bool IsPlainFile(const fs::path& full) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(full, ec));
}

// The target must be an existing regular file.
Result<fs::path> ResolveFile(std::string_view path, std::string_view action, const std::string& root = RootText()) {
    auto full = Resolve(path, root);
    if (!full) return Result<fs::path>::Fail(fmt::format("cannot {} \"{}\": {}", action, path, full.error()));
    std::error_code ec;
    const auto st = fs::symlink_status(full.value(), ec);
    if (!fs::exists(st))
        return Result<fs::path>::Fail(fmt::format("cannot {} {}: no such file", action, full.value().string()));
    if (fs::is_symlink(st))
        return Result<fs::path>::Fail(
            fmt::format("cannot {} {}: a symbolic link, not a file", action, full.value().string()));
    if (!fs::is_regular_file(st))
        return Result<fs::path>::Fail(fmt::format("cannot {} {}: not a file", action, full.value().string()));
    return full;
}

DataFolderCalls& Calls() {
    return DataFolderCalls::Current();
}

// Reads a whole file through the replaceable calls.
std::optional<std::string> ReadAllThroughCalls(const fs::path& file, int& error) {
    // O_NOFOLLOW: a link put in place after the check above is refused too.
    const int fd = Calls().Open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string data;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = Calls().Read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            Calls().Close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    Calls().Close(fd);
    return data;
}

Result<std::string> ReadWhole(std::string_view path, const std::string& root = RootText()) {
    auto full = ResolveFile(path, "read", root);
    if (!full) return Result<std::string>::Fail(full.error());
    int error = 0;
    auto data = ReadAllThroughCalls(full.value(), error);
    if (!data)
        return Result<std::string>::Fail(fmt::format("cannot read {}: {}", full.value().string(), ErrnoText(error)));
    return Result<std::string>::Ok(std::move(*data));
}

// A name beside `target` for a file that exists only while an operation runs;
// RemoveStaleTemporaries recognises it by its shape ".name.pid-n.tmp".
fs::path TemporaryName(const fs::path& target) {
    static unsigned counter = 0;
    return target.parent_path() / fmt::format(".{}.{}-{}.tmp", target.filename().string(), getpid(), ++counter);
}

// Flushes the names in a folder (new, renamed and removed entries) to the disk.
Status FlushFolder(const fs::path& folder) {
    const int dir = Calls().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return Status::Fail(fmt::format("cannot open folder {}: {}", folder.string(), ErrnoText(errno)));
    const int synced = Calls().Fsync(dir);
    const int e = errno;
    Calls().Close(dir);
    if (synced != 0) return Status::Fail(fmt::format("cannot flush folder {}: {}", folder.string(), ErrnoText(e)));
    return Status::Ok();
}

// Creates the missing folders of an absolute path one by one, each flushed
// into its parent: a folder that is not yet in its parent on the disk can
// vanish in a power cut together with everything saved in it.
Status MakeFolders(const fs::path& absolute) {
    fs::path at;
    for (const fs::path& part : absolute) {
        at /= part;
        std::error_code ec;
        const auto st = fs::status(at, ec);
        if (fs::is_directory(st)) continue;
        if (fs::exists(st)) return Status::Fail(fmt::format("{}: a file of that name exists", at.string()));
        if (Calls().MakeFolder(at.c_str(), 0755) != 0 && errno != EEXIST)
            return Status::Fail(fmt::format("{}: {}", at.string(), ErrnoText(errno)));
        if (Status s = FlushFolder(at.parent_path()); !s) return s;
    }
    return Status::Ok();
}

// Temporary file beside the target, written, flushed to disk and renamed over
// the target, then the folder flushed; on any failure the temporary file is
// removed and the old target stays. Not `durable`: nothing is flushed, so the
// rename still makes the replacement whole for a crash of the process.
// `kept`, when not empty, is a second name of the old target that the caller
// keeps: it puts the old file back instead of a temporary second name.
Status WriteAtomically(const fs::path& target, const void* data, std::size_t size, bool durable = true,
                       const fs::path& kept = {}) {
    const fs::path folder = target.parent_path();
    const std::string name = target.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Status::Fail(fmt::format("cannot write {}: folder {} does not exist", name, folder.string()));

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(target);
        fd = Calls().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::Fail(fmt::format("cannot write {}: {}", name, ErrnoText(errno)));

    int dir = -1;
    const auto fail = [&](int e, std::string_view what) {
        if (fd >= 0) Calls().Close(fd);
        if (dir >= 0) Calls().Close(dir);
        Calls().Unlink(temp.c_str());
        return Status::Fail(fmt::format("cannot {} {}: {}", what, name, ErrnoText(e)));
    };
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = Calls().Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, "write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (durable && Calls().Fsync(fd) != 0) return fail(errno, "write");
    const int closed = Calls().Close(fd);
    fd = -1;
    if (closed != 0) return fail(errno, "write");
    if (!durable) {
        if (Calls().Rename(temp.c_str(), target.c_str()) != 0) return fail(errno, "write");
        return Status::Ok();
    }
    // The folder is opened before the rename: a rename that could not be
    // flushed would be reported as a failure with the new file already in place.
    dir = Calls().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return fail(errno, "open the folder of");

    // A second name for the old file, so that a failed flush can put it back.
    fs::path old;
    bool oldIsTemporary = false;
    if (IsPlainFile(target)) {
        if (!kept.empty() && fs::equivalent(kept, target, ec)) {
            old = kept;
        } else {
            old = TemporaryName(target);
            oldIsTemporary = Calls().Link(target.c_str(), old.c_str()) == 0;
            if (!oldIsTemporary) old.clear();
        }
    }
    if (Calls().Rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        if (oldIsTemporary) Calls().Unlink(old.c_str());
        return fail(e, "write");
    }
    if (Calls().Fsync(dir) != 0) {
        const int e = errno;
        if (oldIsTemporary) {
            if (Calls().Rename(old.c_str(), target.c_str()) == 0) Calls().Fsync(dir);
        } else if (!old.empty()) {
            // The kept name stays; the old file gets its own name back beside it.
            const fs::path again = TemporaryName(target);
            if (Calls().Link(old.c_str(), again.c_str()) == 0) {
                if (Calls().Rename(again.c_str(), target.c_str()) == 0)
                    Calls().Fsync(dir);
                else
                    Calls().Unlink(again.c_str());
            }
        }
        Calls().Close(dir);
        return Status::Fail(fmt::format("cannot flush the folder of {}: {}", name, ErrnoText(e)));
    }
    Calls().Close(dir);
    // Left behind by a power cut, this name is removed at the next start.
    if (oldIsTemporary) Calls().Unlink(old.c_str());
    return Status::Ok();
}

Status Write(std::string_view path, const void* data, std::size_t size, const std::string& root = RootText()) {
    auto full = Resolve(path, root);
    if (!full) return Status::Fail(fmt::format("cannot write \"{}\": {}", path, full.error()));
    return WriteAtomically(full.value(), data, size);
}

bool ExistsIn(std::string_view path, const std::string& root) {
    auto full = Resolve(path, root);
    return full && IsPlainFile(full.value());
}

Status DeleteIn(std::string_view path, const std::string& root) {
    auto full = ResolveFile(path, "delete", root);
    if (!full) return Status::Fail(full.error());
    if (Calls().Unlink(full.value().c_str()) != 0)
        return Status::Fail(fmt::format("cannot delete {}: {}", full.value().string(), ErrnoText(errno)));
    // Unflushed, a power cut could bring the file back.
    if (Status s = FlushFolder(full.value().parent_path()); !s)
        return Status::Fail(fmt::format("cannot delete {}: {}", full.value().string(), s.error()));
    return Status::Ok();
}

Result<std::uint64_t> LengthIn(std::string_view path, const std::string& root) {
    auto full = ResolveFile(path, "measure", root);
    if (!full) return Result<std::uint64_t>::Fail(full.error());
    std::error_code ec;
    const auto size = fs::file_size(full.value(), ec);
    if (ec)
        return Result<std::uint64_t>::Fail(fmt::format("cannot measure {}: {}", full.value().string(), ec.message()));
    return Result<std::uint64_t>::Ok(size);
}

bool EntryExistsIn(std::string_view path, const std::string& root) {
    auto full = Resolve(path, root);
    std::error_code ec;
    return full && fs::exists(fs::symlink_status(full.value(), ec));
}

}  // namespace

void DataFolder::SetRoot(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec).lexically_normal();
    RootText() = absolute.string();
    // A trailing separator would double up in joined paths.
    while (RootText().size() > 1 && RootText().back() == '/') RootText().pop_back();
    if (RootText().empty()) return;
    if (Status s = MakeFolders(RootText()); !s) Log::Warning("cannot create the data folder: {}", s.error());
}

const std::string& DataFolder::Root() {
    return RootText();
}

std::string DataFolder::FullPath(std::string_view path) {
    return (fs::path(RootText()) / path).string();
}

bool DataFolder::Exists(std::string_view path) {
    return ExistsIn(path, RootText());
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

Status DataFolder::WriteBytesKeeping(std::string_view path, std::span<const std::uint8_t> bytes,
                                     std::string_view kept) {
    auto full = Resolve(path);
    if (!full) return Status::Fail(fmt::format("cannot write \"{}\": {}", path, full.error()));
    auto keptFull = Resolve(kept);
    if (!keptFull) return Status::Fail(fmt::format("cannot write \"{}\": {}", kept, keptFull.error()));
    return WriteAtomically(full.value(), bytes.data(), bytes.size(), true, keptFull.value());
}

Status DataFolder::WriteBytesUnflushed(std::string_view path, std::span<const std::uint8_t> bytes) {
    auto full = Resolve(path);
    if (!full) return Status::Fail(fmt::format("cannot write \"{}\": {}", path, full.error()));
    const fs::path& target = full.value();
    // The file the previous version was swapped out into is rewritten in place
    // and swapped in: creating a new file every time costs more than all the rest.
    const fs::path spare = target.parent_path() / fmt::format(".{}.spare", target.filename().string());
    std::error_code ec;
    const bool haveTarget = IsPlainFile(target);
    // Off once the system has said it cannot swap names.
    static bool canExchange = true;
    // Never through a link: the spare is rewritten in place.
    if (canExchange && haveTarget && IsPlainFile(spare) && !fs::equivalent(spare, target, ec)) {
        const int fd = Calls().Open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        if (fd >= 0) {
            const auto* p = reinterpret_cast<const char*>(bytes.data());
            std::size_t left = bytes.size();
            bool good = true;
            while (good && left > 0) {
                const ssize_t n = Calls().Write(fd, p, left);
                if (n < 0 && errno == EINTR) continue;
                good = n > 0;
                if (good) {
                    p += n;
                    left -= static_cast<std::size_t>(n);
                }
            }
            good = good && Calls().Truncate(fd, static_cast<off_t>(bytes.size())) == 0;
            good = Calls().Close(fd) == 0 && good;
            if (good && Calls().Exchange(spare.c_str(), target.c_str()) == 0) return Status::Ok();
            if (good && (errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) canExchange = false;
        }
        // Half rewritten, the spare is no use: the ordinary way below, and it is made again from the old file.
        Calls().Unlink(spare.c_str());
    }
    // The old file becomes the spare for the next time; where the swap is not
    // possible at all, it is only a name more, replaced each time.
    if (canExchange && haveTarget && !fs::exists(spare, ec)) Calls().Link(target.c_str(), spare.c_str());
    return WriteAtomically(target, bytes.data(), bytes.size(), false);
}

Status DataFolder::Copy(std::string_view from, std::string_view to) {
    auto data = ReadWhole(from);
    if (!data) return Status::Fail(data.error());
    return Write(to, data.value().data(), data.value().size());
}

Status DataFolder::Link(std::string_view from, std::string_view to) {
    auto source = ResolveFile(from, "link");
    if (!source) return Status::Fail(source.error());
    auto target = Resolve(to);
    if (!target) return Status::Fail(fmt::format("cannot link \"{}\": {}", to, target.error()));
    std::error_code ec;
    // Already a second name of it: renaming a name over the same file would leave the temporary name behind.
    if (fs::equivalent(source.value(), target.value(), ec)) return Status::Ok();
    const fs::path temp = TemporaryName(target.value());
    if (Calls().Link(source.value().c_str(), temp.c_str()) != 0) {
        const int e = errno;
        // File systems without hard links (some phone storage) get a real copy.
        if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EXDEV || e == EMLINK) return Copy(from, to);
        return Status::Fail(
            fmt::format("cannot link {} to {}: {}", source.value().string(), target.value().string(), ErrnoText(e)));
    }
    if (Calls().Rename(temp.c_str(), target.value().c_str()) != 0) {
        const int e = errno;
        Calls().Unlink(temp.c_str());
        return Status::Fail(
            fmt::format("cannot link {} to {}: {}", source.value().string(), target.value().string(), ErrnoText(e)));
    }
    return Status::Ok();
}

Status DataFolder::LinkDurably(std::string_view from, std::string_view to) {
    if (Status s = Link(from, to); !s) return s;
    auto target = Resolve(to);
    if (!target) return Status::Fail(target.error());
    if (Status s = FlushFolder(target.value().parent_path()); !s)
        return Status::Fail(fmt::format("cannot link {}: {}", target.value().string(), s.error()));
    return Status::Ok();
}

Status DataFolder::Delete(std::string_view path) {
    return DeleteIn(path, RootText());
}

Result<std::uint64_t> DataFolder::Length(std::string_view path) {
    return LengthIn(path, RootText());
}

bool DataFolder::EntryExists(std::string_view path) {
    return EntryExistsIn(path, RootText());
}

Status DataFolder::CreateFolder(std::string_view path) {
    auto full = Resolve(path);
    if (!full) return Status::Fail(fmt::format("cannot create folder \"{}\": {}", path, full.error()));
    if (Status s = MakeFolders(full.value()); !s)
        return Status::Fail(fmt::format("cannot create folder {}: {}", full.value().string(), s.error()));
    return Status::Ok();
}

int DataFolder::RemoveStaleTemporaries(std::string_view folder) {
    auto full = folder.empty() ? (RootText().empty() ? Result<fs::path>::Fail("the data folder is not set")
                                                     : Result<fs::path>::Ok(fs::path(RootText())))
                               : Resolve(folder);
    if (!full) return 0;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(full.value(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // ".name.pid-n.tmp": the pid is the digits after the last '.' before the '-'.
        const std::string name = it->path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(".tmp")) continue;
        const std::size_t dash = name.rfind('-');
        if (dash == std::string::npos) continue;
        const std::size_t dot = name.rfind('.', dash);
        if (dot == std::string::npos || dot == 0 || dot + 1 >= dash) continue;
        const std::string_view pidText = std::string_view(name).substr(dot + 1, dash - dot - 1);
        if (!std::all_of(pidText.begin(), pidText.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            pidText.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(pidText)));
        // Our own pid cannot have a write running here; another living process may.
        const bool alive = pid != getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (alive) continue;
        if (Calls().Unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Info("removed the temporary file {} of an interrupted write", it->path().string());
        }
    }
    if (removed > 0) static_cast<void>(FlushFolder(full.value()));
    return removed;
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

void ConfigFolder::SetRoot(const std::string& path) {
    std::error_code ec;
    std::string root = path.empty() ? std::string() : fs::absolute(path, ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    ConfigRootText() = root;
    if (root.empty()) return;
    if (Status s = MakeFolders(root); !s) Log::Warning("cannot create the settings folder: {}", s.error());
}

std::string ConfigFolder::Root() {
    return ConfigRootOrData();
}

bool ConfigFolder::Separate() {
    return !ConfigRootText().empty() && ConfigRootText() != RootText();
}

std::string ConfigFolder::FullPath(std::string_view path) {
    return (fs::path(ConfigRootOrData()) / path).string();
}

bool ConfigFolder::Exists(std::string_view path) {
    return ExistsIn(path, ConfigRootOrData());
}

bool ConfigFolder::EntryExists(std::string_view path) {
    return EntryExistsIn(path, ConfigRootOrData());
}

Result<std::uint64_t> ConfigFolder::Length(std::string_view path) {
    return LengthIn(path, ConfigRootOrData());
}

Result<std::string> ConfigFolder::ReadText(std::string_view path) {
    return ReadWhole(path, ConfigRootOrData());
}

Status ConfigFolder::WriteText(std::string_view path, std::string_view text) {
    // The player (or a clean-up tool) may have removed the folder while the game ran.
    if (Separate())
        if (Status s = MakeFolders(ConfigRootText()); !s)
            return Status::Fail(fmt::format("cannot write \"{}\": {}", path, s.error()));
    return Write(path, text.data(), text.size(), ConfigRootOrData());
}

Result<bool> ConfigFolder::MoveFromDataFolder(std::string_view path, std::uint64_t maxBytes) {
    using R = Result<bool>;
    if (!Separate() || RootText().empty()) return R::Ok(false);
    if (EntryExists(path)) {
        // A move cut short after its copy was flushed: the old file is the same, and goes now.
        if (DataFolder::Exists(path) && Exists(path)) {
            auto here = ReadText(path);
            auto there = DataFolder::ReadText(path);
            if (here && there && here.value() == there.value())
                if (Status s = DataFolder::Delete(path); !s) return R::Fail(s.error());
        }
        return R::Ok(false);
    }
    if (!DataFolder::Exists(path)) return R::Ok(false);
    auto length = DataFolder::Length(path);
    if (!length) return R::Fail(length.error());
    if (length.value() > maxBytes) return R::Ok(false);
    auto bytes = DataFolder::ReadText(path);
    if (!bytes) return R::Fail(bytes.error());
    if (Status s = WriteText(path, bytes.value()); !s) return R::Fail(s.error());
    if (Status s = DataFolder::Delete(path); !s) return R::Fail(s.error());
    return R::Ok(true);
}

}  // namespace engine
