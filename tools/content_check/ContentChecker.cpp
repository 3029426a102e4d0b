/*
 * Checks one resource folder from end to end and renders the findings as text or JSON. Check
 * builds the desktop without a display to learn the game's own names, collects story events and
 * variable writes, and hands them to the table, chat, desktop, story, jam and epilogue checks,
 * which add to one list in Run. The order matters: the writes must be complete before the tables
 * are judged, and opened windows must be gathered before hidden mails are looked for. The resource
 * root is shared state, set at the start and set again before returning.
 */
#include "tools/content_check/ContentChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEventCatalog.h"
#include "Jam/JamLotteryConfig.h"
#include "Jam/JamLotteryEffectConfig.h"
#include "Jam/JamLotteryLevelConfig.h"
#include "Jam/JamTargetTable.h"
#include "Jam/JamTeammateConfig.h"
#include "Jam/JamTextConfig.h"
#include "apps/MusicTrack.h"
#include "chat/ChatDataManager.h"
#include "chat/ChatTableParser.h"
#include "platform/core/SceneManager.h"
#include "platform/io/ContentJson.h"
#include "platform/io/Resources.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/TextBox.h"
#include "shell/AudioManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"
#include "story/StoryEventList.h"
#include "tools/content_check/ChatWritingChecks.h"
#include "tools/content_check/EpilogueChecks.h"
#include "tools/content_check/StageChecks.h"
#include "tools/content_check/TableChecks.h"
#include "worklog/LogDataManager.h"

using engine::ContentFinding;
namespace boxes = scenes::text_boxes;

namespace {

using Severity = ContentFinding::Severity;
constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};
constexpr std::string_view kAudioExtensions[] = {".ogg", ".wav", ".mp3"};

// Changes ASCII letters alone, so the bytes of Chinese names pass through untouched and the result
// does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The work log's paths may carry the extension, while table paths are looked up without it:
// "Data/a.csv" becomes "Data/a", and a path without the ending stays as it is.
std::string WithoutCsv(std::string path) {
    if (path.ends_with(".csv")) path.resize(path.size() - 4);
    return path;
}

// What the game itself knows once the desktop is built: its windows, sounds,
// achievements and table paths. Read off a headless desktop, so the checker
// never keeps a list of its own that could drift from the game's.
struct GameNames {
    std::set<std::string> windows;  // lower case, as the registry compares
    // Names registered twice while the desktop was built: a content window took a game window's name.
    std::set<std::string> replaced;
    // Lower-case file names without their folder; PlaySound targets are searched for inside them.
    std::vector<std::string> sounds;
    std::set<std::string> achievements;
    TableChecks::Paths tables;
};

// Call it after the resource root is set, since the desktop is built from the content under it.
// What is needed is copied into the result while the host is still alive. If the scene fails to
// load, the names come back empty, and a manager that is absent leaves just its own part empty.
GameNames ReadGameNames() {
    GameNames names;
    engine::TestHost host;
    scenes::RegisterAll();
    if (!host.LoadScene(scenes::kDesktop)) return names;
    host.Step(1);
    if (const UIManager* ui = UIManager::Instance())
        for (const std::string& w : ui->GetAllRegisteredWindowNames()) names.windows.insert(w);
    // The registry's own words for a name taken twice: "窗口名称 'x' 已存在，将覆盖原有注册".
    for (const std::string& line : host.log().Texts(engine::LogLevel::Warning)) {
        // Cuts the name out from between the two fixed pieces: "窗口名称 'Mail1' 已存在…" gives "mail1".
        // This depends on the wording of the log message, so a change to that text must be made
        // here too, or no replaced window would be noticed.
        const std::string_view head = "窗口名称 '", tail = "' 已存在";
        const std::size_t end = line.find(tail);
        if (line.starts_with(head) && end != std::string::npos)
            names.replaced.insert(Lower(line.substr(head.size(), end - head.size())));
    }
    // The name after the last slash is kept. A path without a slash is kept whole, because npos +
    // 1 wraps round to 0.
    if (const AudioManager* audio = AudioManager::Instance())
        for (const auto& clip : audio->soundEffects)
            if (clip) names.sounds.push_back(Lower(clip->path.substr(clip->path.find_last_of('/') + 1)));
    if (const AchievementSystem* a = AchievementSystem::Instance())
        for (const auto& achievement : a->GetAchievements()) names.achievements.insert(achievement.achievementID);
    if (const ChatDataManager* chat = ChatDataManager::Instance()) {
        names.tables.characters = chat->charactersCSV;
        names.tables.chatEvents = chat->chatEventsCSV;
        names.tables.messageGroups = chat->messageGroupsCSV;
        names.tables.messages = chat->messagesCSV;
    }
    if (const LogDataManager* log = LogDataManager::Instance()) {
        names.tables.timeSegments = WithoutCsv(log->timeSegmentsCSV);
        names.tables.questions = WithoutCsv(log->questionsCSV);
        names.tables.correctAnswers = WithoutCsv(log->correctAnswersCSV);
    }
    return names;
}

// Gathers the findings of the whole run together with the names they are judged by. Some checks
// receive `out` by reference and append to it directly, so it must stay in place while they are in
// use.
class Run {
public:
    std::vector<ContentFinding> out;

    void Error(const std::string& file, int line, std::string message) {
        out.push_back({file, line, Severity::Error, std::move(message)});
    }
    void Warning(const std::string& file, int line, std::string message) {
        out.push_back({file, line, Severity::Warning, std::move(message)});
    }
    void Take(const std::vector<ContentFinding>& findings) { out.insert(out.end(), findings.begin(), findings.end()); }

    // Text that is too long is a warning, not an error: it still loads, but its box cannot show it
    // in full. `what` becomes the subject of the message.
    void Fit(const scenes::TextBox& box, const std::string& text, const std::string& file, int line, const char* what) {
        if (!box.Fits(text)) Warning(file, line, fmt::format("{0}太长，显示它的地方放不下", what));
    }
    bool Window(const std::string& name) const { return names.windows.count(Lower(name)) > 0; }

    GameNames names;
};

// Besides reporting, it fills two collections for later steps: `opened` gets the windows that
// buttons lead to, and `windowsSeen` maps each content window to the place that first claimed it.
// Both use lower-case names.
void CheckDesktop(Run& run, const scenes::DesktopContent& c, std::set<std::string>& opened,
                  std::map<std::string, std::pair<std::string, int>>& windowsSeen) {
    const std::string mails = std::string(scenes::DesktopContent::kMailsPath) + ".json";
    const std::string ads = std::string(scenes::DesktopContent::kAdsPath) + ".json";
    const std::string pages = std::string(scenes::DesktopContent::kCollectionsPath) + ".json";
    const std::string shop = std::string(scenes::DesktopContent::kShopPath) + ".json";
    const std::string popups = std::string(scenes::DesktopContent::kPopupsPath) + ".json";

    // One name, one window: a second one of the same name would replace the first in the registry.
    auto claim = [&](const std::string& window, const std::string& file, int line) {
        const auto [it, fresh] = windowsSeen.emplace(Lower(window), std::make_pair(file, line));
        if (!fresh)
            run.Error(file, line,
                      fmt::format("窗口名 \"{0}\" 已被 {1}:{2} 用过", window, it->second.first, it->second.second));
        else if (run.names.replaced.count(Lower(window)))
            run.Error(file, line, fmt::format("窗口名 \"{0}\" 是游戏自带窗口的名字，会把那个窗口顶掉", window));
    };
    // The target is recorded as opened before its existence is tested; a missing one gets its own
    // error.
    auto link = [&](const std::optional<scenes::DesktopContent::Link>& l, const std::string& file) {
        if (!l) return;
        opened.insert(Lower(l->opens));
        run.Fit(boxes::kLinkCaption, l->caption, file, l->line, "按钮文字");
        if (!run.Window(l->opens)) run.Error(file, l->line, fmt::format("按钮要打开的窗口 \"{0}\" 不存在", l->opens));
    };
    for (const auto& m : c.mails) {
        claim(m.window, mails, m.line);
        link(m.link, mails);
        run.Fit(boxes::kMailSubject, m.subject, mails, m.line, "邮件标题");
        // Sender and time share one line on screen, so they are measured joined, with label and
        // gap, instead of one by one.
        run.Fit(boxes::kMailHeader, "发件人：" + m.sender + "    " + m.time, mails, m.line, "发件人和时间");
        // A picture takes room from the body, so the same text may fit without it and not with it.
        run.Fit(m.picture.empty() ? boxes::kMailBody : boxes::kMailBodyWithPicture, m.body, mails, m.line, "邮件正文");
        // A mail kept out of the inbox has no entry there to measure; Check later asks whether
        // something else opens it.
        if (m.inInbox) {
            run.Fit(boxes::kInboxEntry, m.sender + " · " + m.subject, mails, m.line, "收件箱里的发件人和标题");
            run.Fit(boxes::kInboxTime, m.time, mails, m.line, "收件箱里的时间");
        }
        if (!m.picture.empty() && !engine::Resources::FindFile(m.picture, kImageExtensions))
            run.Error(mails, m.line, fmt::format("图片 \"{0}\" 不存在", m.picture));
    }
    for (const auto& a : c.ads) {
        claim(a.window, ads, a.line);
        link(a.link, ads);
        run.Fit(boxes::kAdHeadline, a.headline, ads, a.line, "广告标题");
        run.Fit(boxes::kAdSlogan, a.slogan, ads, a.line, "广告文字");
    }
    for (const auto& col : c.collections) {
        claim(col.window, pages, col.line);
        run.Fit(boxes::kCollectionTitle, col.title, pages, col.line, "窗口标题");
        run.Fit(boxes::kIconCaption, col.icon, pages, col.line, "图标文字");
        if (col.pages.empty()) run.Warning(pages, col.line, "事件集没有任何页面");
        for (std::size_t i = 0; i < col.pages.size(); ++i) {
            const auto& p = col.pages[i];
            // A page beyond the last tab is never shown, so it gets this one warning and its texts
            // are not measured. The index counts from 0, so the page at index kMaxTabs is the
            // first one dropped.
            if (i >= static_cast<std::size_t>(boxes::kMaxTabs)) {
                run.Warning(pages, p.line, fmt::format("最多放得下 {0} 个标签页，这一页不会显示", boxes::kMaxTabs));
                continue;
            }
            run.Fit(boxes::kTabCaption, p.caption, pages, p.line, "标签文字");
            run.Fit(boxes::kPageText, p.text, pages, p.line, "页面文字");
        }
    }
    const auto& s = c.shop;
    run.Fit(boxes::kShopTitle, s.title, shop, s.line, "小卖部标题");
    run.Fit(boxes::kIconCaption, s.icon, shop, s.line, "图标文字");
    run.Fit(boxes::kShopBalance, s.balance, shop, s.line, "余额");
    run.Fit(boxes::kShopTip, s.refusal, shop, s.line, "购买提示");
    for (const auto& item : s.items) {
        run.Fit(boxes::kShopName, item.name, shop, item.line, "商品名");
        run.Fit(boxes::kShopNote, item.note, shop, item.line, "商品备注");
        run.Fit(boxes::kShopPrice, item.price, shop, item.line, "价格");
        // An empty picture is allowed and means the item has none; a path that leads to no file is
        // an error.
        if (!item.picture.empty() && !engine::Resources::FindFile(item.picture, kImageExtensions))
            run.Error(shop, item.line, fmt::format("商品图片 \"{0}\" 不存在", item.picture));
    }
    run.Fit(boxes::kPopupTitle, c.mainGod.title, popups, c.mainGod.line, "弹窗标题");
    run.Fit(boxes::kPopupMessage, c.mainGod.message, popups, c.mainGod.line, "弹窗文字");
    run.Fit(boxes::kDialogTitle, c.dialog.title, popups, c.dialog.line, "对话框标题");
}

// `story.lines` runs parallel to `story.events`, one entry per event. `contentWindows` must hold
// lower-case names from CheckDesktop, and `opened` is extended with the windows that story steps
// open.
void CheckStory(Run& run, const StoryEventList& story, const std::set<std::string>& contentWindows,
                std::set<std::string>& opened) {
    const std::string file = std::string(StoryEventList::kPath) + ".json";
    std::set<std::string> ids;
    // IDs are collected in a pass of their own, because an event may refer to one that stands
    // later in the list.
    for (const auto& e : story.events) ids.insert(e->eventID);
    for (std::size_t i = 0; i < story.events.size(); ++i) {
        const GameEvent& e = *story.events[i];
        const StoryEventList::Lines& lines = story.lines[i];
        // Each listed ID is reported on its own line where that is known, and otherwise on the
        // line of the event.
        auto conditions = [&](const std::vector<std::string>& list, const std::vector<int>& at, const char* what) {
            for (std::size_t k = 0; k < list.size(); ++k)
                if (!ids.count(list[k]))
                    run.Error(file, k < at.size() ? at[k] : lines.event,
                              fmt::format("{0}里的事件 \"{1}\" 不存在", what, list[k]));
        };
        conditions(e.requiredEvents, lines.requiredEvents, "requiredEvents");
        conditions(e.blockingEvents, lines.blockingEvents, "blockingEvents");
        if (e.triggerType == EventTriggerType::TimeBased && e.triggerTime <= 0 && e.eventID != "GameStart")
            run.Warning(file, lines.event,
                        "triggerTime 为 0 的时间事件开局就已处于待命状态，时钟不会触发它；开场内容请放进 Manual "
                        "事件 GameStart");
        for (std::size_t k = 0; k < e.actions.size(); ++k) {
            const EventAction& a = e.actions[k];
            const int line = k < lines.steps.size() ? lines.steps[k] : lines.event;
            const std::string& t = a.targetID;
            switch (a.actionType) {
                case ActionType::ShowDialog:
                    run.Fit(boxes::kDialogMessage, a.parameter, file, line, "对话框文字");
                    break;
                case ActionType::PlaySound:
                    // A target needs to be only part of a file name, ignoring case: "click" is
                    // satisfied by "ui_click.ogg".
                    if (std::none_of(run.names.sounds.begin(), run.names.sounds.end(),
                                     [&](const std::string& s) { return s.find(Lower(t)) != std::string::npos; }))
                        run.Error(file, line, fmt::format("没有名字里含 \"{0}\" 的音效", t));
                    break;
                case ActionType::ChangeScene:
                    if (!engine::SceneManager::SceneExists(t))
                        run.Error(file, line, fmt::format("场景 \"{0}\" 不存在", t));
                    break;
                case ActionType::UnlockAchievement:
                    if (!run.names.achievements.count(t)) run.Error(file, line, fmt::format("成就 \"{0}\" 不存在", t));
                    break;
                case ActionType::TriggerEvent:
                    if (!ids.count(t)) run.Error(file, line, fmt::format("要触发的事件 \"{0}\" 不存在", t));
                    break;
                case ActionType::SetVariable:
                    if (t.empty()) run.Error(file, line, "SetVariable 没有写变量名 \"target\"");
                    break;
                case ActionType::OpenWindow:
                case ActionType::CloseWindow:
                    // Closing a window does not make it reachable, so only OpenWindow counts
                    // towards `opened`.
                    if (a.actionType == ActionType::OpenWindow) opened.insert(Lower(t));
                    // A window may be known from the desktop that was built or from the content
                    // files; either is enough.
                    if (!run.Window(t) && !contentWindows.count(Lower(t)))
                        run.Error(file, line, fmt::format("窗口 \"{0}\" 不存在", t));
                    break;
                case ActionType::SpawnObject:
                case ActionType::DestroyObject:
                    break;
            }
        }
    }
}

// "events[2].weight" → "/events/2/weight".
std::string PointerFromKeyPath(std::string_view where) {
    // Both '.' and '[' start a new pointer segment and ']' is dropped, so "a[0][1]" becomes
    // "/a/0/1", the form LineOf is given.
    std::string p = "/";
    for (char c : where) {
        if (c == '.' || c == '[')
            p += '/';
        else if (c != ']')
            p += c;
    }
    return p;
}

// Pictures the jam's tables name by path: a typo would leave an empty card on screen.
void CheckJamPictures(Run& run) {
    // Where to look for pictures: the table's path, the key of its array, and the field in each
    // row that holds the path.
    struct Named {
        std::string_view table, rows, key;
    };
    const Named named[] = {{Jam::JamDirectionConfig::kResourcePath, "directions", "icon"},
                           {Jam::JamTeammateConfig::kResourcePath, "availableTeammates", "avatar"}};
    for (const Named& n : named) {
        const engine::ContentJson doc = engine::ContentJson::Load(n.table);
        if (!doc.valid()) continue;  // the table's own error is reported above
        const auto rows = doc.Root().find(n.rows);
        // Rows and fields of another shape are passed over, as this step is concerned with
        // pictures alone.
        if (rows == doc.Root().end() || !rows->is_array()) continue;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            if (!row.is_object()) continue;
            const auto picture = row.find(n.key);
            if (picture == row.end() || !picture->is_string()) continue;
            const std::string& path = picture->get_ref<const std::string&>();
            // The line is found through a pointer to the field itself, such as
            // "/directions/0/icon" for the first row. An empty path is accepted as no picture.
            if (!path.empty() && !engine::Resources::FindFile(path, kImageExtensions))
                run.Error(std::string(n.table) + ".json", doc.LineOf(fmt::format("/{0}/{1}/{2}", n.rows, i, n.key)),
                          fmt::format("图片 \"{0}\" 不存在", path));
        }
    }
}

// Loads each jam table for its error message alone, then works the file and line back out of that
// text, since the loaders report a string and not a position.
void CheckJam(Run& run) {
    struct Config {
        std::string_view path;
        std::string error;
    };
    const Config configs[] = {
        {Jam::JamDirectionConfig::kResourcePath, Jam::JamDirectionConfig::Load().error()},
        {Jam::JamEventCatalog::kResourcePath, Jam::JamEventCatalog::Load().error()},
        {Jam::JamLotteryConfig::kResourcePath, Jam::JamLotteryConfig::Load().error()},
        {Jam::JamLotteryEffectConfig::kResourcePath, Jam::JamLotteryEffectConfig::Load().error()},
        {Jam::JamLotteryLevelConfig::kResourcePath, Jam::JamLotteryLevelConfig::Load().error()},
        {Jam::JamTargetTable::kResourcePath, Jam::JamTargetTable::Load().error()},
        {Jam::JamTeammateConfig::kResourcePath, Jam::JamTeammateConfig::Load().error()},
        {Jam::JamEconomyConfig::kResourcePath, Jam::JamEconomyConfig::Load().error()},
        {Jam::JamTextConfig::kResourcePath, Jam::JamTextConfig::Load().error()},
    };
    for (const Config& c : configs) {
        if (c.error.empty()) continue;
        const std::string file = std::string(c.path) + ".json";
        std::string_view message = c.error;
        const std::size_t own = message.find(file + ": ");
        if (own != std::string_view::npos) message.remove_prefix(own + file.size() + 2);
        // Stays 0 when the message reveals no position.
        int line = 0;
        if (const std::size_t at = message.find("line ");
            message.starts_with("invalid JSON") && at != std::string_view::npos) {
            std::from_chars(message.data() + at + 5, message.data() + message.size(), line);
        } else if (const std::size_t colon = message.find(": ");
                   colon != std::string_view::npos && message.substr(0, colon).find(' ') == std::string_view::npos) {
            // Reached when the text before the first ": " has no space, which marks it as a key
            // path and not a sentence. "events[2].weight: ..." becomes "/events/2/weight", and the
            // table is loaded again to find the line of that key.
            const engine::ContentJson doc = engine::ContentJson::Load(c.path);
            line = doc.LineOf(PointerFromKeyPath(message.substr(0, colon)));
        }
        run.Error(file, line, std::string(message));
    }
    CheckJamPictures(run);
}

// What the epilogue may name: the chat's characters, the story's variables, the achievements.
EpilogueChecks::Known EpilogueKnown(const GameNames& names, const TableChecks& tables) {
    // Takes the variable writes from `tables`, so they must be complete by now. If the character
    // table cannot be read or parsed, the set of characters stays empty.
    EpilogueChecks::Known known;
    known.variableWrites = tables.variableWrites;
    known.achievements = names.achievements;
    if (auto text = engine::Resources::LoadText(names.tables.characters))
        if (auto table = ChatTableParser::ParseCharacters(text.value(), names.tables.characters))
            for (const auto& c : table.value().list)
                if (c) known.characters.insert(c->characterName);
    return known;
}

}  // namespace

// Works out the minute by which the act has certainly ended, or nothing if no ending is certain.
// An event gets a minute only when nothing could hold it back. Say A is timed at 10, and B is
// condition-based, requires A and changes to another scene: A gets 10, B gets max(0, 10) = 10, and
// the result is 10.
std::optional<float> ContentChecker::LatestMinute(const std::vector<std::shared_ptr<GameEvent>>& events) {
    std::map<std::string, const GameEvent*> byId;
    // Null entries are skipped, and of two events with the same ID the first is kept.
    for (const auto& e : events)
        if (e) byId.emplace(e->eventID, e.get());
    std::map<std::string, float> fires;  // event id -> minute it certainly fires
    // True for an event with a step to an existing scene other than the desktop; a misspelt scene
    // name does not count as an ending.
    auto leaves = [](const GameEvent& e) {
        return std::any_of(e.actions.begin(), e.actions.end(), [](const EventAction& a) {
            return a.actionType == ActionType::ChangeScene && a.targetID != scenes::kDesktop &&
                   engine::SceneManager::SceneExists(a.targetID);
        });
    };
    // An event held back only by events that leave the act fires, or the act has ended already.
    auto ready = [&](const GameEvent& e, float& at) {
        // Any other blocker might fire first and hold the event back, so it is not certain. An
        // unknown blocker ID is treated with the same caution.
        for (const std::string& b : e.blockingEvents) {
            const auto it = byId.find(b);
            if (it == byId.end() || !leaves(*it->second)) return false;
        }
        // `at` comes in as the earliest possible minute and is raised to the latest requirement: 0
        // with requirements at 5 and 12 becomes 12. When the result is false its value is
        // meaningless.
        for (const std::string& r : e.requiredEvents) {
            const auto it = fires.find(r);
            if (it == fires.end()) return false;
            at = std::max(at, it->second);
        }
        return true;
    };
    // The map is ordered by ID, not by dependency, so an event can come up before its requirements
    // have their minutes. Passes repeat until one adds nothing. An entry is never changed once
    // set, so there are at most as many adding passes as events, even when requirements form a
    // circle.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [id, e] : byId) {
            if (fires.count(id)) continue;
            float at = 0;
            std::optional<float> when;
            // With a trigger time of 10, a requirement met at 12 rules the event out; with 15, the
            // event fires at 15 and not at 12.
            if (e->triggerType == EventTriggerType::TimeBased && e->triggerTime > 0) {
                // A timed event whose requirements are still open at its minute stays armed and never fires.
                if (ready(*e, at) && at <= e->triggerTime) when = e->triggerTime;
            } else if (e->triggerType == EventTriggerType::ConditionBased ||
                       (e->triggerType == EventTriggerType::Manual && id == "GameStart")) {
                // These fire as soon as their last requirement is met, so GameStart without
                // requirements gets minute 0.
                if (ready(*e, at)) when = at;
            }
            if (!when)  // fired by a step of an event that certainly fires
                for (const auto& [otherId, other] : byId) {
                    // Looks for events with a known minute that trigger this one. Timed events are
                    // left out, even if a step names them.
                    const auto f = fires.find(otherId);
                    if (f == fires.end() || e->triggerType == EventTriggerType::TimeBased) continue;
                    for (const EventAction& a : other->actions)
                        if (a.actionType == ActionType::TriggerEvent && a.targetID == id) {
                            // A fresh copy for each step, because `ready` may raise it. It starts
                            // at the minute of the triggering event, and the earliest of several
                            // triggers counts: 5 and 8 give 5.
                            float t = f->second;
                            if (ready(*e, t)) when = when ? std::min(*when, t) : t;
                        }
                }
            if (when) {
                fires[id] = *when;
                changed = true;
            }
        }
    }
    // The first certain exit ends the act, so the minimum is taken. The keys of `fires` come from
    // `byId`, so the lookup finds each event and adds nothing.
    std::optional<float> end;
    for (const auto& [id, minute] : fires)
        if (leaves(*byId[id])) end = end ? std::min(*end, minute) : minute;
    return end;
}

// `nextFree` may be null when the caller does not want the IDs; otherwise they are appended to
// what it already holds.
std::vector<ContentFinding> ContentChecker::Check(const std::string& folder, std::vector<NextFreeId>* nextFree) {
    // Has to come before ReadGameNames and the loads below, which look for their files under this
    // root.
    engine::Resources::SetRoot(folder);
    Run run;
    run.names = ReadGameNames();

    std::vector<ContentFinding> playlistFindings;
    const std::string playlist = std::string(scenes::DesktopContent::kPlaylistPath) + ".json";
    for (const auto& t : scenes::DesktopContent::LoadPlaylist(playlistFindings)) {
        if (!engine::Resources::FindFile(t.music, kAudioExtensions))
            run.Error(playlist, t.line, fmt::format("音乐 \"{0}\" 不存在（找的是 .ogg、.wav、.mp3）", t.music));
        // The track is built without a clip, just to have MusicTrack compose the name and artist
        // that are measured.
        run.Fit(boxes::kTrackName, MusicTrack(t.name, nullptr, t.artist).DisplayName(), playlist, t.line, "曲名和歌手");
    }
    run.Take(playlistFindings);

    const StoryEventList story = StoryEventList::Load();
    TableChecks tables(run.out);
    // Events and their SetVariable steps are what the tables are judged against, so they must be
    // in place before tables.Run. When the story file yields no events, the built-in ones stand
    // in, here and for the end of the act below.
    for (const auto& e : story.events.empty() ? EventManager::BuiltInEvents() : story.events) {
        tables.storyEvents.insert(e->eventID);
        for (const EventAction& a : e->actions)
            if (a.actionType == ActionType::SetVariable) tables.variableWrites.emplace(a.targetID, a.parameter);
    }
    const scenes::DesktopContent desktop = scenes::DesktopContent::Load();
    // Also belongs before tables.Run; conditions on what the desktop writes would otherwise look
    // unreachable.
    chat_writing::AddDesktopFacts(desktop, tables.variableWrites);
    // Leaves behind nextFreeIds, chatEvents and segments, which are read further down.
    tables.Run(run.names.tables);
    if (nextFree)
        for (const auto& n : tables.nextFreeIds) nextFree->push_back({n.file, n.what, n.id});
    chat_writing::CheckReplies(run.names.tables, tables.variableWrites, run.out);
    chat_writing::CheckChinesePunctuation(run.out);

    run.Take(desktop.findings);
    std::set<std::string> opened;
    std::map<std::string, std::pair<std::string, int>> windowsSeen;
    CheckDesktop(run, desktop, opened, windowsSeen);
    // Story steps may open windows that come from the content files, so their names are handed on
    // to CheckStory.
    std::set<std::string> contentWindows;
    for (const auto& [name, where] : windowsSeen) contentWindows.insert(name);

    run.Take(story.findings);
    CheckStory(run, story, contentWindows, opened);
    CheckStaging(run.out, story, desktop, run.names.achievements);

    // Has to wait until both CheckDesktop and CheckStory have added to `opened`, or mails reached
    // by a button or a story step would be reported as hidden.
    const std::string mails = std::string(scenes::DesktopContent::kMailsPath) + ".json";
    for (const auto& m : desktop.mails)
        if (!m.inInbox && !opened.count(Lower(m.window)))
            run.Warning(mails, m.line, "这封邮件不在收件箱里，也没有哪个剧情步骤或按钮打开它，玩家看不到");

    // Content timed after the act has certainly ended never shows.
    const auto& events = story.events.empty() ? EventManager::BuiltInEvents() : story.events;
    // Without a certain end nothing is reported here. The comparison is strict: if the act ends by
    // minute 30, content at 30 passes and content at 31 gets a warning.
    if (const std::optional<float> end = LatestMinute(events)) {
        for (const auto& e : tables.chatEvents)
            if (static_cast<float>(e.minute) > *end)
                run.Warning(e.file, e.line,
                            fmt::format("聊天事件 \"{0}\" 在第 {1} 分钟才开始，但第一幕最晚在第 {2} 分钟就结束了",
                                        e.name, e.minute, *end));
        for (const auto& s : tables.segments)
            if (static_cast<float>(s.minute) > *end)
                run.Warning(s.file, s.line,
                            fmt::format("工作日志阶段 \"{0}\" 在第 {1} 分钟才开始，但第一幕最晚在第 {2} 分钟就结束了",
                                        s.name, s.minute, *end));
    }

    CheckJam(run);
    EpilogueChecks::Run(EpilogueKnown(run.names, tables), run.out);

    std::stable_sort(run.out.begin(), run.out.end(), [](const ContentFinding& a, const ContentFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    // Set again on the way out, so that the checked folder does not remain the root after the
    // call.
    engine::Resources::SetRoot("");
    // A member is not moved by a plain return, so std::move saves copying the whole list.
    return std::move(run.out);
}

// Both formatters take the number of warnings as the rest of the list, so whatever is not an error
// counts as a warning.
int ContentChecker::ErrorCount(const std::vector<ContentFinding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const ContentFinding& f) { return f.severity == Severity::Error; }));
}

namespace {

// "content" and "Data/a.csv" give "content/Data/a.csv", and a folder that already ends in a slash
// gets no second one. The test for an empty folder must come first, because back() on an empty
// string is undefined.
std::string Joined(const std::string& folder, const std::string& file) {
    if (folder.empty() || folder == ".") return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

std::string ContentChecker::FormatText(const std::string& folder, const std::vector<ContentFinding>& findings,
                                       const std::vector<NextFreeId>& nextFree) {
    std::string text;
    // Taken by value, because the file name is rewritten for display and the caller's list must
    // not change.
    for (ContentFinding f : findings) {
        f.file = Joined(folder, f.file);
        text += f.Text() + "\n";
    }
    if (!nextFree.empty()) {
        text += "下一个空闲的 ID：";
        // The separator goes before each entry but the first, so the line does not end in a comma.
        for (std::size_t i = 0; i < nextFree.size(); ++i)
            text += fmt::format("{0}{1} {2}", i ? "，" : "", nextFree[i].what, nextFree[i].id);
        text += "\n";
    }
    const int errors = ErrorCount(findings);
    text += fmt::format("content_check: {0} 个错误，{1} 个警告\n", errors, static_cast<int>(findings.size()) - errors);
    return text;
}

// Uses ordered_json so that keys come out in the order they are set here, the totals before the
// findings.
std::string ContentChecker::FormatJson(const std::string& folder, const std::vector<ContentFinding>& findings,
                                       const std::vector<NextFreeId>& nextFree) {
    nlohmann::ordered_json j;
    const int errors = ErrorCount(findings);
    j["errors"] = errors;
    j["warnings"] = static_cast<int>(findings.size()) - errors;
    // Set explicitly so that a run without findings gives an empty array; without it the key would
    // be missing.
    j["findings"] = nlohmann::ordered_json::array();
    for (const ContentFinding& f : findings)
        j["findings"].push_back({{"file", Joined(folder, f.file)},
                                 {"line", f.line},
                                 {"severity", f.severity == Severity::Error ? "error" : "warning"},
                                 {"message", f.message}});
    j["nextFreeIds"] = nlohmann::ordered_json::array();
    for (const NextFreeId& n : nextFree)
        j["nextFreeIds"].push_back({{"file", Joined(folder, n.file)}, {"what", n.what}, {"id", n.id}});
    // Messages may quote text straight from the tables, and dump throws on invalid UTF-8 by
    // default. The replace handler puts U+FFFD in its place, and the `false` leaves Chinese text
    // readable instead of escaping it.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
