/*
 * Finds and reads packaged files below one root folder. For resource paths, the form is checked
 * first, then LocateFile settles the extension by asking the current ContentSource, and the same
 * source reads the bytes. Text comes back without a byte order mark, while images are only
 * measured and remembered in a sprite cache. The root and that cache form one static state shared
 * by all calls, and setting the root empties the cache.
 */
#include "platform/io/Resources.h"

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/ContentSource.h"
#include "platform/io/ImageSize.h"
#include "platform/io/RelativePath.h"

#ifndef NIGHTJAM_CONTENT_DIR
#define NIGHTJAM_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// The order decides which file wins: when a path exists both as .csv and as .json, the .csv is
// taken.
constexpr std::string_view kTextExtensions[] = {".csv", ".txt", ".json", ".bytes"};
constexpr std::string_view kConfigExtensions[] = {".json"};
constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};

struct State {
    std::string root;
    // std::less<> allows lookup by string_view without building a string. A null value records a
    // failed load.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

State& S() {
    static State s;
    return s;
}

std::string DefaultRoot() {
    std::error_code ec;
    // On Linux this link names the running program, so the search starts beside it rather than in
    // the working directory. If the link cannot be read or neither folder exists, the build's
    // folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "nightjam" / "content"})
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return NIGHTJAM_CONTENT_DIR;
}

// The match is case-sensitive: "A.PNG" counts as having no known extension and is looked for as
// "A.PNG.png".
bool EndsWithAny(std::string_view path, std::span<const std::string_view> extensions) {
    for (std::string_view e : extensions)
        if (path.ends_with(e)) return true;
    return false;
}

// The file for a resource path: the path itself when it carries one of the
// extensions, else the path with the first extension that exists.
std::optional<fs::path> LocateFile(std::string_view path, std::span<const std::string_view> extensions) {
    const fs::path base = fs::path(Resources::Root()) / path;
    std::error_code ec;
    const ContentSource& source = ContentSource::Current();
    // A path with a known extension gets no second chance: a missing "a.json" does not lead to
    // "a.json.csv".
    if (EndsWithAny(path, extensions)) {
        if (source.IsFile(base.string())) return base;
        return std::nullopt;
    }
    for (std::string_view e : extensions) {
        fs::path candidate = base;
        // += appends to the name, whereas replace_extension would turn "v1.2" into "v1.csv".
        candidate += e;
        if (source.IsFile(candidate.string())) return candidate;
    }
    return std::nullopt;
}

std::string WithoutBom(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::string ExtensionList(std::span<const std::string_view> extensions) {
    std::string list;
    for (std::string_view e : extensions) list += (list.empty() ? "" : " ") + std::string(e);
    return list;
}

}  // namespace

void Resources::SetRoot(const std::string& path) {
    S().root = path;
    // Cached sprites hold files and sizes found under the old root, so they must go with it. A
    // sprite that a caller still holds stays alive through its shared_ptr.
    S().sprites.clear();
}

const std::string& Resources::Root() {
    // An empty root means none was chosen: the default is worked out on first use and kept until
    // the next SetRoot.
    if (S().root.empty()) S().root = DefaultRoot();
    return S().root;
}

std::optional<std::string> Resources::FindFile(std::string_view path, std::span<const std::string_view> extensions) {
    if (!RelativePath::Check(path, "resource")) return std::nullopt;
    const auto file = LocateFile(path, extensions);
    if (!file) return std::nullopt;
    return file->string();
}

Result<Resources::TextFile> Resources::FindText(std::string_view path, std::span<const std::string_view> extensions) {
    using R = Result<TextFile>;
    if (Status s = RelativePath::Check(path, "resource"); !s) return R::Fail(s.error());
    const auto file = LocateFile(path, extensions);
    if (!file)
        return R::Fail(
            fmt::format("resource not found: {} (looked for {} under {})", path, ExtensionList(extensions), Root()));
    auto text = ContentSource::Current().Read(file->string());
    if (!text) return R::Fail(fmt::format("cannot read {}", file->string()));
    return R::Ok(TextFile{file->string(), WithoutBom(std::move(*text))});
}

Result<Resources::TextFile> Resources::FindConfig(std::string_view path) {
    return FindText(path, kConfigExtensions);
}

Result<std::string> Resources::LoadText(std::string_view path) {
    auto found = FindText(path, kTextExtensions);
    if (!found) return Result<std::string>::Fail(found.error());
    return Result<std::string>::Ok(std::move(found.value().text));
}

AsyncOperation<Result<std::string>> Resources::LoadTextAsync(std::string_view path) {
    // The path is copied because the caller's view may no longer be valid when the work runs.
    return AsyncOperation<Result<std::string>>::Run([p = std::string(path)] { return LoadText(p); });
}

std::string Resources::StreamingAssetsPath() {
    return (fs::path(Root()) / "StreamingAssets").string();
}

Result<std::string> Resources::ReadStreamingAsset(std::string_view relative) {
    using R = Result<std::string>;
    if (Status s = RelativePath::Check(relative, "streaming asset"); !s) return R::Fail(s.error());
    const fs::path file = fs::path(StreamingAssetsPath()) / relative;
    if (!ContentSource::Current().IsFile(file.string()))
        return R::Fail(fmt::format("streaming asset not found: {}", file.string()));
    auto text = ContentSource::Current().Read(file.string());
    if (!text) return R::Fail(fmt::format("cannot read {}", file.string()));
    return R::Ok(WithoutBom(std::move(*text)));
}

AsyncOperation<Result<std::string>> Resources::ReadStreamingAssetAsync(std::string_view relative) {
    return AsyncOperation<Result<std::string>>::Run([p = std::string(relative)] { return ReadStreamingAsset(p); });
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    auto& cache = S().sprites;
    if (const auto it = cache.find(path); it != cache.end()) return it->second;

    std::shared_ptr<const Sprite> sprite;
    if (Status s = RelativePath::Check(path, "sprite"); !s) {
        Log::Warning("Sprite not loaded: {}", s.error());
    } else if (const auto file = LocateFile(path, kImageExtensions); !file) {
        Log::Warning("Sprite not found: {} (looked for {} under {})", path, ExtensionList(kImageExtensions), Root());
    } else {
        const auto data = ContentSource::Current().Read(file->string());
        const auto size =
            data ? ImageSize::FromBytes(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()))
                 : std::nullopt;
        // size is empty both when the read failed and when the bytes were not recognised, so one
        // warning covers both cases.
        if (!size)
            Log::Warning("Sprite not loaded: {} is not a readable PNG or JPEG image", file->string());
        else
            sprite =
                std::make_shared<const Sprite>(Sprite{std::string(path), file->string(), size->width, size->height});
    }
    // Failures are stored as well, as null. The key is the path as given, so "a" and "a.png" get
    // separate entries even when they lead to the same file.
    cache.emplace(std::string(path), sprite);
    return sprite;
}

}  // namespace engine
