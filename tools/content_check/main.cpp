// content_check [--json] [content-folder]: checks the game's content before anyone plays it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tools/content_check/ContentChecker.h"

namespace {

constexpr const char* kUsage =
    "usage: content_check [--json] [content-folder]\n"
    "Checks every content file the game reads. Prints one line per problem,\n"
    "  path:line: error: ...   or   path:line: warning: ...\n"
    "sorted by file and line, then a summary. Exit status 1 when there is an error.\n"
    "  --json   the same findings as JSON\n"
    "Without a folder, the game's own content folder is checked.\n";

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-") || !folder.empty()) {
            std::fprintf(stderr, "content_check: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        } else {
            folder = arg;
        }
    }
    if (folder.empty()) folder = engine::Resources::Root();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "content_check: '%s' is not a folder\n", folder.c_str());
        return 1;
    }
    // The game's own loaders log as they read; the findings below say it all once.
    engine::Log::SetConsoleEnabled(false);
    std::vector<ContentChecker::NextFreeId> nextFree;
    const auto findings = ContentChecker::Check(folder, &nextFree);
    const std::string out = json ? ContentChecker::FormatJson(folder, findings, nextFree)
                                 : ContentChecker::FormatText(folder, findings, nextFree);
    std::fputs(out.c_str(), stdout);
    return ContentChecker::ErrorCount(findings) > 0 ? 1 : 0;
}
