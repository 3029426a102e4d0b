// content_check [--json] [--graph FILE.svg] [content-folder]: checks the game's content before anyone plays it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tools/content_check/ContentChecker.h"
#include "tools/content_check/StoryGraph.h"

namespace {

// A line here costs nothing at run time but is printed for --help on stdout and after a
// command-line mistake on stderr, so a new option has to be added both here and in the loop of
// main.
constexpr const char* kUsage =
    "usage: content_check [--json] [--graph FILE.svg] [content-folder]\n"
    "Checks every content file the game reads. Prints one line per problem,\n"
    "  path:line: error: ...   or   path:line: warning: ...\n"
    "sorted by file and line, then a summary. Exit status 1 when there is an error.\n"
    "  --json   the same findings as JSON\n"
    "  --graph FILE.svg   also draw the evening as a picture (needs Graphviz's dot):\n"
    "           story events on a time axis, chat events with their conditions, replies\n"
    "           and the variables they set, files, windows, both endings, act 2's events;\n"
    "           red is what no way of playing reaches. FILE.dot writes the graph's source.\n"
    "Without a folder, the game's own content folder is checked.\n";

}  // namespace

// Exit status is 2 for a wrong command line, and 1 when the content has an error, the folder is
// not a directory or the graph could not be written. Warnings alone leave it at 0.
int main(int argc, char** argv) {
    bool json = false;
    std::string folder, graph;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--graph" || arg.starts_with("--graph=")) {
            // The separate form takes the next argument as the file name and moves i past it, or
            // it would be read again as the content folder.
            if (arg == "--graph" && i + 1 < argc) graph = argv[++i];
            // The prefix "--graph=" is 8 characters long, so "--graph=a.svg" gives "a.svg", and a
            // bare "--graph=" gives an empty name that the check below refuses.
            if (arg.starts_with("--graph=")) graph = arg.substr(8);
            if (graph.empty()) {
                std::fprintf(stderr, "content_check: --graph needs a file name: --graph FILE.svg\n%s", kUsage);
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-") || !folder.empty()) {
            // A second folder ends up here too, as one run checks one folder.
            std::fprintf(stderr, "content_check: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        } else {
            folder = arg;
        }
    }
    if (folder.empty()) folder = engine::Resources::Root();
    std::error_code ec;
    // With an error_code the test returns false on a file system error instead of throwing, so a
    // missing path gets the message below.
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
    // The report goes out before the graph is drawn, so a failed drawing does not cost the
    // findings.
    std::fputs(out.c_str(), stdout);
    if (!graph.empty()) {
        if (const std::string failed = StoryGraph::Write(folder, graph); !failed.empty()) {
            std::fprintf(stderr, "content_check: --graph: %s\n", failed.c_str());
            return 1;
        }
        // Written to stderr so that stdout holds nothing but the report, which matters with
        // --json.
        std::fprintf(stderr, "content_check: 故事图已写到 %s\n", graph.c_str());
    }
    return ContentChecker::ErrorCount(findings) > 0 ? 1 : 0;
}
