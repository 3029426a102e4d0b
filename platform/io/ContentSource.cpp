/*
 * Serves content from the disk by default and keeps the one process-wide slot that decides which
 * source answers. Callers reach the slot through Current, and Install swaps what it holds. The
 * disk source has no state of its own and reports trouble as false, an empty optional or a short
 * list.
 */
#include "platform/io/ContentSource.h"

#include <filesystem>
#include <fstream>

#include "platform/io/LocalFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FolderSource : public ContentSource {
public:
    bool IsFile(const std::string& file) const override {
        // The error_code overload turns a failed lookup into false, where the plain one would
        // throw.
        std::error_code ec;
        return fs::is_regular_file(file, ec);
    }
    std::optional<std::uint64_t> Size(const std::string& file) const override {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        if (ec) return std::nullopt;
        return size;
    }
    std::optional<std::string> Read(const std::string& file) const override { return LocalFile::ReadAll(file); }
    std::optional<std::string> ReadRange(const std::string& file, std::uint64_t at, std::size_t count) const override {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string out(count, '\0');
        in.seekg(static_cast<std::streamoff>(at));
        if (!in) return std::string();
        in.read(out.data(), static_cast<std::streamsize>(count));
        // Cut to what was really read: 4 bytes asked for at offset 8 of a 10-byte file give 2.
        out.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
        return out;
    }
    std::vector<std::string> List(const std::string& folder) const override {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
        }
        return names;
    }
};

// Built on first use, so static initialisers elsewhere can already read content.
std::shared_ptr<ContentSource>& Slot() {
    static std::shared_ptr<ContentSource> source = std::make_shared<FolderSource>();
    return source;
}

}  // namespace

// The reference holds only while this source stays installed; Install may drop its last owner.
ContentSource& ContentSource::Current() {
    return *Slot();
}

void ContentSource::Install(std::shared_ptr<ContentSource> source) {
    Slot() = source ? std::move(source) : std::make_shared<FolderSource>();
}

}  // namespace engine
