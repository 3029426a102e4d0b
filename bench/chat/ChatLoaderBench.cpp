// Loads a 200,000-row message table (about 18 MB) through ChatDataManager and,
// in the same run, reads the same file with Python's csv module, so the two
// throughputs can be set side by side on the machine at hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "chat/ChatDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"

namespace {

constexpr int kRows = 200000;

struct Content {
    engine::TempFolder folder;
    std::string messagesFile;
    double megabytes = 0;

    Content() {
        namespace fs = std::filesystem;
        const fs::path chat = fs::path(folder.path()) / "Data" / "Chat";
        fs::create_directories(chat);
        std::ofstream(chat / "Characters.csv")
            << "id,name,avatar,color,isPlayer\n1,我,,#1177EE,true\n2,小美,,#FF8800,false\n";
        std::ofstream(chat / "ChatEvents.csv") << "id,name,time,auto,groups\n1,压测,0,true,1\n";
        std::ofstream(chat / "MessageGroups.csv") << "id,type,messages\n1,NonPlayerGroup,1-200\n";
        messagesFile = (chat / "Messages.csv").string();
        std::ofstream out(messagesFile, std::ios::binary);
        out << "messageID,senderID,content,delay,messageType,imagePath,isPlayerMessage,remark\n";
        // Rows of mixed Chinese and ASCII text; some are quoted with commas inside.
        const char* texts[] = {"今天的版本又要延期了吗？大家都在加班写代码",
                               "\"Build 1042 passed, but level 3 still crashes\"",
                               "老板说明早九点前必须把演示版本发出去", "有人看到我的咖啡杯了吗？印着猫的那个"};
        for (int i = 1; i <= kRows; ++i) {
            const bool quoted = i % 4 == 2;
            out << i << ',' << (i % 2 + 1) << ',' << (quoted ? "\"" : "") << texts[i % 4]
                << (quoted ? "，收到, 好的\"" : "") << ',' << (i % 3) << ".5,Text,," << (i % 2 ? "false" : "true")
                << ",备注\n";
        }
        out.close();
        megabytes = static_cast<double>(fs::file_size(messagesFile)) / 1e6;
        engine::Resources::SetRoot(folder.path());
    }
};

Content& Files() {
    static Content c;
    return c;
}

double g_loaderMBps = 0;
double g_pythonMBps = 0;

void BM_ChatLoaderMessages(benchmark::State& state) {
    Content& c = Files();
    engine::Log::SetConsoleEnabled(false);
    std::size_t loaded = 0;
    std::unique_ptr<engine::World> world;
    for (auto _ : state) {
        state.PauseTiming();  // tearing the last scene down and building a new one is not loading
        world.reset();
        world = std::make_unique<engine::World>();
        ChatDataManager* loader = nullptr;
        {
            engine::BuildBatch batch;
            loader = engine::Node::Create("ChatData")->AddComponent<ChatDataManager>();
            loader->loadOnStart = false;
        }
        world->Step(0.016f);
        state.ResumeTiming();
        loader->LoadAllData();
        while (loader->IsLoading()) world->Step(0.016f);
        loaded = loader->allMessages.size();
        benchmark::DoNotOptimize(loaded);
    }
    world.reset();
    engine::Log::SetConsoleEnabled(true);
    if (loaded != kRows) state.SkipWithError("the loader did not read every row");
    state.SetBytesProcessed(static_cast<std::int64_t>(c.megabytes * 1e6) * state.iterations());
    state.counters["rows"] = static_cast<double>(loaded);
}

// One interpreter per iteration; only the time spent reading is counted.
void BM_PythonCsvModule(benchmark::State& state) {
    Content& c = Files();
    const std::string cmd =
        "python3 -c \"import csv,sys,time\n"
        "t=time.perf_counter()\n"
        "with open(sys.argv[1],newline='',encoding='utf-8') as f: rows=list(csv.reader(f))\n"
        "print(time.perf_counter()-t, len(rows))\" '" +
        c.messagesFile + "'";
    for (auto _ : state) {
        // A fixed command; the only argument is the benchmark's own temporary file.
        FILE* p = popen(cmd.c_str(), "r");  // NOLINT(cert-env33-c)
        double seconds = 0;
        long rows = 0;
        // Both numbers come from the script above; a short read skips the comparison.
        const bool read = p && std::fscanf(p, "%lf %ld", &seconds, &rows) == 2;  // NOLINT(cert-err34-c)
        if (p) pclose(p);
        if (!read || rows != kRows + 1) {
            state.SkipWithError("python3 with its csv module is not available");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(c.megabytes * 1e6) * state.iterations());
}

// Best-of figures for the closing line, whatever the reporter's format.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const auto bps = r.counters.find("bytes_per_second");
            if (bps == r.counters.end()) continue;
            const double mbps = bps->second.value / 1e6;
            double& best = r.benchmark_name().starts_with("BM_Python") ? g_pythonMBps : g_loaderMBps;
            best = std::max(best, mbps);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_ChatLoaderMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PythonCsvModule)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("message table: %d rows, %.1f MB\n", kRows, Files().megabytes);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_loaderMBps > 0 && g_pythonMBps > 0)
        std::printf("loader %.1f MB/s, Python csv %.1f MB/s: %.2fx\n", g_loaderMBps, g_pythonMBps,
                    g_loaderMBps / g_pythonMBps);
    benchmark::Shutdown();
    return 0;
}
