#pragma once
// Packaged resources under the content folder. A resource path is relative to
// that folder and has no extension ("Data/Chat/Characters"); the file found is
// the first of the kind's extensions that exists.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Async.h"
#include "platform/core/Result.h"
#include "platform/io/Json.h"
#include "platform/io/Sprite.h"

namespace engine {

class Resources {
public:
    // Empty: back to the default, the first of <exe folder>/content,
    // <exe folder>/../share/nightjam/content and the build's content folder.
    static void SetRoot(const std::string& path);
    static const std::string& Root();

    // A text resource (.csv, .txt, .json or .bytes; a path that already ends in
    // one of these is taken as it is). A UTF-8 byte order mark is removed.
    static Result<std::string> LoadText(std::string_view path);
    // Completes on a later frame.
    static AsyncOperation<Result<std::string>> LoadTextAsync(std::string_view path);

    // <root>/StreamingAssets. Files there keep their extension in the path.
    static std::string StreamingAssetsPath();
    static Result<std::string> ReadStreamingAsset(std::string_view relative);
    static AsyncOperation<Result<std::string>> ReadStreamingAssetAsync(std::string_view relative);

    // The file of a resource path with the first of `extensions` that exists
    // (or the path itself when it carries one); none for a missing file or a
    // path that would leave the resource folder. For media the io layer does not decode.
    static std::optional<std::string> FindFile(std::string_view path, std::span<const std::string_view> extensions);

    // A .png or .jpg/.jpeg image, cached by path. Missing or unreadable: null,
    // and one warning naming the path (the miss is cached too).
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);

    // A configuration asset: <root>/<path>.json read into `out` with Json::Read.
    template <class T>
    static Status LoadConfig(std::string_view path, T& out) {
        auto file = FindConfig(path);
        if (!file) return Status::Fail(file.error());
        if (Status s = Json::Read(file.value().text, out); !s)
            return Status::Fail(fmt::format("{}: {}", file.value().file, s.error()));
        return Status::Ok();
    }

    // Reads into a fresh T on a later frame.
    template <class T>
    static AsyncOperation<Result<T>> LoadConfigAsync(std::string_view path) {
        return AsyncOperation<Result<T>>::Run([p = std::string(path)]() {
            T value{};
            if (Status s = LoadConfig(p, value); !s) return Result<T>::Fail(s.error());
            return Result<T>::Ok(std::move(value));
        });
    }

private:
    struct TextFile {
        std::string file;
        std::string text;
    };
    static Result<TextFile> FindText(std::string_view path, std::span<const std::string_view> extensions);
    static Result<TextFile> FindConfig(std::string_view path);
};

}  // namespace engine
