/*
 * Turns the story's content file into game events, collecting problems as findings rather than
 * stopping at the first. Load opens the document and hands it to Read, which walks the "events"
 * entries and, inside them, their "steps". A bad step is dropped on its own, while a bad or
 * duplicate event is dropped whole. Findings gather in the document during reading, so Load copies
 * them out last; LogFindings can then print them by severity.
 */
#include "story/StoryEventList.h"

#include <fmt/format.h>

#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/io/ContentJson.h"

using engine::ContentJson;

namespace {

using Json = ContentJson::Json;
constexpr bool kRequired = ContentJson::kRequired;

// A name ("OpenWindow") or the stored number (6).
template <class E>
std::optional<E> ParseKind(const Json& v, int count) {
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        if (n >= 0 && n < count) return static_cast<E>(n);
        return std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    const std::string name = v.get<std::string>();
    for (int i = 0; i < count; ++i)
        if (ToString(static_cast<E>(i)) == name) return static_cast<E>(i);
    return std::nullopt;
}

// Builds the list of accepted names for an error message from the same ToString that ParseKind
// compares with, so the two can't drift apart.
template <class E>
std::string Names(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? ", " : "") + ToString(static_cast<E>(i));
    return s;
}

// The result points into the given object and lives no longer than it does; null means the key is
// absent or the value is no object.
const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& [k, v] : object.items())
        if (k == key) return &v;
    return nullptr;
}

// Lines of the elements of a list of ids.
std::vector<int> ListLines(const ContentJson& doc, const std::string& pointer, std::size_t count) {
    std::vector<int> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(doc.LineOf(ContentJson::Append(pointer, i)));
    return out;
}

}  // namespace

StoryEventList StoryEventList::Load(std::string_view path) {
    ContentJson doc = ContentJson::Load(path);
    StoryEventList list;
    // An absent file returns before any findings are copied, so callers tell it apart by the
    // missing flag alone.
    if (doc.missing()) {
        list.missing = true;
        return list;
    }
    if (doc.valid()) list = Read(doc);
    list.findings = doc.findings();
    return list;
}

StoryEventList StoryEventList::Read(ContentJson& doc) {
    StoryEventList list;
    std::set<std::string> ids;
    ContentJson::Object root = doc.Read(doc.Root(), "");
    root.Allow("events");
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "events", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, pointer);
        auto e = std::make_shared<GameEvent>();
        Lines lines;
        lines.event = doc.LineOf(pointer);
        o.Text("eventID", e->eventID, kRequired);
        o.Text("eventName", e->eventName);
        o.Text("description", e->description);
        // The value may be a string or a number, so it is looked up raw and decoded by ParseKind
        // instead of going through a typed reader.
        if (const Json* trigger = Member(*entry, "trigger")) {
            o.Allow("trigger");
            if (auto t = ParseKind<EventTriggerType>(*trigger, 4))
                e->triggerType = *t;
            else
                o.Fail("trigger", "未知的触发方式 " + trigger->dump() + "，应是 " + Names<EventTriggerType>(4));
        } else {
            o.Fail("", "缺少必填的键 \"trigger\"");
        }
        o.Number("triggerTime", e->triggerTime);
        if (o.TextList("requiredEvents", e->requiredEvents))
            lines.requiredEvents = ListLines(doc, o.PointerOf("requiredEvents"), e->requiredEvents.size());
        if (o.TextList("blockingEvents", e->blockingEvents))
            lines.blockingEvents = ListLines(doc, o.PointerOf("blockingEvents"), e->blockingEvents.size());
        o.Allow("steps");
        if (entry->is_object())
            for (const auto& [stepPointer, stepEntry] : doc.Entries(*entry, pointer, "steps")) {
                ContentJson::Object s = doc.Read(*stepEntry, stepPointer);
                EventAction action;
                bool known = false;
                if (const Json* kind = Member(*stepEntry, "action")) {
                    s.Allow("action");
                    if (auto a = ParseKind<ActionType>(*kind, 10)) {
                        action.actionType = *a;
                        known = true;
                    } else {
                        s.Fail("action", "未知的步骤类型 " + kind->dump() + "，应是 " + Names<ActionType>(10));
                    }
                } else {
                    s.Fail("", "缺少必填的键 \"action\"");
                }
                s.Text("target", action.targetID);
                s.Text("parameter", action.parameter);
                if (s.Number("delay", action.delay) && action.delay < 0) {
                    doc.Warning(s.PointerOf("delay"), "延迟是负数，按 0 秒执行");
                    action.delay = 0;
                }
                // A step that cannot run is left out; the event keeps its other steps.
                if (s.Finish() && known) {
                    e->actions.push_back(std::move(action));
                    // Pushed together with the action, so steps[i] stays the line of actions[i]
                    // even after dropped steps.
                    lines.steps.push_back(doc.LineOf(stepPointer));
                }
            }
        if (e->eventName.empty()) e->eventName = e->eventID;
        // Leaving before the ID is recorded means a rejected entry doesn't claim its ID, and a
        // later entry with that ID can still be accepted.
        if (!o.Finish()) continue;
        // The first accepted entry with an ID wins.
        if (!ids.insert(e->eventID).second) {
            doc.Error(o.PointerOf("eventID"), fmt::format("事件ID \"{0}\" 重复，这一条跳过", e->eventID));
            continue;
        }
        list.events.push_back(std::move(e));
        list.lines.push_back(std::move(lines));
    }
    root.Finish();
    return list;
}

void StoryEventList::LogFindings() const {
    for (const engine::ContentFinding& f : findings) {
        if (f.severity == engine::ContentFinding::Severity::Error)
            engine::Log::Error(f.Text());
        else
            engine::Log::Warning(f.Text());
    }
}
