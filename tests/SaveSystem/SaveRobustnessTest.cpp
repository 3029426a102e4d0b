// Saves under a hostile disk and at awkward moments: a full or read-only
// folder, a folder where a file should be, failed deletions, a save asked for
// mid-load, leftovers of a killed save, and a shuffled music player.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SaveFixture.h"
#include "apps/MusicManager.h"
#include "platform/io/DataFolderCallsProbe.h"

using SaveSystem::GameSaveData;
using Probe = engine::DataFolderCallsProbe;

namespace {

GameSaveData NamedSave(const std::string& name, float minutes = 0) {
    GameSaveData d;
    d.metaData.saveName = name;
    d.timeData.currentMinutes = minutes;
    return d;
}

// The checksum is taken first and the day changed after it, so the record no longer agrees with
// its own checksum. Swapping these two steps would make it a valid save and the fallback to the
// backup would go untested.
GameSaveData Damaged(const std::string& name) {
    GameSaveData d = NamedSave(name);
    d.UpdateChecksum();
    d.metaData.day = 9;
    return d;
}

// Picks the calls that alter the folder. A plain open passes, so while a disk made to fail with
// this still refuses new files and renames, the slot and its backup can be read.
bool Changes(const Probe::Call& c) {
    using K = Probe::Kind;
    return (c.kind == K::Open && (c.flags & O_CREAT)) || c.kind == K::Rename || c.kind == K::Link ||
           c.kind == K::Unlink || c.kind == K::MakeFolder;
}

class SaveRobustnessTest : public SaveFixture {};

TEST_F(SaveRobustnessTest, ADamagedSlotLoadsFromItsBackupOnAFullOrReadOnlyDisk) {
    Build();
    for (int error : {ENOSPC, EROFS}) {
        SCOPED_TRACE(error);
        // Each round damages the slot again, because the round before ended with a repaired file.
        Write("save_slot_2.json", Damaged("坏了"), false);
        Write("save_slot_2.json.backup", NamedSave("备份", 42));
        const auto damaged = Bytes("save_slot_2.json");
        {
            Probe probe;
            // The hook is asked before each call: a nonzero result makes the call fail with that
            // errno, and 0 lets it through.
            probe.before = [error](int, const Probe::Call& c) { return Changes(c) ? error : 0; };
            host.log().Clear();
            LoadNow(2);
        }
        EXPECT_EQ(saves->GetCurrentSaveSlot(), 2);
        EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 42);
        EXPECT_TRUE(host.log().ContainsSubstring("[SaveManager] 恢复备份失败，本次从备份加载: "));
        EXPECT_EQ(Bytes("save_slot_2.json"), damaged) << "nothing could be written";

        // The probe ended with its block, so the same load now meets a working disk and can put
        // the backup in the slot's place.
        LoadNow(2);
        EXPECT_EQ(Bytes("save_slot_2.json"), Bytes("save_slot_2.json.backup")) << "repaired once the disk allows";
    }
}

TEST_F(SaveRobustnessTest, AFolderOrALinkInPlaceOfTheSlotFileDoesNotHideItsBackup) {
    namespace fs = std::filesystem;
    // A link to a good save of another slot would load as this one if it were followed.
    Write("save_slot_1.json", NamedSave("一号", 99));
    // The full path is needed because a relative link target would be looked up from the link's
    // own folder.
    const std::string elsewhere = engine::DataFolder::FullPath(File("save_slot_1.json"));
    ASSERT_TRUE(engine::DataFolder::CreateFolder(File("save_slot_3.json")));
    fs::create_symlink(elsewhere, engine::DataFolder::FullPath(File("save_slot_4.json")));
    fs::create_symlink("/nonexistent/file", engine::DataFolder::FullPath(File("save_slot_5.json")));
    // Each backup holds its slot number as the minutes, so the clock shows which record was
    // loaded: 4 for slot 4 means its backup, while 99 would mean the link to slot 1 was followed.
    for (int slot : {3, 4, 5})
        Write(fmt::format("save_slot_{}.json.backup", slot), NamedSave("备份", static_cast<float>(slot)));
    const auto target = Bytes("save_slot_1.json");
    Build();
    for (int slot : {3, 4, 5}) {
        SCOPED_TRACE(slot);
        // Asked before the load, so the summary must come from the backup already, without a load
        // having repaired the slot.
        EXPECT_EQ(saves->GetSaveInfo(slot).saveName, "备份");
        Probe probe;
        LoadNow(slot);
        EXPECT_EQ(saves->GetCurrentSaveSlot(), slot);
        EXPECT_EQ(clock->GetCurrentTimeInMinutes(), slot);
        for (const auto& c : probe.calls) {
            // The path must end in the slot's own name, which leaves out opens of the backup. An
            // attempt to open the slot is allowed as long as it fails.
            if (c.kind == Probe::Kind::Open && c.path.ends_with(fmt::format("save_slot_{}.json", slot))) {
                EXPECT_LT(c.result, 0) << "never opened through";
            }
        }
    }
    EXPECT_EQ(Bytes("save_slot_1.json"), target) << "the linked file is untouched";
    EXPECT_FALSE(fs::is_symlink(engine::DataFolder::FullPath(File("save_slot_4.json")))) << "repaired from the backup";

    // The same obstacle without a backup: the load has nothing to fall back on and must leave the
    // current slot at 5, the last one loaded above.
    ASSERT_TRUE(engine::DataFolder::CreateFolder(File("save_slot_2.json")));
    LoadNow(2);
    EXPECT_EQ(Errors().back(), "[SaveManager] 加载游戏失败: 存档损坏且无有效备份");
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 5);
}

TEST_F(SaveRobustnessTest, ASaveOrNewGameAskedForDuringALoadIsRefusedUntilItEnds) {
    Build();
    clock->AddTime(20);
    SaveNow(1, "存档");
    // The clock now stands at 50 while the slot holds 20, so the 20 expected below can come only
    // from the load; a new game let through would have left 0.
    clock->AddTime(30);
    saves->LoadGame(1);
    host.Step(2);  // the clock is restored, the rest is not yet
    saves->SaveGame(3, "中途");
    saves->StartNewGame(4);
    // Enough steps to finish the load, so the missing files below show that the requests were
    // dropped and not merely put off until it ended.
    host.Step(7);
    EXPECT_TRUE(host.log().Contains("[SaveManager] 存档操作被拒绝：当前正在加载中"));
    EXPECT_TRUE(host.log().Contains("[SaveManager] 新游戏被拒绝：当前正在加载中"));
    EXPECT_FALSE(Exists("save_slot_3.json"));
    EXPECT_FALSE(Exists("save_slot_4.json"));
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 1);
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 20);

    // The refusal must not outlast the load: the same slot 3 takes a save now, with the restored
    // minutes.
    SaveNow(3, "之后");
    EXPECT_EQ(Read("save_slot_3.json").timeData.currentMinutes, 20);
}

// Reads of one file give back other bytes than were written (a disk that lies) once it has been replaced.
class CorruptingReads : public engine::DataFolderCalls {
public:
    // The object installs its own address for the calls to go through, so it must not be copied or
    // moved, and the destructor has to take it out before it dies.
    explicit CorruptingReads(std::string file) : file_(std::move(file)) { Install(this); }
    ~CorruptingReads() override { Install(nullptr); }
    CorruptingReads(const CorruptingReads&) = delete;
    CorruptingReads& operator=(const CorruptingReads&) = delete;
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = DataFolderCalls::Open(path, flags, mode);
        // Set on every successful open, for other files too: the system hands out closed
        // descriptors again, and an old entry would otherwise mark the wrong file.
        if (fd >= 0) watched_[fd] = std::string(path).ends_with(file_);
        return fd;
    }
    ssize_t Read(int fd, void* data, std::size_t size) override {
        const ssize_t n = DataFolderCalls::Read(fd, data, size);
        // Flips one bit in the middle byte, so 100 bytes read are changed at index 50. The size
        // stays right and only a comparison of the contents can notice. Failed, empty and very
        // short reads are left alone.
        if (written_ && n > 8 && watched_[fd]) static_cast<char*>(data)[n / 2] ^= 0x20;
        return n;
    }
    // From the moment a new file takes the name on.
    int Rename(const char* from, const char* to) override {
        const int r = DataFolderCalls::Rename(from, to);
        // Set only after a rename that worked. A backup does not count, since its name ends in
        // .backup, and the flag stays set as long as the object lives.
        if (r == 0 && std::string(to).ends_with(file_)) written_ = true;
        return r;
    }

private:
    std::string file_;
    bool written_ = false;
    std::map<int, bool> watched_;
};

// The failure paths of a save that reached the disk: the file does not read back byte for byte, or
// the folder cannot be flushed after the new file took the old one's name. Either way the save is
// reported as failed and the slot holds the save before it, its backup too.
TEST_F(SaveRobustnessTest, ASaveThatDoesNotReadBackOrCannotBeFlushedFailsAndKeepsTheSaveBefore) {
    Build();
    Record();
    for (const char* how : {"read back", "folder flush"}) {
        SCOPED_TRACE(how);
        // Each round starts with a good save at minute 10 and then moves to 50, so the record
        // before and the failing one differ in both name and time.
        clock->JumpToTime(10);
        SaveNow(1, "之前");
        const auto before = Bytes("save_slot_1.json");
        clock->JumpToTime(50);
        // Takes out what the good save left in the trace, so that the count below belongs to the
        // failing save alone.
        TakeTrace();
        host.log().Clear();
        {
            // One of the two is filled in each round. Both end with this block, so the checks
            // after it read what is really on the disk.
            std::optional<CorruptingReads> lies;
            std::optional<Probe> probe;
            bool renamed = false;
            if (std::string(how) == "read back") {
                lies.emplace("save_slot_1.json");
            } else {
                probe.emplace();
                probe->before = [&renamed](int, const Probe::Call& c) {
                    if (c.kind == Probe::Kind::Rename && c.to.ends_with("save_slot_1.json")) renamed = true;
                    // Folder flushes before the rename succeed. From the rename on they all fail,
                    // including any made while the old save is being put back.
                    return renamed && c.kind == Probe::Kind::Fsync && c.folder ? EIO : 0;
                };
            }
            SaveNow(1, "之后");
        }
        const auto t = TakeTrace();
        EXPECT_EQ(std::count(t.begin(), t.end(), "saved 1 false"), 1);
        EXPECT_FALSE(Errors().empty());
        EXPECT_EQ(Bytes("save_slot_1.json"), before) << "the slot holds the save before";
        EXPECT_EQ(Read("save_slot_1.json").metaData.saveName, "之前");
        EXPECT_EQ(saves->GetSaveInfo(1).saveName, "之前") << "the summary follows the disk";
        LoadNow(1);
        EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 10);
    }
}

TEST_F(SaveRobustnessTest, DeletingRemovesTheBackupFirstAndFlushesEachRemoval) {
    Build();
    // The second save is what gives the slot a backup, which the deletion then has to deal with.
    SaveNow(2, "一");
    SaveNow(2, "二");
    ASSERT_TRUE(Exists("save_slot_2.json.backup"));
    {
        Probe probe;
        // Only the removal of the backup fails. As it comes first, the deletion must stop there
        // with the slot file still in place.
        probe.before = [](int, const Probe::Call& c) {
            return c.kind == Probe::Kind::Unlink && c.path.ends_with(".backup") ? EIO : 0;
        };
        EXPECT_FALSE(saves->DeleteSave(2));
    }
    EXPECT_TRUE(host.log().ContainsSubstring("[SaveManager] 删除存档失败: "));
    EXPECT_FALSE(saves->GetSaveInfo(2).isEmpty) << "the slot is whole, not half-deleted";
    LoadNow(2);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 2);

    // A new probe without a hook: it lets every call through and records the order of the removals
    // and flushes.
    Probe probe;
    EXPECT_TRUE(saves->DeleteSave(2));
    std::vector<std::string> seen;
    for (const auto& c : probe.calls) {
        if (c.kind == Probe::Kind::Unlink) seen.push_back("unlink " + c.path.substr(c.path.rfind('/') + 1));
        if (c.kind == Probe::Kind::Fsync && c.folder) seen.push_back("flush");
    }
    // The flush between the two removals matters: it settles the backup's removal on disk before
    // the slot file goes, so a crash cannot leave a backup behind for a deleted slot.
    EXPECT_EQ(seen, (std::vector<std::string>{"unlink save_slot_2.json.backup", "flush", "unlink save_slot_2.json",
                                              "flush"}));
}

TEST_F(SaveRobustnessTest, TemporariesOfAKilledSaveAreRemovedAtStartUp) {
    // The child ends at once and is waited for, which gives a process number that belonged to a
    // real process and is no longer running. _exit keeps the child from running the test program's
    // own exit handlers.
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string killed = fmt::format(".save_slot_1.json.{}-3.tmp", dead);
    // Put there before Build, because the clearing happens as the save manager starts. The whole
    // slot beside it must survive that.
    WriteRaw(killed, "half a save");
    Write("save_slot_1.json", NamedSave("旧", 5));
    Build();
    EXPECT_FALSE(engine::DataFolder::EntryExists(File(killed)));
    EXPECT_EQ(saves->GetSaveInfo(1).saveName, "旧");
}

TEST_F(SaveRobustnessTest, ASaveNeverWritesTheBackupAsASecondCopy) {
    Build();
    SaveNow(2, "一");
    const auto first = Bytes("save_slot_2.json");
    Probe probe;
    SaveNow(2, "二");
    int writes = 0;
    // Counts calls, not bytes, so the record has to go out in a single write. With no second
    // write, the backup can only be the old file itself under its new name.
    for (const auto& c : probe.calls) writes += c.kind == Probe::Kind::Write;
    EXPECT_EQ(writes, 1) << "only the new file is written";
    EXPECT_EQ(Bytes("save_slot_2.json.backup"), first);
    EXPECT_EQ(Read("save_slot_2.json").metaData.saveName, "二");
}

TEST_F(SaveRobustnessTest, AShuffledMusicPlayerComesBackOnTheTrackThatWasPlaying) {
    Build();
    auto* music = engine::Node::Create("Music")->AddComponent<MusicManager>();
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->length = 100;
        music->AddTrack(MusicTrack(name, clip));
    }
    host.Step();
    music->SetShuffle(true);
    for (int position : {1, 4, 6}) {
        SCOPED_TRACE(position);
        music->SetTrackByIndex(position);
        music->PlayMusic();
        // The index in the playlist is remembered, not the position asked for, since shuffling may
        // put any track at that position.
        const int playing = music->GetCurrentPlaylistIndex();
        SaveNow(1);

        music->SetShuffle(false);
        // Moves to another track that is sure to exist: from 2 to 3, and from the last one, 6,
        // round to 0. Without this the load could pass by changing nothing.
        music->SetTrackByIndex((playing + 1) % 7);
        LoadNow(1);
        EXPECT_TRUE(music->shufflePlaylist);
        EXPECT_EQ(music->GetCurrentPlaylistIndex(), playing);
        EXPECT_TRUE(music->IsPlaying());
    }
}

}  // namespace
