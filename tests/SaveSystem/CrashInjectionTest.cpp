// Every way a save can be cut short: for each kind of save, a child process
// makes it and is killed at its k-th file-system call, or that call fails
// with ENOSPC or EIO, for every k; a power cut at each point of a recorded
// save is rebuilt in every form the disk could be left in. A fresh process
// then loads, and must find the old game or the new one, intact.
// NIGHTJAM_CRASH_VERBOSE=1 prints every case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Application.h"
#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/DataFolderCallsProbe.h"
#include "platform/io/Json.h"
#include "platform/io/LocalTime.h"
#include "platform/io/PngWriter.h"
#include "platform/io/ScreenCapture.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "session/GameSession.h"
#include "shell/GameManager.h"
#include "shell/Preferences.h"
#include "shell/TimeManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"

namespace fs = std::filesystem;
using Probe = engine::DataFolderCallsProbe;
using SaveSystem::SaveManager;

namespace {

// The minutes on the act-1 clock, or the jam's currency, tell the states apart.
constexpr int kOlder = 5;  // in every backup before the save
constexpr int kOld = 10;   // in every file before the save

// Exit codes of the loading process.
constexpr int kLoadedOld = 10, kLoadedNew = 11, kNoSave = 12, kLoadFailed = 20, kLoadedOther = 21;

bool Verbose() {
    const char* v = std::getenv("NIGHTJAM_CRASH_VERBOSE");
    return v && *v && *v != '0';
}

// An act-2 scene with just what a slot save there touches: the act-1
// managers, the jam's, and the session that writes the picture and the jam file.
constexpr const char* kSecondAct = "CrashSecondAct";

void BuildManagers(bool jamManagers) {
    engine::Node* managers = engine::Node::Create("GameManager");
    managers->AddComponent<TimeManager>();
    managers->AddComponent<EventManager>();
    managers->AddComponent<AchievementSystem>();
    managers->AddComponent<GameManager>();
    engine::Node::Create("SaveManager")->AddComponent<SaveManager>();
    if (jamManagers) {
        engine::Node* node = engine::Node::Create("JamManagers");
        node->AddComponent<Jam::JamPlayerManager>();
        node->AddComponent<Jam::JamTeamManager>();
        node->AddComponent<Jam::JamProjectManager>();
        node->AddComponent<Jam::JamTimeManager>();
        node->AddComponent<Jam::JamGameStateManager>();
        node->AddComponent<Jam::JamGameManager>();
    }
}

// A picture of the moment: a tiny PNG whose grey tells the states apart.
std::vector<std::uint8_t> Picture(int state) {
    const std::vector<std::uint8_t> rgba(std::size_t{4} * 2 * 4, static_cast<std::uint8_t>(state));
    return engine::PngWriter::Encode(rgba, 4, 2);
}

// The settings folder of the move, inside the data folder so that the disk models see both.
fs::path SettingsFolder(const fs::path& root) {
    return root / "settings";
}

// The act-1 managers a save reads, or the jam's, in a data folder of our choosing;
// or the act-2 scene with its session.
struct Game {
    explicit Game(const std::string& root, bool jamManagers = false, bool secondAct = false,
                  bool settingsFolder = false) {
        engine::LocalTime::SetProvider([] { return engine::DateTime{2026, 3, 14, 21, 30, 5}; });
        engine::DataFolder::SetRoot(root);
        engine::ConfigFolder::SetRoot(settingsFolder ? SettingsFolder(root).string() : std::string());
        if (secondAct) {
            if (!engine::SceneManager::SceneExists(kSecondAct))
                engine::SceneManager::Register(kSecondAct, [] {
                    BuildManagers(true);
                    engine::Node::Create("GameSession")->AddComponent<session::GameSession>();
                });
            host.LoadScene(kSecondAct);
            session::GameSession::Instance()->secondActScene = kSecondAct;
        } else {
            engine::BuildBatch batch;
            BuildManagers(jamManagers);
        }
        host.StepSeconds(1.2f);
        Find();
    }
    ~Game() {
        engine::ConfigFolder::SetRoot("");
        engine::LocalTime::SetProvider({});
        engine::ScreenCapture::SetBackend(nullptr);
    }
    // Again after the session has rebuilt the scene.
    void Find() {
        clock = TimeManager::Instance();
        saves = SaveManager::Instance();
        project = Jam::JamProjectManager::Instance();
        jam = Jam::JamGameManager::Instance();
    }

    engine::TestHost host;
    TimeManager* clock = nullptr;
    SaveManager* saves = nullptr;
    Jam::JamProjectManager* project = nullptr;
    Jam::JamGameManager* jam = nullptr;
};

struct SavePath {
    const char* name;
    int slot;        // the slot the save writes and the load reads
    int newMinutes;  // or the jam's currency
    // Puts the game into the new state; nothing is written yet.
    std::function<void(Game&)> prepare;
    // Makes the save; true when it reports success.
    std::function<bool(Game&)> save;
    // The game starts on an empty disk, so the data folder and its save
    // folder are created on the way: the old state is no save at all.
    bool fromEmptyDisk = false;
    bool jam = false;  // the jam's own save file instead of the act-1 saves
    // An act-2 slot save through the session: the picture, the jam file and
    // the act-1 record, which must load as one moment.
    bool secondAct = false;
    // The player's settings file instead: the music volume in hundredths tells the states apart.
    bool preferences = false;
    // The settings file of an earlier version moved from the data folder into
    // the settings folder at start-up: the old state is the file among the
    // saves, the new one the file in the settings folder alone, both with the
    // old settings.
    bool settingsMove = false;
};

bool SettingsMoved() {
    return engine::ConfigFolder::Exists(Preferences::kFileName) &&
           !engine::DataFolder::EntryExists(Preferences::kFileName);
}

int JamCurrency(const Game& g) {
    return g.project ? g.project->projectData->currency : -1;
}

bool JamSave(Game& g, int currency) {
    g.project->projectData->currency = currency;
    return g.jam->SaveGame(Jam::JamGameManager::kAutoSlot);
}

bool SaveCompleted(Game& g, int slot, const std::function<void()>& start, int frames) {
    bool ok = false;
    g.saves->OnSaveCompleted.Add([&](int s, bool success) {
        if (s == slot) ok = success;
    });
    start();
    g.host.Step(frames);
    return ok;
}

const std::vector<SavePath>& Paths() {
    static const std::vector<SavePath> paths = {
        {"slot", 2, 20, [](Game& g) { g.clock->AddTime(20); },
         [](Game& g) {
             return SaveCompleted(
                 g, 2, [&] { g.saves->SaveGame(2, "新"); }, 6);
         }},
        {"new-day auto-save", SaveManager::AutoSaveSlot, 125, [](Game& g) { g.clock->JumpToTime(100); },
         [](Game& g) {
             return SaveCompleted(
                 g, -1, [&] { g.clock->AddTime(25); }, 6);
         }},
        {"pause quick save", SaveManager::QuickSaveSlot, 30,
         [](Game& g) {
             g.saves->LoadGame(2);
             g.host.Step(8);
             g.clock->AddTime(20);
         },
         [](Game& g) {
             return SaveCompleted(
                 g, -2, [] { engine::Application::NotifyPause(true); }, 1);
         }},
        {"quit final save", SaveManager::AutoSaveSlot, 40,
         [](Game& g) {
             g.saves->LoadGame(2);
             g.host.Step(8);
             g.clock->AddTime(30);
         },
         [](Game& g) {
             engine::Application::NotifyQuit();
             return g.host.log().Contains("[SaveManager] 最终自动存档完成");
         }},
        {"first save on an empty disk", 2, 20, [](Game& g) { g.clock->AddTime(20); },
         [](Game& g) {
             return SaveCompleted(
                 g, 2, [&] { g.saves->SaveGame(2, "新"); }, 6);
         },
         true},
        {"jam save", 0, 20, [](Game&) {}, [](Game& g) { return JamSave(g, 20); }, false, true},
        {"settings", 0, 20, [](Game&) {},
         [](Game&) {
             Preferences p;
             p.musicVolume = 0.20f;
             return p.Save();
         },
         false, false, false, true},
        {"settings moved from the data folder", 0, kOld, [](Game&) {},
         [](Game&) { return std::lround(Preferences::Load().musicVolume * 100.0f) == kOld && SettingsMoved(); }, false,
         false, false, false, true},
        {"act-2 slot save with its jam file and picture", 2, 20,
         [](Game& g) {
             g.clock->AddTime(20);
             g.project->projectData->currency = 20;
             engine::ScreenCapture::SetBackend(
                 [](int) { return engine::Result<std::vector<std::uint8_t>>::Ok(Picture(20)); });
         },
         [](Game& g) {
             return SaveCompleted(
                 g, 2, [&] { g.saves->SaveGame(2, "新"); }, 6);
         },
         false, false, true},
    };
    return paths;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An act-1 record; in act 2 it names its jam file and its picture.
std::string SaveBytes(int slot, int minutes, const std::string& jamFile = {}, int picture = 0) {
    SaveSystem::GameSaveData d;
    d.metaData.saveSlot = slot;
    d.timeData.currentMinutes = static_cast<float>(minutes);
    if (!jamFile.empty()) {
        d.metaData.lastSceneName = kSecondAct;
        d.metaData.jamChecksum = engine::Json::Parse(jamFile).value()["checksum"].get<std::string>();
        d.metaData.thumbnailChecksum = SaveSystem::UI::SaveSlotButton::PictureChecksum(Picture(picture));
    }
    d.UpdateChecksum();
    const auto bytes = SaveManager::Compress(engine::Json::Write(d, true));
    return std::string(bytes.begin(), bytes.end());
}

// A jam save file of the jam's own making with that currency.
std::string JamSaveBytes(int currency) {
    engine::TempFolder scratch;
    Game g(scratch.path(), true);
    if (!JamSave(g, currency)) return {};
    std::ifstream in(fs::path(scratch.path()) / "JamGame_auto.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file a save may touch, holding the old game, each with a backup of an
// older one; or nothing at all, not even the data folder.
void WriteOldGame(const fs::path& root, const SavePath& path) {
    fs::remove_all(root);
    if (path.fromEmptyDisk) return;
    static const std::string jamOld = JamSaveBytes(kOld), jamOlder = JamSaveBytes(kOlder);
    fs::create_directories(root);
    {
        Preferences p;
        p.musicVolume = static_cast<float>(kOld) / 100.0f;
        WriteFile(root / Preferences::kFileName, engine::Json::Write(p, true));
    }
    WriteFile(root / "JamGame_auto.json", jamOld);
    WriteFile(root / "JamGame_auto.json.backup", jamOlder);
    fs::create_directories(root / "GameSaves");
    for (auto [slot, name] : std::vector<std::pair<int, const char*>>{
             {2, "save_slot_2.json"}, {-1, "auto_save.json"}, {-2, "quick_save.json"}}) {
        WriteFile(root / "GameSaves" / name, SaveBytes(slot, kOld));
        WriteFile(root / "GameSaves" / (std::string(name) + ".backup"), SaveBytes(slot, kOlder));
    }
    if (path.secondAct) {
        // Each record with its own jam file and picture; the older picture is gone.
        WriteFile(root / "JamGame_save_slot_2.json", jamOld);
        WriteFile(root / "JamGame_save_slot_2.json.backup", jamOlder);
        WriteFile(root / "GameSaves" / "save_slot_2.json", SaveBytes(2, kOld, jamOld, kOld));
        WriteFile(root / "GameSaves" / "save_slot_2.json.backup", SaveBytes(2, kOlder, jamOlder, kOlder));
        const auto picture = Picture(kOld), older = Picture(kOlder);
        WriteFile(root / "GameSaves" / "save_slot_2.png", std::string(picture.begin(), picture.end()));
        // The file the picture before it was swapped out into, rewritten by the next save.
        WriteFile(root / "GameSaves" / ".save_slot_2.png.spare", std::string(older.begin(), older.end()));
    }
}

// Runs `body` in a child process and returns its exit code, or -signal.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Through the session, as the title's 读取存档 does: the act-1 clock, the
// jam and the picture the save screen would show must all be one moment.
int LoadSecondAct(Game& g, const SavePath& path) {
    session::GameSession* game = session::GameSession::Instance();
    if (!game->LoadSlot(path.slot)) return g.host.log().ContainsSubstring("该存档槽位为空") ? kNoSave : kLoadFailed;
    for (int i = 0; i < 600 && game->IsBusy(); ++i) g.host.Step();
    g.host.Step(3);
    g.Find();
    if (engine::SceneManager::GetActiveSceneName() != kSecondAct || !g.clock || !g.project) return kLoadFailed;
    const int minutes = static_cast<int>(g.clock->GetCurrentTimeInMinutes());
    const int currency = JamCurrency(g);
    const SaveSystem::GameSaveData* record = g.saves->CachedSave(path.slot);
    const auto picture = SaveSystem::UI::SaveSlotButton::ReadThumbnail(
        "GameSaves/save_slot_2.png", record ? record->metaData.thumbnailChecksum : std::nullopt);
    const int state = minutes == kOld && currency == kOld                         ? kOld
                      : minutes == path.newMinutes && currency == path.newMinutes ? path.newMinutes
                                                                                  : 0;
    if (state == 0 || (picture && *picture != Picture(state))) {
        std::fprintf(stderr, "  loaded minute %d, jam currency %d, %s\n", minutes, currency,
                     !picture                    ? "no picture"
                     : *picture == Picture(kOld) ? "the old picture"
                                                 : "another picture");
        return kLoadedOther;
    }
    return state == kOld ? kLoadedOld : kLoadedNew;
}

// A fresh process loads the slot: which state it found.
int LoadInFreshProcess(const fs::path& root, const SavePath& path) {
    return InChild([&] {
        Game g(root.string(), path.jam, path.secondAct, path.settingsMove);
        if (path.secondAct) return LoadSecondAct(g, path);
        if (path.settingsMove) {
            const bool moved = SettingsMoved();
            const int volume = static_cast<int>(std::lround(Preferences::Load().musicVolume * 100.0f));
            if (volume != kOld) {
                std::fprintf(stderr, "  read music volume %d%%\n", volume);
                return kLoadedOther;
            }
            // A move cut short is finished by this start.
            if (!SettingsMoved()) {
                std::fprintf(stderr, "  the settings are still in the data folder after a start\n");
                return kLoadedOther;
            }
            return moved ? kLoadedNew : kLoadedOld;
        }
        if (path.preferences) {
            const int volume = static_cast<int>(std::lround(Preferences::Load().musicVolume * 100.0f));
            if (volume == kOld) return kLoadedOld;
            if (volume == path.newMinutes) return kLoadedNew;
            std::fprintf(stderr, "  read music volume %d%%\n", volume);
            return kLoadedOther;
        }
        if (path.jam) {
            const bool ok = g.jam->LoadGame(Jam::JamGameManager::kAutoSlot);
            if (!ok && g.host.log().ContainsSubstring("Save file not found: ")) return kNoSave;
            if (!ok) return kLoadFailed;
            const int currency = JamCurrency(g);
            if (currency == kOld) return kLoadedOld;
            if (currency == path.newMinutes) return kLoadedNew;
            std::fprintf(stderr, "  loaded currency %d\n", currency);
            return kLoadedOther;
        }
        bool ok = false;
        g.saves->OnLoadCompleted.Add([&](int, bool success) { ok = success; });
        g.saves->LoadGame(path.slot);
        g.host.Step(8);
        if (!ok && g.host.log().ContainsSubstring("[SaveManager] 存档文件不存在: ")) return kNoSave;
        if (!ok) {
            if (Verbose())
                for (const auto& e : g.host.log().Texts(engine::LogLevel::Error))
                    std::fprintf(stderr, "  %s\n", e.c_str());
            return kLoadFailed;
        }
        const int minutes = static_cast<int>(g.clock->GetCurrentTimeInMinutes());
        if (minutes == kOld) return kLoadedOld;
        if (minutes == path.newMinutes) return kLoadedNew;
        std::fprintf(stderr, "  loaded minute %d\n", minutes);
        return kLoadedOther;
    });
}

std::string Describe(int code) {
    switch (code) {
        case kLoadedOld:
            return "old";
        case kLoadedNew:
            return "new";
        case kNoSave:
            return "no save";
        case kLoadFailed:
            return "load failed";
        case kLoadedOther:
            return "another state";
        default:
            return fmt::format("loader ended with {}", code);
    }
}

// ---- kill and failure at each call ----

enum class Cut { Kill, NoSpace, IoError };

const char* CutName(Cut c) {
    return c == Cut::Kill ? "kill" : c == Cut::NoSpace ? "ENOSPC" : "EIO";
}

// Whether a load found the old state or the new one.
bool OldOrNew(const SavePath& path, int loaded) {
    return loaded == kLoadedNew || loaded == (path.fromEmptyDisk ? kNoSave : kLoadedOld);
}

// Makes the save with call `k` cut (0: none); the exit code says whether it
// reported success, and `countFile` receives how many calls it made.
int SaveInChild(const fs::path& root, const fs::path& countFile, const SavePath& path, Cut cut, int k) {
    return InChild([&] {
        Probe probe;
        probe.record = false;
        bool armed = path.fromEmptyDisk;  // otherwise only the save's own calls count
        probe.before = [&](int n, const Probe::Call&) {
            if (!armed || n != k) return 0;
            if (cut == Cut::Kill) kill(getpid(), SIGKILL);
            return cut == Cut::NoSpace ? ENOSPC : EIO;
        };
        Game g(root.string(), path.jam, path.secondAct, path.settingsMove);
        path.prepare(g);
        if (!armed) probe.count = 0;
        armed = true;
        const bool reported = path.save(g);
        WriteFile(countFile, std::to_string(probe.count));
        return reported ? 0 : 1;
    });
}

TEST(CrashInjection, ASaveKilledOrFailingAtAnyCallLeavesTheOldOrTheNewGame) {
    engine::TempFolder tmp;
    const fs::path root = tmp / "data";
    const fs::path countFile = tmp / "count";
    int cases = 0;
    for (const SavePath& path : Paths()) {
        SCOPED_TRACE(path.name);
        WriteOldGame(root, path);
        ASSERT_EQ(SaveInChild(root, countFile, path, Cut::Kill, 0), 0) << "the uncut save succeeds";
        ASSERT_EQ(LoadInFreshProcess(root, path), kLoadedNew);
        int calls = 0;
        std::ifstream(countFile) >> calls;
        ASSERT_GT(calls, 3);
        for (Cut cut : {Cut::Kill, Cut::NoSpace, Cut::IoError}) {
            for (int k = 1; k <= calls; ++k) {
                WriteOldGame(root, path);
                const int saved = SaveInChild(root, countFile, path, cut, k);
                const int loaded = LoadInFreshProcess(root, path);
                ++cases;
                const std::string what = fmt::format("{} at call {} of {}: save {}, then {}", CutName(cut), k, calls,
                                                     saved == 0   ? "reported success"
                                                     : saved == 1 ? "reported failure"
                                                                  : "was killed",
                                                     Describe(loaded));
                if (Verbose()) std::printf("%s: %s\n", path.name, what.c_str());
                EXPECT_TRUE(OldOrNew(path, loaded)) << what;
                if (saved == 0) {
                    EXPECT_EQ(loaded, kLoadedNew) << "reported as saved: " << what;
                }
                if (cut == Cut::Kill) {
                    EXPECT_EQ(saved, -SIGKILL) << what;
                }
            }
        }
        std::printf("[crash-injection] %s: %d calls, each killed and failed with ENOSPC and EIO\n", path.name, calls);
    }
    std::printf("[crash-injection] %d cut saves loaded\n", cases);
}

// ---- power loss ----

// What a power cut can leave of the recorded calls under `base`: file data
// not flushed lost, torn or kept; of the changes to a folder's names since its
// last flush, any subset (a disk may write them out of order). Each change is
// kept as its effect on the names (a rename moves that very file), so a later
// change can survive without the one before it.
class DiskModel {
public:
    enum class Data { Lost, Torn, Kept };

    explicit DiskModel(const fs::path& base) : base_(base.string()) {
        folders_[base_];
        for (const auto& e : fs::recursive_directory_iterator(base)) {
            Folder& parent = folders_[e.path().parent_path().string()];
            const std::string name = e.path().filename().string();
            if (e.is_directory()) {
                folders_[e.path().string()];
                parent.durable[name] = kFolder;
            } else {
                std::ifstream in(e.path(), std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), {});
                inodes_.push_back({bytes, bytes});
                parent.durable[name] = static_cast<int>(inodes_.size()) - 1;
            }
            parent.current = parent.durable;
        }
    }

    void Apply(const Probe::Call& c) {
        using K = Probe::Kind;
        if (c.result < 0 || !Inside(c.path)) return;
        const fs::path p(c.path);
        const std::string name = p.filename().string();
        switch (c.kind) {
            case K::Open: {
                if (c.folder) break;
                Folder& f = folders_[p.parent_path().string()];
                if (c.flags & O_CREAT) {
                    inodes_.push_back({});
                    const int inode = static_cast<int>(inodes_.size()) - 1;
                    Change(p, [name, inode](Entries& e) { e[name] = inode; });
                    open_[c.path] = inode;
                } else if (auto it = f.current.find(name); it != f.current.end()) {
                    open_[c.path] = it->second;
                }
                position_[c.path] = 0;
                break;
            }
            case K::Write:
                if (auto it = open_.find(c.path); it != open_.end()) {
                    std::string& bytes = inodes_[Index(it->second)].current;
                    std::size_t& at = position_[c.path];
                    if (bytes.size() < at + c.data.size()) bytes.resize(at + c.data.size());
                    bytes.replace(at, c.data.size(), c.data);
                    at += c.data.size();
                }
                break;
            case K::Truncate:
                if (auto it = open_.find(c.path); it != open_.end())
                    inodes_[Index(it->second)].current.resize(static_cast<std::size_t>(c.size));
                break;
            case K::Exchange: {
                const std::string to = fs::path(c.to).filename().string();
                const Entries& now = folders_[p.parent_path().string()].current;
                const auto a = now.find(name), b = now.find(to);
                if (a == now.end() || b == now.end()) break;
                Change(p, [name, to, ia = a->second, ib = b->second](Entries& e) {
                    e[name] = ib;
                    e[to] = ia;
                });
                break;
            }
            case K::Fsync:
                if (c.folder) {
                    Folder& f = folders_[c.path];
                    f.durable = f.current;
                    f.pending.clear();
                } else if (auto it = open_.find(c.path); it != open_.end()) {
                    inodes_[Index(it->second)].durable = inodes_[Index(it->second)].current;
                }
                break;
            case K::Rename:
            case K::Link: {
                const Entries& now = folders_[p.parent_path().string()].current;
                const auto it = now.find(name);
                if (it == now.end()) break;
                const bool move = c.kind == K::Rename;
                Change(p, [name, to = fs::path(c.to).filename().string(), move, inode = it->second](Entries& e) {
                    if (move) e.erase(name);
                    e[to] = inode;
                });
                break;
            }
            case K::Unlink:
                Change(p, [name](Entries& e) { e.erase(name); });
                break;
            case K::MakeFolder:
                folders_[c.path];
                Change(p, [name](Entries& e) { e[name] = kFolder; });
                break;
            case K::Read:
            case K::Close:
                break;
        }
    }

    // The folder changes still waiting for a flush, in all folders together.
    std::size_t Pending() const {
        std::size_t n = 0;
        for (const auto& [path, f] : folders_) n += f.pending.size();
        return n;
    }

    // The state in which the unflushed changes whose bits are set in `kept`
    // (numbered across the folders in path order) survive and unflushed data
    // is as `data` says: a text naming it, and the disk it leaves.
    std::string Key(std::uint64_t kept, Data data) const {
        std::string key;
        for (const auto& [path, entries] : Survivors(kept))
            for (const auto& [name, inode] : entries)
                key += fmt::format("{}/{}={}\n", path, name,
                                   inode == kFolder ? 0 : std::hash<std::string>{}(Content(inode, data)));
        return key;
    }
    void Write(std::uint64_t kept, Data data) const {
        fs::remove_all(base_);
        fs::create_directories(base_);
        for (const auto& [path, entries] : Survivors(kept)) {
            fs::create_directories(path);
            for (const auto& [name, inode] : entries)
                if (inode != kFolder) WriteFile(fs::path(path) / name, Content(inode, data));
        }
    }

private:
    static constexpr int kFolder = -1;  // an entry naming a folder, not a file
    using Entries = std::map<std::string, int>;
    struct Inode {
        std::string durable, current;  // durable is what a power cut keeps of the data
    };
    struct Folder {
        Entries durable, current;
        std::vector<std::function<void(Entries&)>> pending;
    };

    bool Inside(const std::string& path) const { return path == base_ || path.starts_with(base_ + "/"); }
    static std::size_t Index(int inode) { return static_cast<std::size_t>(inode); }
    void Change(const fs::path& p, std::function<void(Entries&)> op) {
        Folder& f = folders_[p.parent_path().string()];
        op(f.current);
        f.pending.push_back(std::move(op));
    }
    std::string Content(int inode, Data data) const {
        const Inode& n = inodes_[Index(inode)];
        switch (data) {
            case Data::Lost:
                return n.durable;
            case Data::Torn: {
                // Appended to: half of what is new. Rewritten in place: the first half new, the rest as it was.
                if (n.current.starts_with(n.durable))
                    return n.current.substr(0, n.durable.size() + (n.current.size() - n.durable.size()) / 2);
                const std::size_t half = n.current.size() / 2;
                return n.current.substr(0, half) + (n.durable.size() > half ? n.durable.substr(half) : std::string());
            }
            case Data::Kept:
                break;
        }
        return n.current;
    }
    // The folders a power cut leaves, parents before children: a folder whose
    // name did not survive in its parent is gone with everything in it.
    std::map<std::string, Entries> Survivors(std::uint64_t kept) const {
        std::map<std::string, Entries> out;
        std::size_t bit = 0;
        for (const auto& [path, f] : folders_) {
            Entries e = f.durable;
            for (const auto& change : f.pending)
                if (kept >> bit++ & 1) change(e);
            if (path != base_) {
                const fs::path p(path);
                const auto parent = out.find(p.parent_path().string());
                if (parent == out.end() || !parent->second.contains(p.filename().string())) continue;
            }
            out[path] = std::move(e);
        }
        return out;
    }

    std::string base_;
    std::vector<Inode> inodes_;
    std::map<std::string, Folder> folders_;
    std::map<std::string, int> open_;              // files opened by path, to their inode
    std::map<std::string, std::size_t> position_;  // where the next write to an open file goes
};

TEST(CrashInjection, APowerCutAtAnyPointOfASaveLeavesTheOldOrTheNewGame) {
    engine::TempFolder tmp;
    const fs::path base = tmp / "disk";
    const fs::path root = base / "data";
    int points = 0, states = 0;
    for (const SavePath& path : Paths()) {
        SCOPED_TRACE(path.name);
        fs::create_directories(base);
        WriteOldGame(root, path);
        std::vector<Probe::Call> calls;
        std::size_t flushedAt = 0;  // calls made when the new file's name was flushed
        std::optional<DiskModel> model;
        {
            std::optional<Probe> probe;
            if (path.fromEmptyDisk) {
                model.emplace(base);
                probe.emplace();
            }
            Game g(root.string(), path.jam, path.secondAct, path.settingsMove);
            path.prepare(g);
            if (!probe) {
                model.emplace(root);
                probe.emplace();
            }
            ASSERT_TRUE(path.save(g));
            calls = probe->calls;
            if (Verbose())
                for (const auto& c : calls)
                    std::printf("  %s %s%s %s -> %d\n", Probe::Name(c.kind), c.path.c_str(), c.folder ? "/" : "",
                                c.to.c_str(), c.result);
            // From the last folder flush on, only the new game may be found.
            for (std::size_t i = calls.size(); i > 0 && flushedAt == 0; --i)
                if (calls[i - 1].kind == Probe::Kind::Fsync && calls[i - 1].folder) flushedAt = i;
            ASSERT_GT(flushedAt, 0u);
        }
        std::set<std::string> tried;
        int pathStates = 0;
        for (std::size_t done = 0; done <= calls.size(); ++done) {
            if (done > 0) model->Apply(calls[done - 1]);
            ++points;
            const std::size_t pending = model->Pending();
            ASSERT_LT(pending, 20u) << "too many unflushed changes to try every subset";
            for (std::uint64_t kept = 0; kept < (std::uint64_t{1} << pending); ++kept)
                for (auto data : {DiskModel::Data::Lost, DiskModel::Data::Torn, DiskModel::Data::Kept}) {
                    // Once the save is flushed a state must be the new game, even if an earlier point left it too.
                    const bool mustBeNew = done >= flushedAt;
                    if (!tried.insert(model->Key(kept, data) + (mustBeNew ? "after" : "")).second) continue;
                    model->Write(kept, data);
                    const int loaded = LoadInFreshProcess(root, path);
                    ++pathStates;
                    const std::string what =
                        fmt::format("power cut after call {} of {}, folder changes {:#b} of {} kept, data {}: {}", done,
                                    calls.size(), kept, pending, static_cast<int>(data), Describe(loaded));
                    if (Verbose()) std::printf("%s: %s\n", path.name, what.c_str());
                    EXPECT_TRUE(OldOrNew(path, loaded)) << what;
                    if (mustBeNew) {
                        EXPECT_EQ(loaded, kLoadedNew) << "flushed: " << what;
                    }
                }
        }
        states += pathStates;
        std::printf("[crash-injection] %s: power cut at %zu points, %d disk states\n", path.name, calls.size() + 1,
                    pathStates);
    }
    std::printf("[crash-injection] power cuts: %d points, %d disk states loaded\n", points, states);
}

}  // namespace
