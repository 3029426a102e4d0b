// A full act-1 save of a played evening (collect, JSON, gzip, backup, atomic
// write, verify) next to the least a durable save of the same bytes can cost
// on the same disk: gzip, one temporary file written and flushed, renamed,
// the folder flushed. Then the whole save as the game makes it: with the
// picture of the moment beside it, and in act 2 with the jam's file too.
// Each kind runs alternately with the anchor; prints medians, the ratios, and
// the file part of a load. `bench_save [rounds]`, 200 by default.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "SaveSystem/SaveManager.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Gzip.h"
#include "platform/io/LocalTime.h"
#include "platform/io/PngWriter.h"
#include "platform/io/ScreenCapture.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "shell/TimeManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this process, to set beside the wall time a flush waits for the disk.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Answers what the work log asks and replies in the chat until just before
// the story leaves the desktop, so the save holds an evening's worth.
void Play(engine::TestHost& host, const TimeManager& clock) {
    for (int round = 0; round < 200 && clock.GetCurrentTimeInMinutes() < 28; ++round) {
        bool acted = false;
        for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
            const std::string path = std::string("Canvas/WorkLogWindow/Body/") + option;
            const engine::Node* n = host.Find(path);
            const auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
            if (b && b->interactable && host.IsShown(path) && host.Click(path)) {
                acted = true;
                break;
            }
        }
        for (int i = 1; !acted && i <= 3; ++i) {
            const std::string reply = "Canvas/ChatWindow/Body/Reply" + std::to_string(i);
            acted = host.IsShown(reply) && host.Click(reply);
        }
        if (!acted) host.Click("Canvas/WorkLogWindow/Body/StartSegment");
        host.StepSeconds(2);
    }
}

// gzip plus one durable atomic replace, with nothing else around it.
void AnchorSave(const std::string& folder, const std::string& json) {
    const std::vector<std::uint8_t> bytes = engine::Gzip::Compress(json);
    const std::string temp = folder + "/.anchor.tmp";
    const std::string target = folder + "/anchor.json";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        std::perror("anchor save");
        std::exit(1);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        std::perror("anchor folder flush");
        std::exit(1);
    }
    ::close(dir);
}

// Stands in for the window's capture: a 320 x 180 picture shaped like a
// shrunk desktop (flat panels, lines of small text), so the PNG has the size
// of a real one. Seeded, the same every run.
std::vector<std::uint8_t> DesktopLikePicture() {
    constexpr int w = 320, h = 180;
    std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4);
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            const bool window = (x > 20 && x < 150 && y > 15 && y < 160) || (x > 170 && x < 300 && y > 30 && y < 140);
            const bool text = window && (y % 6 < 3) && (next() % 3 == 0);
            const std::uint8_t base = window ? 240 : static_cast<std::uint8_t>(60 + y / 4);
            p[0] = text ? static_cast<std::uint8_t>(40 + next() % 60) : base;
            p[1] = text ? p[0] : static_cast<std::uint8_t>(base - (window ? 0 : 10));
            p[2] = text ? p[0] : static_cast<std::uint8_t>(window ? 245 : 120);
            p[3] = 255;
        }
    return engine::PngWriter::Encode(rgba, w, h);
}

struct Figures {
    std::vector<double> wall, cpu, anchorWall, anchorCpu;
};

// The pause quick save (collect, write and verify at once), each kind in
// turn with the anchor between, so that all see the same disk.
// `pause` is what makes the save: the platform's pause notification by default.
std::vector<Figures> Measure(
    int rounds, const std::string& folder, const std::string& json, const std::vector<std::function<void()>>& kinds,
    const std::function<void()>& pause = [] { engine::Application::NotifyPause(true); }) {
    std::vector<Figures> out(kinds.size());
    for (int i = 0; i < rounds; ++i)
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            Figures& f = out[k];
            kinds[k]();
            auto t0 = Clock::now();
            double c0 = CpuMs();
            pause();
            f.wall.push_back(Ms(Clock::now() - t0));
            f.cpu.push_back(CpuMs() - c0);
            engine::Application::NotifyPause(false);

            t0 = Clock::now();
            c0 = CpuMs();
            AnchorSave(folder, json);
            f.anchorWall.push_back(Ms(Clock::now() - t0));
            f.anchorCpu.push_back(CpuMs() - c0);
        }
    return out;
}

void Report(const char* name, const Figures& f, const char* goal) {
    const double p50 = Percentile(f.wall, 0.5), anchorP50 = Percentile(f.anchorWall, 0.5);
    std::printf("%-34s p50 %.3f ms  p90 %.3f ms  (CPU p50 %.3f ms); anchor p50 %.3f ms (CPU %.3f ms): %.2fx%s\n", name,
                p50, Percentile(f.wall, 0.9), Percentile(f.cpu, 0.5), anchorP50, Percentile(f.anchorCpu, 0.5),
                p50 / anchorP50, goal);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    // A dump is compared between builds: the moment it names is then fixed too.
    if (std::getenv("BENCH_SAVE_DUMP"))
        engine::LocalTime::SetProvider([] { return engine::DateTime{2026, 3, 14, 21, 30, 5}; });
    scenes::RegisterAll();
    engine::TestHost host;
    if (!host.LoadScene(scenes::kDesktop)) {
        std::fprintf(stderr, "the desktop scene is not in the build\n");
        return 1;
    }
    host.StepSeconds(3);
    auto* saves = SaveSystem::SaveManager::Instance();
    saves->StartNewGame(1);  // the quick save needs a game in a slot
    host.Step(6);
    const TimeManager* clock = TimeManager::Instance();
    if (!clock) return 1;
    Play(host, *clock);
    // The screen's own refresh after each save is not part of the save.
    if (engine::Node* screen = host.Find("Canvas/SaveLoad")) engine::Destroy(screen);
    host.Step();

    const std::string folder = saves->GetSaveDirectoryPath();
    const std::string quick = "GameSaves/quick_save.json";
    engine::Application::NotifyPause(true);  // the first save has no backup to make; not timed
    engine::Application::NotifyPause(false);
    auto file = engine::DataFolder::ReadBytes(quick);
    auto json = file ? SaveSystem::SaveManager::Decompress(file.value()) : engine::Result<std::string>::Fail("");
    if (!json) {
        std::fprintf(stderr, "the quick save was not written\n");
        return 1;
    }

    if (std::getenv("BENCH_SAVE_DUMP")) std::fputs(json.value().c_str(), stderr);
    std::vector<double> load;
    bool allGood = true;
    saves->OnSaveCompleted.Add([&](int, bool ok) { allGood = allGood && ok; });
    // The game's own save carries the picture of the moment; the save alone is measured beside it.
    const std::vector<std::uint8_t> picture = DesktopLikePicture();
    const auto noPicture = [] { engine::ScreenCapture::SetBackend(nullptr); };
    const auto withPicture = [&] {
        engine::ScreenCapture::SetBackend([&](int) { return engine::Result<std::vector<std::uint8_t>>::Ok(picture); });
    };
    const std::vector<Figures> firstAct = Measure(rounds, folder, json.value(), {noPicture, withPicture});
    for (int i = 0; i < std::min(rounds, 50); ++i) {
        const auto t0 = Clock::now();
        saves->LoadGame(SaveSystem::SaveManager::QuickSaveSlot);  // reads, decompresses and checks at once
        load.push_back(Ms(Clock::now() - t0));
        host.Step(8);
    }
    saves->SetCurrentSaveSlot(1);  // a load of the quick save made it the current one, which pause saves skip

    // A long evening's chat: the record keeps what was said by number, not the entries on the
    // screen, so 5,000 more of them may not make the save dearer.
    // The save alone too: the pause notification itself visits every component of the scene.
    const auto saveAlone = [saves] { saves->OnApplicationPause(true); };
    const std::vector<Figures> shortChat = Measure(rounds, folder, json.value(), {noPicture});
    const std::vector<Figures> shortChatSave = Measure(rounds, folder, json.value(), {noPicture}, saveAlone);
    std::size_t entries = 0, shortEntries = 0;
    if (auto* chat = engine::World::FindInCurrent<GroupChatSystem_TableBased>(); chat && chat->chatContentParent) {
        shortEntries = chat->chatContentParent->children().size();
        for (int i = 0; i < 5000; ++i) chat->textMessageTemplate.Instantiate(chat->chatContentParent.get());
        entries = chat->chatContentParent->children().size();
    }
    host.Step();
    const std::vector<Figures> longChat = Measure(rounds, folder, json.value(), {noPicture});
    const std::vector<Figures> longChatSave = Measure(rounds, folder, json.value(), {noPicture}, saveAlone);

    // In act 2 the jam's save is written beside them.
    host.LoadScene(scenes::kSecondAct);
    host.StepSeconds(3);
    engine::Application::NotifyPause(true);  // the jam file's first save has no backup to make; not timed
    engine::Application::NotifyPause(false);
    const auto jamFile = engine::DataFolder::Length("JamGame_quick_save.json");
    const std::vector<Figures> secondAct = Measure(rounds, folder, json.value(), {withPicture});
    engine::ScreenCapture::SetBackend(nullptr);

    std::printf("game minute %.0f; ", static_cast<double>(clock->GetCurrentTimeInMinutes()));
    std::printf(
        "save file: %zu bytes compressed, %zu bytes of JSON; picture %zu bytes; jam file %llu bytes; %d rounds%s\n",
        file.value().size(), json.value().size(), picture.size(),
        static_cast<unsigned long long>(jamFile ? jamFile.value() : 0), rounds, allGood ? "" : " (SOME SAVES FAILED)");
    std::printf(
        "anchor: gzip + temp write + fsync + rename + folder fsync of the act-1 save's bytes, run alternately\n");
    Report("act-1 save alone:", firstAct[0], " (goal <= 1.5x)");
    Report("act-1 save with its picture:", firstAct[1], " (goal <= 1.5x)");
    Report("act-2 save (record, picture, jam):", secondAct[0], "");
    std::printf("load (file read, gunzip, parse, checksum): p50 %.3f ms  p90 %.3f ms (goal < 2 ms)\n",
                Percentile(load, 0.5), Percentile(load, 0.9));
    std::printf("chat entries on the screen: %zu, then %zu\n", shortEntries, entries);
    Report("act-1 save, the evening's chat:", shortChat[0], "");
    Report("act-1 save, 5,000 more entries:", longChat[0], "");
    Report("  the save alone, the evening's chat:", shortChatSave[0], "");
    Report("  the save alone, 5,000 more:", longChatSave[0], "");
    const auto ratio = [](const Figures& more, const Figures& fewer) {
        std::printf("CPU p50 %.2fx, wall p50 %.2fx", Percentile(more.cpu, 0.5) / Percentile(fewer.cpu, 0.5),
                    Percentile(more.wall, 0.5) / Percentile(fewer.wall, 0.5));
    };
    std::printf("5,000 more chat entries, with the pause notification: ");
    ratio(longChat[0], shortChat[0]);
    std::printf("; the save alone: ");
    ratio(longChatSave[0], shortChatSave[0]);
    std::printf(" (goal <= 1.1x)\n");
    return allGood && jamFile ? 0 : 1;
}
