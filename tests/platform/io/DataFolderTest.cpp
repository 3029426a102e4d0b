/*
 * Runs DataFolder against a real directory tree and judges it both by what is left on disk and by
 * the system calls it makes. The fixture points the process-wide root at a folder inside a
 * TempFolder before each test and clears it afterwards. To watch calls or make one fail, a test
 * constructs a DataFolderCallsProbe: it records calls while it lives, and its before hook fails a
 * call by returning an errno. Files that a probed step needs are therefore written before the
 * probe exists. Entries() lists hidden names too, so a leftover temporary breaks a comparison.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/DataFolder.h"
#include "platform/io/DataFolderCallsProbe.h"
#include "platform/io/TempFolder.h"

#include <fmt/format.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    // The folder does not exist yet: SetRoot creates it, along with missing parents.
    void SetUp() override { DataFolder::SetRoot(tmp / "data"); }
    // The root is static and outlives the fixture, so it is cleared while tmp still exists;
    // otherwise a later test could start with a root that has been removed.
    void TearDown() override { DataFolder::SetRoot(""); }

    // Every entry of a folder, hidden ones included.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order; sorting lets tests compare against a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder tmp;
};

TEST_F(DataFolderTest, WritesReadsCopiesMeasuresAndDeletes) {
    EXPECT_EQ(DataFolder::Root(), tmp / "data");
    // Missing parents are created as well: three levels from one call.
    ASSERT_TRUE(DataFolder::CreateFolder("GameSaves/deep/er"));
    EXPECT_TRUE(DataFolder::FolderExists("GameSaves/deep"));
    EXPECT_TRUE(DataFolder::CreateFolder("GameSaves")) << "an existing folder is fine";

    ASSERT_TRUE(DataFolder::WriteText("GameSaves/a.json", "{\"存\":1}"));
    ASSERT_TRUE(DataFolder::WriteText("GameSaves/a.json", "{}"));  // replaces
    EXPECT_TRUE(DataFolder::Exists("GameSaves/a.json"));
    EXPECT_FALSE(DataFolder::Exists("GameSaves")) << "a folder is not a file";
    EXPECT_EQ(DataFolder::ReadText("GameSaves/a.json").value(), "{}");

    // A zero byte and 255 show that the length is not found by a terminator and that high bytes
    // survive.
    const std::vector<std::uint8_t> bytes = {0x1F, 0x8B, 0, 255};
    ASSERT_TRUE(DataFolder::WriteBytes("b.bin", bytes));
    EXPECT_EQ(DataFolder::ReadBytes("b.bin").value(), bytes);
    EXPECT_EQ(DataFolder::Length("b.bin").value(), 4u);

    ASSERT_TRUE(DataFolder::Copy("b.bin", "GameSaves/b.bin.backup"));
    EXPECT_EQ(DataFolder::ReadBytes("GameSaves/b.bin.backup").value(), bytes);
    ASSERT_TRUE(DataFolder::Delete("b.bin"));
    EXPECT_FALSE(DataFolder::Exists("b.bin"));
    // The second write, the copy and the delete must leave nothing else here, not even a hidden
    // temporary.
    EXPECT_EQ(Entries(DataFolder::Root()), (std::vector<std::string>{"GameSaves"}));
}

TEST_F(DataFolderTest, MissingFilesAndFoldersGiveErrorsNamingThePath) {
    ASSERT_TRUE(DataFolder::WriteText("file", "x"));
    // Each pair is an error text and the part it must contain. A write does not create its missing
    // folder but names it in the error, "file/sub" fails because "file" is a regular file, and an
    // empty path has no name to show, so the error says it is empty.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {DataFolder::ReadText("nope.json").error(), "nope.json"},
        {DataFolder::ReadBytes("GameSaves/nope.json").error(), "GameSaves/nope.json"},
        {DataFolder::Length("nope.json").error(), "nope.json"},
        {DataFolder::Delete("nope.json").error(), "nope.json"},
        {DataFolder::Copy("nope.json", "x.json").error(), "nope.json"},
        {DataFolder::WriteText("Missing/x.json", "").error(), "Missing"},
        {DataFolder::List("Missing", "*").error(), "Missing"},
        {DataFolder::CreateFolder("file/sub").error(), "file/sub"},
        {DataFolder::ReadText("").error(), "empty"},
    };
    for (const auto& [error, part] : failures) EXPECT_NE(error.find(part), std::string::npos) << error;
    // A copy whose source is missing must not leave an empty target.
    EXPECT_FALSE(DataFolder::Exists("x.json"));
}

TEST_F(DataFolderTest, PathsLeavingTheFolderAreRefused) {
    // A ".." component is refused even where the path would end inside: "a/.." is the root itself.
    // The explicit length 3 keeps the zero byte and the "b" in the string; built from the bare
    // literal it would be just "a".
    const std::string paths[] = {"../escape", "a/../../escape",       "..", "a/..", "/tmp/escape", "\\escape",
                                 "C:/escape", std::string("a\0b", 3), ""};
    for (const std::string& p : paths) {
        EXPECT_FALSE(DataFolder::WriteText(p, "x")) << p;
        EXPECT_FALSE(DataFolder::ReadText(p)) << p;
        EXPECT_FALSE(DataFolder::CreateFolder(p)) << p;
        EXPECT_FALSE(DataFolder::Exists(p)) << p;
    }
    // Lists the parent of the root, where "../escape" and "a/../../escape" would have landed.
    EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"data"}));
    EXPECT_TRUE(DataFolder::WriteText("./inside..name", "x")) << "only whole \"..\" components are refused";
}

TEST_F(DataFolderTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(DataFolder::WriteText("save.json", "old"));
    // The inner folder makes the target non-empty, and its survival below shows that the failed
    // write did not clear the way for itself.
    ASSERT_TRUE(DataFolder::CreateFolder("dir.json/inner"));

    // The target is a folder: the rename over it fails.
    const Status intoFolder = DataFolder::WriteText("dir.json", "new");
    ASSERT_FALSE(intoFolder);
    EXPECT_NE(intoFolder.error().find("dir.json"), std::string::npos) << intoFolder.error();
    EXPECT_TRUE(DataFolder::FolderExists("dir.json/inner"));

    // The disk refuses the data half-way (a file size limit stands in for a full disk).
    const std::string big(std::size_t{64} * 1024, 'n');
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write call fail with an error instead.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, since an unprivileged process may raise that again up to the
    // hard one. The text is 65536 bytes, so the limit of 4096 is reached with part of it written.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const Status tooBig = DataFolder::WriteText("save.json", big);
    // Limit and handler are restored before the assertions: a failing ASSERT returns at once and
    // would leave both in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    ASSERT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().find("save.json"), std::string::npos) << tooBig.error();

    EXPECT_EQ(DataFolder::ReadText("save.json").value(), "old");
    EXPECT_EQ(Entries(DataFolder::Root()), (std::vector<std::string>{"dir.json", "save.json"}));
}

// The folder changes among the calls: "mkdir X", "fsync X/" (a folder flushed), "unlink X".
std::vector<std::string> FolderTrace(const DataFolderCallsProbe& probe, const std::string& root) {
    std::vector<std::string> out;
    // Shortens a path for the trace. The root is passed with a trailing slash, so with root
    // "/t/data/" the path "/t/data/GameSaves" becomes "GameSaves" and "/t/data" itself becomes
    // ".". Paths outside the root stay whole.
    const auto rel = [&](std::string p) {
        if (p + "/" == root) return std::string(".");
        if (p.starts_with(root)) p.erase(0, root.size());
        return p.empty() ? std::string(".") : p;
    };
    for (const auto& c : probe.calls) {
        using K = DataFolderCallsProbe::Kind;
        if (c.kind == K::MakeFolder) out.push_back("mkdir " + rel(c.path));
        // Flushes of plain files are left out, so the expected lists hold folder changes alone.
        if (c.kind == K::Fsync && c.folder) out.push_back("fsync " + rel(c.path) + "/");
        if (c.kind == K::Unlink) out.push_back("unlink " + rel(c.path));
    }
    return out;
}

// Gets a process id that belongs to no running process, by starting a child that ends at once and
// waiting for it.
pid_t DeadPid() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers the child inherited, which would otherwise
    // run or print a second time.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as in
    // use.
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(DataFolderTest, AWriteWhoseFolderCannotBeFlushedFailsAndKeepsTheOldFile) {
    using K = DataFolderCallsProbe::Kind;
    // Each predicate picks the calls that fail. A folder must be opened before it can be flushed,
    // so both steps are tried.
    const std::vector<std::pair<const char*, std::function<bool(const DataFolderCallsProbe::Call&)>>> faults = {
        {"folder open", [](const auto& c) { return c.kind == K::Open && c.folder; }},
        {"folder flush", [](const auto& c) { return c.kind == K::Fsync && c.folder; }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.first);
        const auto& hit = fault.second;  // a named reference: clang 14 cannot capture a structured binding
        // Written before the probe is made, so the fault does not hit this write.
        ASSERT_TRUE(DataFolder::WriteText("save.json", "old"));
        DataFolderCallsProbe probe;
        // EIO makes the call fail and zero lets it through.
        probe.before = [&hit](int, const auto& c) { return hit(c) ? EIO : 0; };
        const Status s = DataFolder::WriteText("save.json", "new");
        ASSERT_FALSE(s) << "a power cut could still undo it";
        EXPECT_NE(s.error().find("save.json"), std::string::npos) << s.error();
        // The fault is still active here, so reading must get by without opening or flushing a
        // folder.
        EXPECT_EQ(DataFolder::ReadText("save.json").value(), "old");
        EXPECT_EQ(Entries(DataFolder::Root()), std::vector<std::string>{"save.json"});
    }
}

TEST_F(DataFolderTest, AnUnflushedWriteReplacesTheWholeFileAndSoonCreatesNoFiles) {
    const auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    // Overwritten in each round, so after the loop it holds the count of the fourth write alone.
    int creates = 0;
    // The lengths are 30, 5, 18 and 4 bytes. As the file before last is reused, the third text
    // goes over 30 bytes and the fourth over 5; without cutting the file to its new length, an old
    // tail would remain.
    for (const char* text : {"the first picture, rather long", "short", "a longer one again", "tiny"}) {
        SCOPED_TRACE(text);
        DataFolderCallsProbe probe;
        ASSERT_TRUE(DataFolder::WriteBytesUnflushed("thumb.png", bytes(text)));
        creates = static_cast<int>(std::count_if(probe.calls.begin(), probe.calls.end(), [](const auto& c) {
            return c.kind == DataFolderCallsProbe::Kind::Open && (c.flags & O_CREAT);
        }));
        EXPECT_EQ(DataFolder::ReadText("thumb.png").value(), text);
        // No flush at all, neither of the file nor of its folder: this is what sets the call apart
        // from WriteBytes.
        EXPECT_TRUE(std::none_of(probe.calls.begin(), probe.calls.end(),
                                 [](const auto& c) { return c.kind == DataFolderCallsProbe::Kind::Fsync; }));
    }
    // From the third write on, the previous file is rewritten and swapped in.
    EXPECT_EQ(creates, 0);
}

TEST_F(DataFolderTest, NewFoldersAndRemovalsAreFlushedIntoTheirParents) {
    const std::string root = DataFolder::Root() + "/";
    {
        DataFolderCallsProbe probe;
        // The order matters: a folder's entry is flushed into its parent before anything is made
        // beneath it.
        ASSERT_TRUE(DataFolder::CreateFolder("GameSaves/deep"));
        EXPECT_EQ(FolderTrace(probe, root), (std::vector<std::string>{"mkdir GameSaves", "fsync ./",
                                                                      "mkdir GameSaves/deep", "fsync GameSaves/"}));
    }
    {
        // Done before the probe starts, so the trace holds the removal alone.
        ASSERT_TRUE(DataFolder::WriteText("GameSaves/x", "x"));
        DataFolderCallsProbe probe;
        ASSERT_TRUE(DataFolder::Delete("GameSaves/x"));
        EXPECT_EQ(FolderTrace(probe, root), (std::vector<std::string>{"unlink GameSaves/x", "fsync GameSaves/"}));
    }
    {
        DataFolderCallsProbe probe;
        // Setting the root creates its missing folders by the same steps, outermost first. The
        // rest of this test works under the new root.
        DataFolder::SetRoot(tmp / "fresh/data");
        EXPECT_EQ(FolderTrace(probe, tmp.path() + "/"),
                  (std::vector<std::string>{"mkdir fresh", "fsync ./", "mkdir fresh/data", "fsync fresh/"}));
    }
    {
        // A folder that cannot be flushed into its parent fails the creation.
        DataFolderCallsProbe probe;
        probe.before = [](int, const auto& c) { return c.kind == DataFolderCallsProbe::Kind::Fsync ? EIO : 0; };
        EXPECT_FALSE(DataFolder::CreateFolder("Other"));
        EXPECT_FALSE(DataFolder::WriteText("x.json", "x"));
    }
}

TEST_F(DataFolderTest, StaleTemporariesOfDeadWritersAreRemovedOthersStay) {
    const pid_t dead = DeadPid();
    const std::string stale1 = fmt::format(".save.json.{}-4.tmp", dead);
    const std::string stale2 = fmt::format(".save.json.{}-1.tmp", getpid());
    const std::string living = fmt::format(".save.json.{}-2.tmp", getppid());
    for (const std::string& name : {stale1, stale2, living, std::string("notes.tmp"), std::string(".x.abc-1.tmp")})
        ASSERT_TRUE(DataFolder::WriteText(name, "half"));
    // A folder stays even when its name fits the form and its id is dead.
    ASSERT_TRUE(DataFolder::CreateFolder(fmt::format(".dir.{}-1.tmp", dead)));
    ASSERT_TRUE(DataFolder::CreateFolder("GameSaves"));
    ASSERT_TRUE(DataFolder::WriteText(fmt::format("GameSaves/.a.json.{}-9.tmp", dead), "half"));

    // Two, not three: the stale file inside GameSaves is left for a call that names that folder.
    EXPECT_EQ(DataFolder::RemoveStaleTemporaries(""), 2);
    std::vector<std::string> left = {".x.abc-1.tmp", fmt::format(".dir.{}-1.tmp", dead), living, "GameSaves",
                                     "notes.tmp"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(DataFolder::Root()), left);
    EXPECT_EQ(DataFolder::RemoveStaleTemporaries("GameSaves"), 1);
    EXPECT_TRUE(Entries(DataFolder::Root() + "/GameSaves").empty());
}

TEST_F(DataFolderTest, LinkGivesAFileASecondNameWithoutWritingIt) {
    ASSERT_TRUE(DataFolder::WriteText("a.json", "one"));
    ASSERT_TRUE(DataFolder::WriteText("b.json", "older"));
    {
        DataFolderCallsProbe probe;
        ASSERT_TRUE(DataFolder::Link("a.json", "b.json"));
        ASSERT_TRUE(DataFolder::Link("a.json", "b.json")) << "already one file";
        // No write call at all means that no content was copied, neither for the new link nor for
        // the repeated one.
        for (const auto& c : probe.calls) EXPECT_NE(c.kind, DataFolderCallsProbe::Kind::Write);
    }
    // True only if both names lead to the same file on disk; equal content would not be enough.
    EXPECT_TRUE(fs::equivalent(DataFolder::FullPath("a.json"), DataFolder::FullPath("b.json")));
    EXPECT_EQ(Entries(DataFolder::Root()), (std::vector<std::string>{"a.json", "b.json"}));
    ASSERT_TRUE(DataFolder::WriteText("a.json", "two"));
    EXPECT_EQ(DataFolder::ReadText("b.json").value(), "one") << "a write replaces the name, not the file";
    EXPECT_FALSE(DataFolder::Link("missing.json", "c.json"));

    // Without hard links the file is copied.
    DataFolderCallsProbe probe;
    // EPERM is what a file system without hard links reports.
    probe.before = [](int, const auto& c) { return c.kind == DataFolderCallsProbe::Kind::Link ? EPERM : 0; };
    ASSERT_TRUE(DataFolder::Link("a.json", "c.json"));
    EXPECT_EQ(DataFolder::ReadText("c.json").value(), "two");
    EXPECT_FALSE(fs::equivalent(DataFolder::FullPath("a.json"), DataFolder::FullPath("c.json")));
}

TEST_F(DataFolderTest, ASymbolicLinkIsNeverFollowedAndAWriteReplacesTheLinkItself) {
    const fs::path outside = tmp / "outside.txt";
    { std::ofstream(outside) << "the player's own file"; }
    fs::create_symlink(outside, DataFolder::FullPath("save.json"));
    // The hidden neighbour of shot.png is a planted link too: the unflushed writes below must not
    // write through it.
    fs::create_symlink(outside, DataFolder::FullPath(".shot.png.spare"));
    ASSERT_TRUE(DataFolder::WriteText("shot.png", "old picture"));

    // Exists asks for a regular file and EntryExists for anything under that name, so a caller can
    // tell a link from a free name.
    EXPECT_FALSE(DataFolder::Exists("save.json"));
    EXPECT_TRUE(DataFolder::EntryExists("save.json")) << "something is there: a damaged file";
    const auto read = DataFolder::ReadText("save.json");
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("symbolic link"), std::string::npos) << read.error();
    EXPECT_FALSE(DataFolder::Link("save.json", "copy.json"));
    EXPECT_FALSE(DataFolder::Length("save.json"));

    ASSERT_TRUE(DataFolder::WriteText("save.json", "a save"));
    const std::vector<std::uint8_t> picture{1, 2, 3};
    ASSERT_TRUE(DataFolder::WriteBytesUnflushed("shot.png", picture));
    // Repeated so that the second write runs on whatever the first one left behind.
    ASSERT_TRUE(DataFolder::WriteBytesUnflushed("shot.png", picture));
    EXPECT_EQ(DataFolder::ReadText("save.json").value(), "a save");
    EXPECT_FALSE(fs::is_symlink(DataFolder::FullPath("save.json")));
    EXPECT_EQ(DataFolder::ReadBytes("shot.png").value(), picture);
    std::ifstream in(outside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the player's own file")
        << "nothing written through a link";
}

TEST_F(DataFolderTest, ADurableLinkFlushesItsFolderBeforeItReturns) {
    ASSERT_TRUE(DataFolder::WriteText("a.json", "one"));
    DataFolderCallsProbe probe;
    ASSERT_TRUE(DataFolder::LinkDurably("a.json", "a.json.backup"));
    using K = DataFolderCallsProbe::Kind;
    const auto& calls = probe.calls;
    // The new name appears by a rename. The search for a folder flush starts there, because an
    // earlier flush would not cover it.
    const auto rename = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.kind == K::Rename; });
    ASSERT_NE(rename, calls.end());
    EXPECT_TRUE(std::any_of(rename, calls.end(), [](const auto& c) { return c.kind == K::Fsync && c.folder; }))
        << "the new name is flushed after it is made";
    EXPECT_TRUE(fs::equivalent(DataFolder::FullPath("a.json"), DataFolder::FullPath("a.json.backup")));
}

TEST_F(DataFolderTest, ListsFilesMatchingAPatternSorted) {
    for (const char* name : {"JamGame_b.json", "JamGame_auto.json", "JamGame_.json", "other.json",
                             "JamGame_x.json.backup", "save_slot_1.json", "save_slot_12.json"})
        ASSERT_TRUE(DataFolder::WriteText(name, "{}"));
    ASSERT_TRUE(DataFolder::CreateFolder("JamGame_folder.json"));
    // The star also matches nothing, as in "JamGame_.json", and the pattern must cover the whole
    // name, so the ".backup" file is out. The folder is not listed although its name fits.
    EXPECT_EQ(DataFolder::List("", "JamGame_*.json").value(),
              (std::vector<std::string>{"JamGame_.json", "JamGame_auto.json", "JamGame_b.json"}));
    EXPECT_EQ(DataFolder::List("", "save_slot_?.json").value(), (std::vector<std::string>{"save_slot_1.json"}));
    // Seven files; the folder made above would be the eighth entry. "." means the root, as the
    // empty string does.
    EXPECT_EQ(DataFolder::List(".", "*").value().size(), 7u);

    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // "abcbc" against "a*bc" needs a second try: with the star empty, "bc" matches too early and
    // leaves "bc" over, so the star has to grow to take the first "bc".
    const Case cases[] = {
        {"abc", "a*c", true}, {"ac", "a*c", true},        {"abcbc", "a*bc", true},      {"abcb", "a*bc", false},
        {"abc", "a?c", true}, {"ac", "a?c", false},       {"abc", "*", true},           {"", "*", true},
        {"", "?", false},     {"a.json", "*.json", true}, {"a.jsonx", "*.json", false}, {"abc", "ABC", false}};
    for (const Case& c : cases)
        EXPECT_EQ(DataFolder::Matches(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(DataFolderUnset, EveryOperationFailsUntilTheRootIsSet) {
    // This test has no fixture, so it clears the root itself instead of relying on what ran
    // before.
    DataFolder::SetRoot("");
    EXPECT_FALSE(DataFolder::WriteText("x", "y"));
    const auto r = DataFolder::ReadText("x");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("not set"), std::string::npos);
    EXPECT_FALSE(DataFolder::List("", "*"));
}

TEST(TempFolderTest, IsUniqueAndRemovedWithItsContents) {
    std::string path;
    {
        TempFolder a, b;
        EXPECT_NE(a.path(), b.path());
        // Kept outside the block, since the object is gone when the path is checked.
        path = a.path();
        // Nested folders, so that removal has to be recursive.
        fs::create_directories(a / "x/y");
        EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
