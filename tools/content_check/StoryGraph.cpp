/*
 * Draws the evening's content as a graph and colours red what the modelled play does not reach.
 * Write points the resource root at the folder, Build runs the Builder, Dot turns nodes and edges
 * into Graphviz text, and that text is saved or fed to `dot` for an SVG. Builder::Run has two
 * halves: it adds nodes and edges from the story, desktop, chat, work log and jam tables, then
 * grows sets of reached events, replies and variable values until nothing changes. Node IDs tie
 * the halves together, so both must build them the same way.
 */
#include "tools/content_check/StoryGraph.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "Jam/JamEventCatalog.h"
#include "chat/ChatStoryLink.h"
#include "chat/ChatTableParser.h"
#include "platform/io/CsvReader.h"
#include "platform/io/Resources.h"
#include "scenes/DesktopContent.h"
#include "scenes/EndingContent.h"
#include "scenes/EndingScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "story/EventManager.h"
#include "story/StoryEventList.h"
#include "tools/content_check/ChatWritingChecks.h"
#include "tools/content_check/ContentChecker.h"
#include "worklog/LogTableParser.h"

using engine::CsvReader;

namespace {

constexpr std::size_t kShortText = 18;  // characters of a line or reply shown in its box

// At most `n` characters (not bytes) of a text, on one line, with "…" when cut.
std::string Short(std::string_view text, std::size_t n = kShortText) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of a UTF-8 character, so a cut never falls inside one.
        // substr stops at the end of the text if the last character is incomplete.
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Tested before the next character is added, so a text of exactly `n` characters stays
        // whole: with n = 3, "abc" is kept and "abcd" becomes "abc…".
        if (chars == n) return out + "…";
        const std::string_view ch = text.substr(i, len);
        out += ch == "\n" ? std::string_view(" ") : ch;
        ++chars;
        i += len;
    }
    return out;
}

// Story time of a minute: 0 is 22:00, 120 the midnight that ends the evening.
std::string ClockOf(int minute) {
    // Minute 90 gives 1410, shown as 23:30; minute 120 gives 1440, which the modulo turns into
    // 00:00.
    const int total = 22 * 60 + minute;
    return fmt::format("{0:02}:{1:02}", (total / 60) % 24, total % 60);
}

// A DOT string: the content's quotes, backslashes and line breaks cannot end it or change an attribute.
std::string Quoted(std::string_view text) {
    // Labels are built with real line breaks, which leave here as the two characters DOT reads as
    // a break. Carriage returns are dropped.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out + "\"";
}

// What one reply or file does: story variables set and story events fired.
struct Effects {
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> fires;
};

// An item that fires an event is recognised before the search for '=', so it is not taken for an
// assignment. An item that is neither is ignored. The parts are copied into strings, so the result
// does not depend on `flag` staying alive.
Effects EffectsOf(std::string_view flag) {
    Effects e;
    for (std::string_view s : ChatStoryLink::EffectItems(flag)) {
        if (const std::string_view fired = ChatStoryLink::FiredEvent(s); !fired.empty()) {
            e.fires.emplace_back(fired);
        } else if (const std::size_t eq = s.find('='); eq != std::string_view::npos) {
            e.sets.emplace_back(CsvReader::Trim(s.substr(0, eq)), CsvReader::Trim(s.substr(eq + 1)));
        }
    }
    return e;
}

using Writes = std::multimap<std::string, std::string>;

// Whether a chat condition can hold given what some way of playing writes.
bool CanHold(std::string_view condition, const Writes& writes) {
    // All clauses must hold, but each is judged alone against every value ever recorded: "A=1" and
    // "A=2" hold together once both were written. More writes can therefore only turn the answer
    // from false to true, which the fixed point in Run relies on.
    for (const std::string_view piece : ChatStoryLink::Clauses(condition)) {
        const std::string clause(piece);
        // Negated and special clauses are taken as possible, since the recorded writes cannot rule
        // them out.
        if (clause.find("!=") != std::string::npos || chat_writing::IsSpecialClause(clause)) continue;
        const std::size_t eq = clause.find('=');
        const std::string name(CsvReader::Trim(std::string_view(clause).substr(0, eq)));
        const auto [first, last] = writes.equal_range(name);
        // A bare name needs some non-empty value; "name=value" needs that very value.
        const bool written = std::any_of(first, last, [&](const auto& w) {
            return eq == std::string::npos ? !w.second.empty()
                                           : w.second == CsvReader::Trim(std::string_view(clause).substr(eq + 1));
        });
        if (!written) return false;
    }
    return true;
}

// A table that is absent or does not parse comes back empty, and its findings are dropped by
// passing null. The graph is then drawn from the tables that did load.
template <class T>
std::vector<std::shared_ptr<T>> Table(std::string_view path,
                                      ChatTableParser::Table<T> (*parse)(std::string_view, std::string_view,
                                                                         engine::ContentFinding*)) {
    const auto text = engine::Resources::LoadText(path);
    if (!text) return {};
    auto parsed = parse(text.value(), path, nullptr);
    if (!parsed) return {};
    return std::move(parsed).value().list;
}

// Collects the graph while Run reads the content. `index_` maps a node ID to its position in
// `g.nodes`, so nodes may be appended but not removed or reordered.
class Builder {
public:
    StoryGraph g;

    void Run();

private:
    // Adding an ID again returns the existing node and keeps its first label, so callers need not
    // check first. The reference is good only until the next Add, which may move the vector. Nodes
    // start as reachable, and `minute` -1 means no place on the time axis.
    StoryGraph::Node& Add(std::string id, std::string label, std::string kind, int minute = -1) {
        if (auto it = index_.find(id); it != index_.end()) return g.nodes[it->second];
        index_.emplace(id, g.nodes.size());
        g.nodes.push_back({std::move(id), std::move(label), std::move(kind), true, minute});
        return g.nodes.back();
    }
    // Does not check the ends. Callers add or look up both nodes first, because Graphviz would
    // draw an undeclared ID as a bare extra node.
    void Link(const std::string& from, const std::string& to, std::string label = {}, bool blocks = false) {
        g.edges.push_back({from, to, std::move(label), blocks});
    }
    void Mark(const std::string& id, bool reachable) {
        if (auto it = index_.find(id); it != index_.end()) g.nodes[it->second].reachable = reachable;
    }

    std::map<std::string, std::size_t> index_;
};

// Hashing turns a name with any characters into letters, digits and underscores, which Dot can
// write without quotes. The prefix keeps a story event and a variable of the same name apart.
std::string StoryId(const std::string& id) {
    return "story_" + std::to_string(std::hash<std::string>{}(id));
}
// ASCII letters are lowered first, so spellings that differ only in case share one node.
std::string WindowId(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return "window_" + std::to_string(std::hash<std::string>{}(lower));
}
std::string VariableId(const std::string& name) {
    return "var_" + std::to_string(std::hash<std::string>{}(name));
}
std::string SceneId(const std::string& name) {
    return "scene_" + std::to_string(std::hash<std::string>{}(name));
}

void Builder::Run() {
    scenes::RegisterAll();  // which scenes a story step can change to
    const StoryEventList story = StoryEventList::Load();
    // An empty story list falls back to the built-in events, so the graph then shows those.
    const auto& events = story.events.empty() ? EventManager::BuiltInEvents() : story.events;
    const scenes::DesktopContent desktop = scenes::DesktopContent::Load();
    const scenes::EndingContent endings = scenes::EndingContent::Load();
    const auto chatEvents = Table<TableChatEvent>("Data/Chat/ChatEvents", &ChatTableParser::ParseChatEvents);
    const auto groups = Table<TableMessageGroup>("Data/Chat/MessageGroups", &ChatTableParser::ParseMessageGroups);
    const auto messages = Table<TableChatMessage>("Data/Chat/Messages", &ChatTableParser::ParseMessages);
    // emplace keeps the first row when an ID occurs twice; this holds for the messages below too.
    std::map<int, std::shared_ptr<TableMessageGroup>> groupById;
    for (const auto& gr : groups) groupById.emplace(gr->groupID, gr);
    std::map<int, std::shared_ptr<TableChatMessage>> messageById;
    for (const auto& m : messages) messageById.emplace(m->messageID, m);
    // Stays null when the file is absent or does not parse, and the segments are then left out of
    // the graph.
    std::shared_ptr<TimeSegmentList> segments;
    if (const auto text = engine::Resources::LoadText("Data/TimeSegments"))
        if (auto parsed = LogTableParser::ParseTimeSegments(text.value(), "Data/TimeSegments.csv"))
            segments = std::make_shared<TimeSegmentList>(std::move(parsed).value());
    // The last minute that counts, itself included: with an end of 90, something at 90 can happen
    // and something at 91 cannot. Without a value no minute is too late.
    const std::optional<float> end = ContentChecker::LatestMinute(events);
    const auto inEvening = [&](float minute) { return !end || minute <= *end; };

    // ---- nodes ----
    std::map<std::string, const GameEvent*> storyById;
    // All story nodes are made before the edges below, so an edge to an event later in the list
    // finds its node with the full label. The map holds plain pointers, which stay valid because
    // `events` keeps the objects for the whole of Run.
    for (const auto& e : events) {
        if (!e) continue;
        storyById.emplace(e->eventID, e.get());
        const bool timed = e->triggerType == EventTriggerType::TimeBased;
        std::string label = "剧情 " + e->eventID;
        if (timed) label += "\n" + ClockOf(static_cast<int>(e->triggerTime));
        if (e->triggerType == EventTriggerType::Manual) label += "\n（由别处触发）";
        // Only the first dialog is quoted, as a hint to what the event is about.
        for (const EventAction& a : e->actions)
            if (a.actionType == ActionType::ShowDialog) {
                label += "\n“" + Short(a.parameter) + "”";
                break;
            }
        Add(StoryId(e->eventID), label, "story", timed ? static_cast<int>(e->triggerTime) : -1);
    }
    const auto mailTitle = [&](const std::string& window) -> std::string {
        for (const auto& m : desktop.mails)
            if (m.window == window) return "邮件《" + Short(m.subject, 14) + "》";
        return "窗口 " + window;
    };
    for (const auto& e : events) {
        if (!e) continue;
        const std::string id = StoryId(e->eventID);
        // The edge runs from the requirement to the event that waits for it. IDs that name no
        // event are skipped, so no stray node appears.
        for (const std::string& r : e->requiredEvents)
            if (storyById.count(r)) Link(StoryId(r), id, "需要");
        // Marked as blocking, which draws it dotted and keeps it out of the reachability pass.
        for (const std::string& b : e->blockingEvents)
            if (storyById.count(b)) Link(StoryId(b), id, "挡住", true);
        for (const EventAction& a : e->actions) {
            switch (a.actionType) {
                case ActionType::TriggerEvent:
                    if (storyById.count(a.targetID)) Link(id, StoryId(a.targetID), "触发");
                    break;
                case ActionType::OpenWindow:
                    Add(WindowId(a.targetID), mailTitle(a.targetID), "window");
                    Link(id, WindowId(a.targetID), "打开");
                    break;
                case ActionType::SetVariable:
                    Add(VariableId(a.targetID), "变量 " + a.targetID, "variable");
                    Link(id, VariableId(a.targetID), "=" + Short(a.parameter, 10));
                    break;
                case ActionType::ChangeScene: {
                    std::string label = "场景 " + a.targetID;
                    if (a.targetID == scenes::kVirusEnding)
                        label = "结局 · " + endings.virus.card.kicker + "\n" + endings.virus.card.title;
                    else if (a.targetID == scenes::kMidnightEnding)
                        label = "结局 · " + endings.midnight.card.kicker + "\n" + endings.midnight.card.title;
                    else if (a.targetID == scenes::kSecondAct)
                        label = "第二幕 · Game Jam";
                    // Any scene other than the second act gets the "ending" kind, even one that
                    // has no special label above.
                    Add(SceneId(a.targetID), label, a.targetID == scenes::kSecondAct ? "act2" : "ending");
                    Link(id, SceneId(a.targetID), "切换");
                    break;
                }
                default:
                    break;
            }
        }
    }
    // A mail's button opens another window.
    for (const auto& m : desktop.mails)
        if (m.link && index_.count(WindowId(m.window))) {
            Add(WindowId(m.link->opens), mailTitle(m.link->opens), "window");
            Link(WindowId(m.window), WindowId(m.link->opens), Short(m.link->caption, 8));
        }
    // Both endings go on to act 2.
    for (const char* ending : {scenes::kVirusEnding, scenes::kMidnightEnding})
        if (index_.count(SceneId(ending))) {
            Add(SceneId(scenes::kSecondAct), "第二幕 · Game Jam", "act2");
            Link(SceneId(ending), SceneId(scenes::kSecondAct));
        }

    // Chat events, their replies and files, and the variables they set or read.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> readers;  // variable -> (chat node, clause)
    struct Line {
        std::string node;
        std::shared_ptr<TableChatMessage> message;
        // Index into `chatEvents`, the same number the reachability pass stores in `chatReached`.
        std::size_t event;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < chatEvents.size(); ++i) {
        const TableChatEvent& c = *chatEvents[i];
        // Built from the row's position, not its event ID, so two rows with the same ID still get
        // a node each.
        const std::string id = "chat_" + std::to_string(i);
        std::string label =
            fmt::format("聊天 #{0} {1}\n{2}", c.eventID, Short(c.eventName, 12), ClockOf(c.triggerTime));
        if (!c.condition.empty()) label += "\n条件：" + Short(c.condition, 24);
        Add(id, label, "chat", c.triggerTime);
        for (const std::string_view piece : ChatStoryLink::Clauses(c.condition)) {
            const std::string clause(piece);
            // Takes the name up to the first operator: "A!=1" cuts at 1, before the "!", and "A=1"
            // at 1 too. A bare name finds neither, and the cut of npos keeps it whole.
            const std::size_t cut = std::min(clause.find("!="), clause.find('='));
            if (chat_writing::IsSpecialClause(clause)) continue;
            const std::string name(CsvReader::Trim(std::string_view(clause).substr(0, cut)));
            Add(VariableId(name), "变量 " + name, "variable");
            Link(VariableId(name), id, Short(clause, 16));
        }
        for (int gid : c.groupIDs) {
            const auto gr = groupById.find(gid);
            if (gr == groupById.end()) continue;
            const bool choice = gr->second->groupType == MessageGroupType::PlayerChoiceGroup;
            for (int mid : gr->second->messageIDs) {
                const auto m = messageById.find(mid);
                if (m == messageById.end()) continue;
                const TableChatMessage& msg = *m->second;
                const bool file = msg.messageType == "File";
                // Ordinary lines without a flag get no node; player choices, files and lines with
                // effects do.
                if (!choice && !file && msg.specialFlag.empty()) continue;
                // Holds the event's position as well as the message ID, so a message shared by two
                // chat events can be reachable in one and not in the other.
                const std::string mnode = "msg_" + std::to_string(i) + "_" + std::to_string(mid);
                Add(mnode, fmt::format("{0} #{1}\n{2}", file ? "文件" : "回复", mid, Short(msg.content)),
                    file ? "file" : "reply");
                Link(id, mnode, msg.condition.empty() ? "" : Short(msg.condition, 16));
                lines.push_back({mnode, m->second, i});
                const Effects fx = EffectsOf(msg.specialFlag);
                for (const auto& [name, value] : fx.sets) {
                    Add(VariableId(name), "变量 " + name, "variable");
                    Link(mnode, VariableId(name), "=" + Short(value, 10));
                }
                for (const std::string& fire : fx.fires)
                    if (storyById.count(fire)) Link(mnode, StoryId(fire), "触发");
            }
        }
    }
    if (segments)
        for (const auto& s : *segments)
            Add("segment_" + std::to_string(s->segmentID),
                fmt::format("工作日志 · {0}\n{1}", Short(s->segmentName, 12), ClockOf(s->triggerTime)), "segment",
                s->triggerTime);

    // Act 2's random events, each drawn by weight; one of weight 0 never comes.
    if (const auto catalog = Jam::JamEventCatalog::Load()) {
        // Added here too, since no story step may lead to act 2; the reachability pass then marks
        // it and the jam events red.
        Add(SceneId(scenes::kSecondAct), "第二幕 · Game Jam", "act2");
        for (std::size_t i = 0; i < catalog.value().events.size(); ++i) {
            const auto& e = catalog.value().events[i];
            const std::string id = "jam_" + std::to_string(i);
            // The returned reference is used at once, before another Add can move the nodes.
            Add(id, fmt::format("{0}\n权重 {1}", Short(e.eventName, 14), e.weight), "jam").reachable = e.weight > 0;
        }
    }

    // ---- what some way of playing reaches: a fixed point over the story, the chat and the variables ----
    Writes writes;
    // Facts from the desktop go in first, so that chat conditions can rely on them from the first
    // round.
    chat_writing::AddDesktopFacts(desktop, writes);
    std::set<std::string> storyReached, fired, windowsReached;
    std::set<std::size_t> chatReached;
    std::set<std::string> linesReached;
    // The reached sets only grow and a round that adds nothing ends the loop, so it terminates. A
    // reply that fires an event puts it in `fired`; the next round reaches that event and records
    // its variables, and a chat waiting for one of them follows in the same round.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [id, e] : storyById) {
            if (storyReached.count(id)) continue;
            // True for an empty list. Blocking events are not consulted, so an event that could be
            // blocked still counts as reachable.
            const bool required = std::all_of(e->requiredEvents.begin(), e->requiredEvents.end(),
                                              [&](const std::string& r) { return storyReached.count(r) > 0; });
            // An event fired by another event or by a reply counts whatever its own requirements
            // are.
            bool fires = fired.count(id) > 0;
            // Of the manual events only "GameStart" begins by itself; the others wait to be fired.
            if (e->triggerType == EventTriggerType::Manual) fires = fires || id == "GameStart";
            // The clock reaches an event only at a minute above 0 and no later than the end of the
            // act, with its requirements met.
            if (e->triggerType == EventTriggerType::TimeBased)
                fires = fires || (required && e->triggerTime > 0 && inEvening(e->triggerTime));
            if (e->triggerType == EventTriggerType::ConditionBased) fires = fires || required;
            if (!fires) continue;
            storyReached.insert(id);
            changed = true;
            for (const EventAction& a : e->actions) {
                if (a.actionType == ActionType::TriggerEvent) fired.insert(a.targetID);
                if (a.actionType == ActionType::SetVariable) writes.emplace(a.targetID, a.parameter);
                if (a.actionType == ActionType::OpenWindow) windowsReached.insert(WindowId(a.targetID));
            }
        }
        for (std::size_t i = 0; i < chatEvents.size(); ++i) {
            const TableChatEvent& c = *chatEvents[i];
            if (chatReached.count(i) || !inEvening(static_cast<float>(c.triggerTime)) || !CanHold(c.condition, writes))
                continue;
            chatReached.insert(i);
            changed = true;
        }
        for (const Line& l : lines) {
            // A reply or file needs its chat event and its own condition. Its effects are recorded
            // once, when it is first reached, so `writes` does not grow without end.
            if (linesReached.count(l.node) || !chatReached.count(l.event) || !CanHold(l.message->condition, writes))
                continue;
            linesReached.insert(l.node);
            changed = true;
            const Effects fx = EffectsOf(l.message->specialFlag);
            for (const auto& [name, value] : fx.sets) writes.emplace(name, value);
            for (const std::string& f : fx.fires) fired.insert(f);
        }
    }
    for (const auto& [id, e] : storyById) Mark(StoryId(id), storyReached.count(id) > 0);
    for (std::size_t i = 0; i < chatEvents.size(); ++i) Mark("chat_" + std::to_string(i), chatReached.count(i) > 0);
    for (const Line& l : lines) Mark(l.node, linesReached.count(l.node) > 0);
    // A window, a variable or a scene is reached when what leads to it is.
    std::set<std::string> reachedNodes;
    // These kinds were settled by the loop above and serve as the starting points for the spread
    // along the edges.
    for (const auto& n : g.nodes)
        if (n.reachable && (n.kind == "story" || n.kind == "chat" || n.kind == "reply" || n.kind == "file"))
            reachedNodes.insert(n.id);
    for (const auto& [name, value] : writes) reachedNodes.insert(VariableId(name));
    // Repeats because edges chain: a story event opens a mail, the mail's button another window;
    // an ending leads to act 2.
    for (bool changed = true; changed;) {
        changed = false;
        for (const StoryGraph::Edge& e : g.edges) {
            if (e.blocks || !reachedNodes.count(e.from) || reachedNodes.count(e.to)) continue;
            const auto to = index_.find(e.to);
            if (to == index_.end()) continue;
            const std::string& kind = g.nodes[to->second].kind;
            // Spreads only into these kinds, where one reached source is enough. A story event may
            // need several others, so one edge into it proves nothing.
            if (kind == "window" || kind == "ending" || kind == "act2") {
                reachedNodes.insert(e.to);
                changed = true;
            }
        }
    }
    for (auto& n : g.nodes) {
        if (n.kind == "window" || n.kind == "ending" || n.kind == "act2" || n.kind == "variable")
            n.reachable = reachedNodes.count(n.id) > 0;
        if (n.kind == "segment") n.reachable = inEvening(static_cast<float>(n.minute));
        // Only ever lowers the flag: with act 2 reached, an event of weight 0 stays unreachable.
        if (n.kind == "jam" && !reachedNodes.count(SceneId(scenes::kSecondAct))) n.reachable = false;
    }
}

struct Look {
    const char* shape;
    const char* fill;
};

Look LookOf(const std::string& kind) {
    if (kind == "story") return {"box", "#dbe8ff"};
    if (kind == "chat") return {"box", "#fff3c4"};
    if (kind == "reply") return {"note", "#e2f5dc"};
    if (kind == "file") return {"folder", "#f1e4ff"};
    if (kind == "variable") return {"ellipse", "#ece8f6"};
    if (kind == "window") return {"component", "#e6f2f2"};
    if (kind == "ending") return {"doubleoctagon", "#ffe4c8"};
    if (kind == "act2") return {"house", "#ffd9a8"};
    if (kind == "segment") return {"box", "#eeeeee"};
    if (kind == "jam") return {"box", "#fbe7d6"};
    return {"box", "#ffffff"};
}

}  // namespace

StoryGraph StoryGraph::Build() {
    Builder b;
    b.Run();
    // A member of a local is not moved implicitly on return; without std::move the whole graph
    // would be copied.
    return std::move(b.g);
}

// Returns the first match in the order of insertion, or null. The pointer goes into `nodes` and is
// lost when that vector changes.
const StoryGraph::Node* StoryGraph::Find(const std::string& kind, const std::string& labelPart) const {
    for (const Node& n : nodes)
        if (n.kind == kind && n.label.find(labelPart) != std::string::npos) return &n;
    return nullptr;
}

std::string StoryGraph::Dot() const {
    constexpr const char* kFont = "WenQuanYi Micro Hei";
    std::string out = "digraph evening {\n";
    out += fmt::format(
        "  graph [rankdir=LR, fontname={0}, fontsize=20, labelloc=t, nodesep=0.18, ranksep=0.5, "
        "label={1}];\n",
        Quoted(kFont), Quoted("夜间摸鱼 · 今晚的故事（红色：任何玩法都到不了）"));
    out += fmt::format("  node [fontname={0}, fontsize=11, style=\"filled,rounded\", color=\"#556070\"];\n",
                       Quoted(kFont));
    out += fmt::format("  edge [fontname={0}, fontsize=9, color=\"#7a8494\", fontcolor=\"#4a5262\"];\n", Quoted(kFont));

    // The time axis: one mark per minute something happens at, in order.
    std::set<int> minutes;
    for (const Node& n : nodes)
        if (n.minute >= 0) minutes.insert(n.minute);
    std::string previous;
    for (const int m : minutes) {
        const std::string mark = "t" + std::to_string(m);
        out += fmt::format("  {0} [shape=plaintext, style=\"\", fontsize=16, label={1}];\n", mark,
                           Quoted(fmt::format("{0}\n第 {1} 分钟", ClockOf(m), m)));
        // Not applicable
        if (!previous.empty())
            out += fmt::format("  {0} -> {1} [color=\"#9aa3b2\", penwidth=3, arrowhead=none, weight=50];\n", previous,
                               mark);
        previous = mark;
    }
    for (const Node& n : nodes) {
        // Jam events are written later, inside their own cluster.
        if (n.kind == "jam") continue;
        const Look look = LookOf(n.kind);
        out += fmt::format("  {0} [shape={1}, fillcolor={2}, label={3}", n.id, look.shape,
                           Quoted(n.reachable ? look.fill : "#ffd2d2"), Quoted(n.label));
        if (!n.reachable) out += ", color=\"#d01010\", fontcolor=\"#a00000\", penwidth=2";
        out += "];\n";
    }
    // Puts the nodes of a minute on the same rank as its mark, which lines them up with the time
    // axis.
    for (const int m : minutes) {
        out += "  { rank=same; t" + std::to_string(m) + ";";
        for (const Node& n : nodes)
            if (n.minute == m && n.kind != "jam") out += " " + n.id + ";";
        out += " }\n";
    }
    // Act 2's catalogue as one box of its own, hung under act 2.
    bool jam = false;
    for (const Node& n : nodes)
        if (n.kind == "jam") {
            // Opened at the first jam event, so a graph without any has no empty box. The doubled
            // braces print as one.
            if (!jam)
                out += fmt::format("  subgraph cluster_jam {{\n    label={0}; style=rounded; color=\"#c08040\";\n",
                                   Quoted("第二幕 · 随机事件目录（每回合按权重抽一个）"));
            jam = true;
            const Look look = LookOf(n.kind);
            out += fmt::format("    {0} [shape={1}, fillcolor={2}, label={3}", n.id, look.shape,
                               Quoted(n.reachable ? look.fill : "#ffd2d2"), Quoted(n.label));
            if (!n.reachable) out += ", color=\"#d01010\", fontcolor=\"#a00000\", penwidth=2";
            out += "];\n";
        }
    if (jam) {
        out += "  }\n";
        // Sure to find a node, as `jam` is set only when one was written; act 2 is still tested
        // before it is used.
        const auto first = std::find_if(nodes.begin(), nodes.end(), [](const Node& n) { return n.kind == "jam"; });
        const auto act2 = std::find_if(nodes.begin(), nodes.end(), [](const Node& n) { return n.kind == "act2"; });
        if (act2 != nodes.end())
            out += fmt::format("  {0} -> {1} [lhead=cluster_jam, label={2}];\n", act2->id, first->id, Quoted("每回合"));
    }
    for (const Edge& e : edges) {
        out += fmt::format("  {0} -> {1} [label={2}", e.from, e.to, Quoted(e.label));
        // constraint=false keeps a blocking edge from influencing the ranks, so it does not shift
        // the nodes along the axis.
        if (e.blocks) out += ", style=dotted, color=\"#d01010\", constraint=false";
        out += "];\n";
    }
    out += "}\n";
    return out;
}

namespace {

// Runs `dot -Tsvg -o file` on the DOT text, without a shell: the file name is passed as it is.
std::string RunDot(const std::string& dotText, const std::string& file) {
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp replaces the X's in place, so afterwards this string holds the real file name that
    // unlink needs. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nightjam-graph-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return "无法建立临时文件";
    // A short write counts as a failure too, so `dot` is not run on half a graph.
    const bool written = write(fd, dotText.data(), dotText.size()) == static_cast<ssize_t>(dotText.size());
    // The child shares this descriptor's offset; without the rewind it would start reading at the
    // end and see no input.
    lseek(fd, 0, SEEK_SET);
    std::string error;
    if (!written) {
        error = "无法写临时文件";
    } else {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
        // argv wants writable char pointers, hence named strings, which must live until the spawn
        // call has returned.
        std::string tsvg = "-Tsvg", o = "-o", name = file, program = "dot";
        char* argv[] = {program.data(), tsvg.data(), o.data(), name.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "dot", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // posix_spawnp returns an error number and not -1. On failure there is no child to wait
        // for; otherwise waitpid collects it and anything but a normal exit with 0 is an error.
        if (spawned != 0)
            error = "找不到 Graphviz 的 dot（sudo apt-get install graphviz；或写 --graph 文件名.dot 只写图的源文件）";
        else if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            error = "dot 没能画出这张图";
    }
    // Reached on success and on failure alike, so the temporary file does not stay behind.
    close(fd);
    unlink(pattern.c_str());
    return error;
}

}  // namespace

// Returns an empty string on success, otherwise the message to show. The root must be set before
// Build, whose loaders read through it, and is reset as soon as the text is complete. A name
// ending in ".dot" gets the source text and needs no Graphviz; any other name gets an SVG.
std::string StoryGraph::Write(const std::string& folder, const std::string& file) {
    engine::Resources::SetRoot(folder);
    const std::string dotText = Build().Dot();
    engine::Resources::SetRoot("");
    if (file.ends_with(".dot")) {
        std::ofstream out(file, std::ios::binary);
        out << dotText;
        return out.good() ? std::string() : "无法写入 " + file;
    }
    return RunDot(dotText, file);
}
