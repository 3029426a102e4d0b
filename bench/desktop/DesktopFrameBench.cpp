// CPU time per frame of the real act-1 desktop with a long evening behind it
// (2,000 chat entries, 400 work-log lines) at 1920x1080 with the software
// renderer: idle, while the chat scrolls by wheel (alone, and with the work
// log's window over part of it) and while new messages arrive; and how long a
// save's chat history rebuild and revealing many messages in one frame take.
// The gallery's list frame runs first in the same process as the anchor the
// ratios are taken against.
//
//   bench_desktop_frame [--frames N] [--shot picture.png]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/ChatDataManager.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "tools/ui_gallery/Gallery.h"
#include "worklog/LogSystem_TableBased.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFirstBenchID = 900000;  // far from any id the tables use

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Figures {
    double p50 = 0, p99 = 0;
    double redrawn = 0, moved = 0;  // mean share of the screen redrawn and moved per frame
};

Figures Percentiles(std::vector<double> frames) {
    if (frames.empty()) return {};
    std::sort(frames.begin(), frames.end());
    auto at = [&](double p) {
        return frames[std::min(frames.size() - 1, static_cast<std::size_t>(p * static_cast<double>(frames.size())))];
    };
    return {at(0.50), at(0.99)};
}

// CPU of `count` frames, `before` running ahead of each one outside the clock.
Figures Measure(engine::SdlApp& app, engine::World& world, int count, const std::function<void(int)>& before) {
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(count));
    double redrawn = 0, moved = 0;
    for (int i = 0; i < count; ++i) {
        if (before) before(i);
        const double t0 = CpuMs();
        app.Frame(world, kDt);
        frames.push_back(CpuMs() - t0);
        redrawn += static_cast<double>(app.renderer().lastFrame().redrawnArea);
        moved += static_cast<double>(app.renderer().lastFrame().movedArea);
    }
    Figures f = Percentiles(std::move(frames));
    f.redrawn = redrawn / count;
    f.moved = moved / count;
    return f;
}

// CPU from `act` until the frames after it have laid out and drawn what it did;
// `drawing` gets the part spent in those frames' drawing and presenting.
double TimeWithFrames(engine::SdlApp& app, engine::World& world, const std::function<void()>& act, double* drawing) {
    const double t0 = CpuMs();
    act();
    *drawing = 0;
    for (int i = 0; i < 3; ++i) {
        app.Frame(world, kDt);
        *drawing += app.lastDrawMs();
    }
    return CpuMs() - t0;
}

Figures GalleryFrames(engine::SdlApp& app, int count) {
    engine::World world;
    gallery::Gallery g = gallery::Build(2000);
    for (int i = 0; i < 30; ++i) app.Frame(world, kDt);
    return Measure(app, world, count,
                   [&](int n) { g.list->SetVerticalNormalizedPosition(1.0f - static_cast<float>(n % 600) / 600.0f); });
}

// A chat event of its own, with one group of `count` messages from the cast.
std::shared_ptr<TableChatEvent> BenchEvent(const ChatDataManager& tables, int id, int count) {
    const auto& cast = tables.GetAllCharacters();
    static std::vector<std::shared_ptr<const engine::Sprite>> avatars;
    if (avatars.size() != cast.size()) {
        avatars.clear();
        for (const auto& who : cast)
            avatars.push_back(who->avatarSprite ? who->avatarSprite : engine::Resources::LoadSprite(who->avatarPath));
    }
    static const char* const kLines[] = {
        "收到",
        "今晚的版本还要再过一遍吗？",
        "我这边的测试用例全部跑完了，只有登录页偶尔白屏，复现不稳定，先记下来明天再看。",
        "哈哈哈哈哈",
        "谁把会议室的投影仪借走了，明早九点要用",
        "好的，我十分钟后上线"};
    auto e = std::make_shared<TableChatEvent>();
    e->eventID = id;
    e->eventName = "压测" + std::to_string(id);
    e->triggerTime = 0;
    auto g = std::make_shared<TableMessageGroup>();
    g->groupID = id;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_shared<TableChatMessage>();
        m->messageID = id * 10 + i;
        if (!cast.empty()) {
            const std::size_t k = static_cast<std::size_t>(i) % cast.size();
            const CharacterData& who = *cast[k];
            m->sender = who.characterName;
            m->senderID = who.characterID;
            m->senderColor = who.nameColor;
            m->avatar = avatars[k];
            m->isPlayerMessage = who.isPlayer;
        }
        m->content = kLines[(i * 7) % 6];
        m->messageType = "Text";
        m->groupID = id;
        g->messageIDs.push_back(m->messageID);
        g->messages.push_back(std::move(m));
    }
    e->groupIDs.push_back(id);
    e->messageGroups.push_back(std::move(g));
    return e;
}

struct Desktop {
    engine::World world;
    GroupChatSystem_TableBased* chat = nullptr;
    ChatDataManager* tables = nullptr;
    LogSystem_TableBased* workLog = nullptr;
    int nextID = kFirstBenchID;

    bool Open(engine::SdlApp& app) {
        if (!world.LoadSceneNow(scenes::kDesktop)) return false;
        for (int i = 0; i < 180; ++i) app.Frame(world, kDt);  // the tables load, the evening starts
        for (engine::Node* root : {world.PersistentRoot(), world.SceneRoot()})
            for (const auto& child : root->children()) {
                if (!chat) chat = child->GetComponentInChildren<GroupChatSystem_TableBased>(true);
                if (!workLog) workLog = child->GetComponentInChildren<LogSystem_TableBased>(true);
                if (!tables) tables = child->GetComponentInChildren<ChatDataManager>(true);
            }
        return chat && tables && workLog;
    }

    // Loads a save whose chat history holds `count` messages.
    void LoadHistory(int count) {
        const std::shared_ptr<TableChatEvent> e = BenchEvent(*tables, nextID++, count);
        tables->chatEvents->push_back(e);
        SaveSystem::ChatSystemSaveData save;
        save.triggeredEventIDs.push_back(e->eventID);
        save.lastMessageID = e->messageGroups.front()->messages.back()->messageID;
        chat->LoadSaveData(&save);
    }

    // Starts an event whose `count` messages all show at once.
    void Reveal(int count) {
        // Whatever the evening was saying gives way, so the messages show at once.
        chat->CutConversation();
        chat->TriggerChatEvent(BenchEvent(*tables, nextID++, count));
    }

    std::size_t Entries() const { return chat->HistoryEntries().size(); }

    // Answers the story's dialogs as a player would before settling down to
    // read the chat: a window over the list is another measurement.
    void DismissDialogs(engine::SdlApp& app) {
        for (int i = 0; i < 20; ++i) {
            engine::Node* ok = world.SceneRoot()->FindChild("Canvas/DialogPanel/OK");
            auto* button = ok && ok->activeInHierarchy() ? ok->GetComponent<engine::Button>() : nullptr;
            if (!button) return;
            button->onClick.Invoke();
            for (int f = 0; f < 5; ++f) app.Frame(world, kDt);
        }
    }
};

void Row(const char* what, const Figures& f, const Figures& anchor) {
    std::printf("%-34s p50 %7.3f ms  p99 %7.3f ms   x gallery: p50 %5.2f  p99 %5.2f   redrawn %.3f moved %.3f\n", what,
                f.p50, f.p99, anchor.p50 > 0 ? f.p50 / anchor.p50 : 0, anchor.p99 > 0 ? f.p99 / anchor.p99 : 0,
                f.redrawn, f.moved);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    std::string shot;  // a picture of the desktop as measured, to check it shows what it should
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(10, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--shot") == 0) shot = argv[i + 1];
    }

    engine::Log::SetConsoleEnabled(false);  // the chat logs every message it shows
    engine::TempFolder data;
    engine::DataFolder::SetRoot(data.path());
    engine::SdlApp app;
    engine::AppOptions o;
    o.window.width = 1920;
    o.window.height = 1080;
    o.window.software = true;
    o.window.vSync = false;
    o.audio = false;
    o.useSdlDataFolder = false;
    if (engine::Status s = app.Init(o); !s) {
        std::fprintf(stderr, "bench_desktop_frame: %s\n", s.error().c_str());
        return 1;
    }

    const Figures gallery = GalleryFrames(app, frames);
    std::printf("%-34s p50 %7.3f ms  p99 %7.3f ms\n", "gallery list, scrolling (anchor)", gallery.p50, gallery.p99);

    scenes::RegisterAll();
    auto desk = std::make_unique<Desktop>();
    if (!desk->Open(app)) {
        std::fprintf(stderr, "bench_desktop_frame: the desktop scene did not come up\n");
        return 1;
    }
    desk->chat->timeCheckInterval = 1e9f;  // no story event joins in while measuring
    // The evening's first event plays out (a reply is asked for) before anything is measured.
    for (int i = 0; i < 3600 && desk->chat->IsProcessingGroup() && !desk->chat->IsWaitingForPlayerChoice(); ++i)
        app.Frame(desk->world, 0.1f);

    // Growth: the same work at two sizes.
    for (int n : {500, 1000, 2000}) {
        double drawing = 0;
        const double ms = TimeWithFrames(
            app, desk->world, [&] { desk->LoadHistory(n); }, &drawing);
        std::printf("history rebuild, %4d messages      %8.2f ms  (%zu entries; drawing %.2f ms of it)\n", n, ms,
                    desk->Entries(), drawing);
    }
    desk->LoadHistory(1000);
    for (int i = 0; i < 5; ++i) app.Frame(desk->world, kDt);
    for (int n : {250, 1000}) {
        double drawing = 0;
        const double ms = TimeWithFrames(
            app, desk->world, [&] { desk->Reveal(n); }, &drawing);
        std::printf("reveal in one frame, %4d messages  %8.2f ms  (%zu entries; drawing %.2f ms of it)\n", n, ms,
                    desk->Entries(), drawing);
    }

    // The frames: 2,000 chat entries and 400 work-log lines.
    desk->LoadHistory(2000);
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += "第" + std::to_string(i + 1) + "题：回答正确，用时 3 分钟\n";
    if (engine::Text* t = desk->workLog->contentText.get()) t->SetText(lines);
    for (int i = 0; i < 30; ++i) app.Frame(desk->world, kDt);
    desk->DismissDialogs(app);
    std::printf("desktop: %zu chat entries\n", desk->Entries());
    if (!shot.empty()) static_cast<void>(app.Screenshot(shot));

    engine::ScrollView* list = desk->chat->chatScrollRect.get();
    const Figures idle = Measure(app, desk->world, frames, nullptr);
    desk->DismissDialogs(app);
    const Figures scroll = Measure(app, desk->world, frames, [&](int i) {
        // The wheel, 30 steps up and 30 back down, over and over.
        if (list) list->OnScroll({}, (i / 30) % 2 == 0 ? 1.0f : -1.0f);
    });
    if (!shot.empty()) static_cast<void>(app.Screenshot(shot + ".scrolled.png"));
    // The work log's window moved over the right half of the chat's list, in front.
    Figures covered;
    if (engine::Node* log = desk->world.SceneRoot()->FindChild("Canvas/WorkLogWindow"); log && list) {
        const engine::Rect view = engine::UiLayout::ScreenRect(list->node());
        const engine::Rect was = engine::UiLayout::ScreenRect(log);
        const engine::Vector2 at = log->rect.anchoredPosition;
        const float scale = engine::UiLayout::ScaleFactor(log);
        log->rect.anchoredPosition.x -= (was.x - (view.x + view.width / 2)) / scale;
        log->SetSiblingIndex(static_cast<int>(log->parent()->children().size()) - 1);
        for (int i = 0; i < 5; ++i) app.Frame(desk->world, kDt);
        covered =
            Measure(app, desk->world, frames, [&](int i) { list->OnScroll({}, (i / 30) % 2 == 0 ? 1.0f : -1.0f); });
        if (!shot.empty()) static_cast<void>(app.Screenshot(shot + ".covered.png"));
        log->rect.anchoredPosition = at;
        for (int i = 0; i < 5; ++i) app.Frame(desk->world, kDt);
    }
    const Figures arrive = Measure(app, desk->world, std::max(10, frames / 4), [&](int i) {
        if (i % 4 == 0) desk->Reveal(1);
    });
    if (!shot.empty()) static_cast<void>(app.Screenshot(shot + ".arrived.png"));
    Row("desktop idle", idle, gallery);
    Row("desktop chat scrolling by wheel", scroll, gallery);
    Row("... with a window over half of it", covered, gallery);
    Row("desktop messages arriving", arrive, gallery);
    std::printf("goals: scrolling p50 <= 2 ms, p99 <= 4 ms; idle p50 <= 0.2 ms; rebuild and reveal of 1000 <= 30 ms\n");
    desk.reset();
    return 0;
}
