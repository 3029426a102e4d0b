/*
 * Checks the chat and work-log tables row by row and gathers findings for the writer who edits
 * them. Run takes the chat half first, then the work log; each half reads its tables through Read,
 * walks the rows, cross-checks IDs between tables and then hands the raw text to the loaders' own
 * parsers. Findings pile up in out_, and the row checks must come before the parser verdicts,
 * which search out_ so that a line already in error isn't reported twice. Chat events, segments,
 * variable writes and next free IDs are kept in members as well, while storyEvents is only looked
 * up here and so has to be filled before Run.
 */
#include "tools/content_check/TableChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "chat/ChatStoryLink.h"
#include "chat/ChatTableParser.h"
#include "platform/io/CsvReader.h"
#include "platform/io/Resources.h"
#include "scenes/TextBox.h"
#include "tools/content_check/ChatWritingChecks.h"
#include "worklog/LogTableParser.h"

using engine::ContentFinding;
namespace boxes = scenes::text_boxes;
using engine::CsvReader;

namespace {

constexpr std::string_view kTableExtensions[] = {".csv", ".txt", ".json", ".bytes"};
constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};

bool ImageExists(const std::string& path) {
    return engine::Resources::FindFile(path, kImageExtensions).has_value();
}

// "… 第 12 行 …" in a loader's message; 0 when it names none.
int LineIn(const std::string& message) {
    const std::size_t at = message.find("第 ");
    if (at == std::string::npos) return 0;
    return CsvReader::ParseInt(std::string_view(message).substr(at + 4, message.find(' ', at + 4) - at - 4))
        .value_or(0);
}

std::string Shown(const std::string& value) {
    return CsvReader::ShownValue(value);
}

}  // namespace

void TableChecks::Error(const std::string& file, int line, std::string message) {
    out_.push_back({file, line, ContentFinding::Severity::Error, std::move(message)});
}

void TableChecks::Warning(const std::string& file, int line, std::string message) {
    out_.push_back({file, line, ContentFinding::Severity::Warning, std::move(message)});
}

// Rows that come back have at least minColumns fields, which is what lets the checks index those
// columns without looking at the size; any column past that count needs its own size test. `what`
// names the table in messages, and an empty one also switches off the complaint about a table
// without rows. A missing table comes back with present unset and no rows, so loops over it do
// nothing.
TableChecks::Table TableChecks::Read(const std::string& path, std::size_t minColumns, const char* what) {
    Table t;
    const auto file = engine::Resources::FindFile(path, kTableExtensions);
    auto text = engine::Resources::LoadText(path);
    if (!file || !text) {
        // No file was found to take an extension from, so the finding uses the .csv name.
        t.file = path + ".csv";
        Error(t.file, 0, fmt::format("{0}缺失，游戏里这部分内容是空的", what));
        return t;
    }
    const std::string root = engine::Resources::Root();
    // Findings name files relative to the resource root: with root "res", "res/chat/a.csv" becomes
    // "chat/a.csv". The extra 1 drops the slash.
    t.file = file->starts_with(root + "/") ? file->substr(root.size() + 1) : *file;
    t.text = std::move(text).value();
    t.present = true;
    // The reader is built on t.text because `text` has just been moved from. The same text goes to
    // the loader's parser later on.
    CsvReader rows(t.text);
    while (rows.Next()) {
        // A problem reported by the reader doesn't drop the row; only too few columns does, so one
        // line can get both findings.
        if (const std::string problem = rows.Problem(); !problem.empty()) Error(t.file, rows.LineNumber(), problem);
        if (rows.Fields().size() < minColumns) {
            Error(t.file, rows.LineNumber(),
                  fmt::format("只有 {0} 列，至少需要 {1} 列，游戏会跳过这一行（逗号要放在双引号里？）",
                              rows.Fields().size(), minColumns));
            continue;
        }
        t.rows.push_back({rows.LineNumber(), rows.Fields()});
    }
    // The game reads an empty table as a missing one: that part of the evening is gone.
    if (t.rows.empty() && *what != '\0')
        Error(t.file, 0, fmt::format("{0}里没有一行数据，游戏里这部分内容是空的", what));
    return t;
}

// On failure `out` keeps whatever the caller put there, so callers start from 0 and must test the
// result before using the value as an ID. Columns count from 0 in code and from 1 in the message:
// column 2 is shown as 第 3 列.
bool TableChecks::Int(const Table& t, const Row& r, std::size_t column, const char* name, int& out) {
    if (auto v = CsvReader::ParseInt(r.fields[column])) {
        out = *v;
        return true;
    }
    Error(t.file, r.line,
          fmt::format("第 {0} 列 {1} 应是整数，这里是 \"{2}\"；这一行会让整张表读不进来", column + 1, name,
                      Shown(r.fields[column])));
    return false;
}

bool TableChecks::Bool(const Table& t, const Row& r, std::size_t column, const char* name) {
    if (CsvReader::ParseBool(r.fields[column])) return true;
    Error(t.file, r.line,
          fmt::format("第 {0} 列 {1} 应是 true 或 false，这里是 \"{2}\"；这一行会让整张表读不进来", column + 1, name,
                      Shown(r.fields[column])));
    return false;
}

// Checks the spelling of the list only; whether the IDs exist is for the caller, which expands the
// same field with ParseIDList. In "1-3, x, 5-4" the first piece passes, "x" is no number, and
// "5-4" fails because a range must not run backwards.
void TableChecks::IdList(const Table& t, const Row& r, std::size_t column, const char* name) {
    const std::string_view field = r.fields[column];
    std::size_t start = 0;
    while (start <= field.size()) {
        // Clamping to the field's size makes the last piece end there; start then becomes size + 1
        // and ends the loop. Without the clamp, npos + 1 would wrap to 0 and the loop would start
        // over.
        const std::size_t comma = std::min(field.find(',', start), field.size());
        const std::string_view piece = CsvReader::Trim(field.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        bool good;
        if (const std::size_t dash = piece.find('-'); dash != std::string_view::npos) {
            const auto a = CsvReader::ParseInt(CsvReader::Trim(piece.substr(0, dash)));
            const auto b = CsvReader::ParseInt(CsvReader::Trim(piece.substr(dash + 1)));
            good = a && b && *a <= *b;
        } else {
            good = CsvReader::ParseInt(piece).has_value();
        }
        if (!good)
            Error(t.file, r.line,
                  fmt::format("第 {0} 列 {1} 里的 \"{2}\" 不是 ID 或 ID 范围（如 3 或 1-3），游戏会忽略它", column + 1,
                              name, Shown(std::string(piece))));
    }
}

void TableChecks::Unique(const Table& t, const std::map<int, std::vector<int>>& linesById, const char* what) {
    if (!t.present) return;
    // A writer adding a row wants the next number nobody uses yet.
    const long long next = linesById.empty() ? 1 : std::max<long long>(linesById.rbegin()->first, 0) + 1;
    nextFreeIds.push_back({t.file, what, next});
    for (const auto& [id, lines] : linesById)
        for (std::size_t i = 1; i < lines.size(); ++i)
            Error(t.file, lines[i],
                  fmt::format("{0} {1} 重复：第 {2} 行和第 {3} 行都用了它（这张表下一个空闲的 ID 是 {4}）", what, id,
                              lines[0], lines[i], next));
}

// Nothing is cleared here, so a second call on the same object would append its findings and
// collected events to those of the first.
void TableChecks::Run(const Paths& paths) {
    CheckChat(paths);
    CheckWorkLog(paths);
}

// The tables are walked from the bottom up: characters, messages, groups, events. Each pass needs
// the ID map of the one before it, and message effects have to be recorded before the events'
// conditions are judged. Cross-checks are skipped when the table they refer to is absent, or one
// missing file would put a finding on nearly every row.
void TableChecks::CheckChat(const Paths& paths) {
    const Table chars = Read(paths.characters, 5, "角色表");
    const Table events = Read(paths.chatEvents, 5, "聊天事件表");
    const Table groups = Read(paths.messageGroups, 3, "消息组表");
    const Table messages = Read(paths.messages, 8, "消息表");

    std::map<int, std::vector<int>> charLines, eventLines, groupLines, messageLines;
    for (const Row& r : chars.rows) {
        int id = 0;
        if (Int(chars, r, 0, "characterID", id)) charLines[id].push_back(r.line);
        Bool(chars, r, 4, "isPlayer");
        if (!r.fields[3].empty() && !ChatTableParser::ParseHtmlColor(r.fields[3]))
            Warning(chars.file, r.line,
                    fmt::format("名字颜色 \"{0}\" 无法识别，会显示成白色（应写 #RRGGBB、#RGB 或颜色名）",
                                Shown(r.fields[3])));
        if (!r.fields[2].empty() && !ImageExists(r.fields[2]))
            Error(chars.file, r.line, fmt::format("头像图片 \"{0}\" 不存在", Shown(r.fields[2])));
    }
    for (const Row& r : messages.rows) {
        int id = 0;
        if (Int(messages, r, 0, "messageID", id)) messageLines[id].push_back(r.line);
        int sender = 0;
        if (Int(messages, r, 1, "senderID", sender) && chars.present && !charLines.count(sender))
            Error(messages.file, r.line, fmt::format("发送者 {0} 不在角色表里", sender));
        if (!r.fields[3].empty() && !CsvReader::ParseFloat(r.fields[3]))
            Error(messages.file, r.line,
                  fmt::format("延迟 \"{0}\" 不是数字（秒，小数点用 .），游戏会按 0 秒处理", Shown(r.fields[3])));
        Bool(messages, r, 6, "isPlayerMessage");
        // The comparison is exact, so "image" counts as not Image: a path next to it gets the
        // warning about a picture that won't show, and whether the picture exists isn't looked at.
        const bool image = r.fields[4] == "Image";
        if (image && r.fields[5].empty())
            Error(messages.file, r.line, "图片消息没有填图片路径");
        else if (image && !ImageExists(r.fields[5]))
            Error(messages.file, r.line, fmt::format("图片 \"{0}\" 不存在", Shown(r.fields[5])));
        else if (!image && !r.fields[5].empty())
            Warning(messages.file, r.line,
                    fmt::format("填了图片路径，但消息类型是 \"{0}\" 不是 Image（区分大小写），图片不会显示",
                                Shown(r.fields[4])));
        // Effects sit in an optional ninth column, past the eight that Read guarantees.
        if (r.fields.size() > 8)
            for (const std::string_view piece : ChatStoryLink::EffectItems(r.fields[8])) {
                const std::string item(piece);
                if (const std::string_view fire = ChatStoryLink::FiredEvent(item); !fire.empty()) {
                    const std::string target(fire);
                    if (!storyEvents.count(target))
                        Error(messages.file, r.line, fmt::format("效果要触发的故事事件 \"{0}\" 不存在", target));
                } else if (const std::size_t eq = item.find('='); eq != std::string::npos) {
                    // Only the first "=" splits, and both sides are trimmed: "mood = good" is
                    // stored as "mood" and "good". The conditions below are matched against these
                    // pairs, so they must be trimmed the same way.
                    variableWrites.emplace(std::string(CsvReader::Trim(std::string_view(item).substr(0, eq))),
                                           std::string(CsvReader::Trim(std::string_view(item).substr(eq + 1))));
                } else {
                    Error(messages.file, r.line,
                          fmt::format("效果 \"{0}\" 看不懂：应是 名=值 或 触发:事件ID，多项用分号隔开", Shown(item)));
                }
            }
    }
    std::set<int> choiceMessages, listedMessages, listedGroups;
    for (const Row& r : groups.rows) {
        int id = 0;
        if (Int(groups, r, 0, "groupID", id)) groupLines[id].push_back(r.line);
        const std::string& type = r.fields[1];
        if (type != "NonPlayerGroup" && type != "PlayerChoiceGroup" && type != "0" && type != "1")
            Error(groups.file, r.line,
                  fmt::format("组类型 \"{0}\" 无法识别（应是 NonPlayerGroup、PlayerChoiceGroup、0 或 1，区分大小写），"
                              "游戏会当作 NonPlayerGroup",
                              Shown(type)));
        IdList(groups, r, 2, "messageIDs");
        // Counts only messages that exist, so a reply group whose IDs are all unknown is reported
        // as having no options too.
        int options = 0;
        for (int m : CsvReader::ParseIDList(r.fields[2])) {
            if (messageLines.count(m)) {
                ++options;
                listedMessages.insert(m);
                // One reply group is enough to put a message here, even if other groups list it as
                // well; its text must then fit a reply button.
                if (ChatTableParser::ParseGroupType(type) == MessageGroupType::PlayerChoiceGroup)
                    choiceMessages.insert(m);
            } else if (messages.present) {
                Error(groups.file, r.line, fmt::format("消息 {0} 不在消息表里", m));
            }
        }
        if (ChatTableParser::ParseGroupType(type) == MessageGroupType::PlayerChoiceGroup && options == 0)
            Warning(groups.file, r.line, "回复组没有任何选项，玩家无从回复");
    }
    for (const Row& r : events.rows) {
        int id = 0, minute = 0;
        if (Int(events, r, 0, "eventID", id)) eventLines[id].push_back(r.line);
        // An event whose time doesn't parse is left out of chatEvents, since it has no minute to
        // go by.
        if (Int(events, r, 2, "triggerTime", minute)) chatEvents.push_back({events.file, r.line, minute, r.fields[1]});
        Bool(events, r, 3, "autoStart");
        IdList(events, r, 4, "groupIDs");
        if (groups.present)
            for (int g : CsvReader::ParseIDList(r.fields[4])) {
                listedGroups.insert(g);
                if (!groupLines.count(g)) Error(events.file, r.line, fmt::format("消息组 {0} 不在消息组表里", g));
            }
    }
    // Rows nothing lists never show.
    if (groups.present)
        for (const Row& r : messages.rows)
            if (auto id = CsvReader::ParseInt(r.fields[0]); id && !listedMessages.count(*id))
                Warning(messages.file, r.line, fmt::format("消息 {0} 不在任何消息组里，不会出现", *id));
    // Without the events table listedGroups is empty and each group would be called unused. IDs
    // that don't parse are passed over because Int has already reported them.
    if (events.present)
        for (const Row& r : groups.rows)
            if (auto id = CsvReader::ParseInt(r.fields[0]); id && !listedGroups.count(*id))
                Warning(groups.file, r.line, fmt::format("消息组 {0} 不在任何聊天事件里，不会出现", *id));

    // A condition that wants a value nothing ever writes can never hold: that chat event never plays.
    for (const Row& r : events.rows) {
        if (r.fields.size() <= 5) continue;
        for (const std::string_view piece : ChatStoryLink::Clauses(r.fields[5])) {
            const std::string clause(piece);
            // Clauses with "!=" aren't judged, because a value nobody writes doesn't make them
            // fail. This test must precede the search for "=", which would otherwise split "a!=b"
            // into "a!" and "b".
            if (clause.find("!=") != std::string::npos || chat_writing::IsSpecialClause(clause)) continue;
            const std::size_t eq = clause.find('=');
            // For a bare name eq is npos, and substr then takes the whole clause.
            const std::string name(CsvReader::Trim(std::string_view(clause).substr(0, eq)));
            const auto [first, last] = variableWrites.equal_range(name);
            // A bare name asks for some non-empty value; name=value asks for exactly that value.
            // If the only write is mood=good, "mood" and "mood=good" pass while "mood=bad" gets
            // the warning.
            const bool written = std::any_of(first, last, [&](const auto& w) {
                return eq == std::string::npos ? !w.second.empty()
                                               : w.second == CsvReader::Trim(std::string_view(clause).substr(eq + 1));
            });
            if (!written)
                Warning(events.file, r.line,
                        fmt::format(
                            "条件 \"{0}\" 永远不会成立：没有哪个回复效果或剧情步骤把它设成这样，这个聊天事件不会出现",
                            Shown(clause)));
        }
    }
    Unique(chars, charLines, "角色ID");
    Unique(events, eventLines, "聊天事件ID");
    Unique(groups, groupLines, "消息组ID");
    Unique(messages, messageLines, "消息ID");

    // Who speaks, and whether the reply buttons can hold what the player says.
    std::set<int> speakers;
    for (const Row& r : messages.rows) {
        int id = 0, sender = 0;
        if (auto v = CsvReader::ParseInt(r.fields[1])) speakers.insert(sender = *v);
        if (auto v = CsvReader::ParseInt(r.fields[0])) id = *v;
        if (choiceMessages.count(id) && !boxes::kChatReply.Fits(r.fields[2]))
            Warning(messages.file, r.line, "回复选项太长，回复按钮里放不下");
    }
    if (messages.present)
        for (const Row& r : chars.rows)
            // The chat's own system notices speak as "系统".
            if (auto id = CsvReader::ParseInt(r.fields[0]); id && !speakers.count(*id) && r.fields[1] != "系统")
                Warning(chars.file, r.line, fmt::format("角色 {0}（{1}）没有任何消息用到", *id, Shown(r.fields[1])));

    // The loader itself is the last word on whether a table reads.
    const struct {
        const Table& t;
        std::string error;
    } verdicts[] = {
        {chars, ChatTableParser::ParseCharacters(chars.text, chars.file).error()},
        {events, ChatTableParser::ParseChatEvents(events.text, events.file).error()},
        {groups, ChatTableParser::ParseMessageGroups(groups.text, groups.file).error()},
        {messages, ChatTableParser::ParseMessages(messages.text, messages.file).error()},
    };
    for (const auto& v : verdicts) {
        if (v.error.empty() || !v.t.present) continue;
        const int line = LineIn(v.error);
        const bool known = std::any_of(out_.begin(), out_.end(), [&](const ContentFinding& f) {
            return f.file == v.t.file && f.line == line && f.severity == ContentFinding::Severity::Error;
        });
        if (!known) Error(v.t.file, line, v.error);
    }
}

void TableChecks::CheckWorkLog(const Paths& paths) {
    const Table segs = Read(paths.timeSegments, 4, "工作日志时间段表");
    const Table questions = Read(paths.questions, 8, "工作日志问题表");
    // The correct-answer table is optional in the game.
    Table answers;
    // Read would report an absent file as an error, so it is called only once the file is known to
    // exist. The empty name keeps a table without rows from being reported.
    if (engine::Resources::FindFile(paths.correctAnswers, kTableExtensions))
        answers = Read(paths.correctAnswers, 2, "");

    std::map<int, std::vector<int>> segLines, questionLines;
    for (const Row& r : segs.rows) {
        int id = 0, minute = 0;
        if (Int(segs, r, 0, "段ID", id)) segLines[id].push_back(r.line);
        if (Int(segs, r, 2, "触发时间(分钟)", minute)) segments.push_back({segs.file, r.line, minute, r.fields[1]});
        Bool(segs, r, 3, "自动开始");
    }
    // A question may have several rows in the answer table, one per correct index, so indices are
    // collected per question. overrideLine keeps the first of those rows, since emplace doesn't
    // replace an existing entry.
    std::map<int, std::vector<int>> overrides;
    std::map<int, int> overrideLine;
    for (const Row& r : answers.rows) {
        int q = 0, index = 0;
        // Parsed apart from the condition below so that the index column is still checked when the
        // question ID is bad.
        const bool idOk = Int(answers, r, 0, "问题ID", q);
        if (Int(answers, r, 1, "正确答案索引", index) && idOk) {
            overrides[q].push_back(index);
            overrideLine.emplace(q, r.line);
        }
    }
    std::set<int> questionIds;
    for (const Row& r : questions.rows) {
        int id = 0, segment = 0;
        if (Int(questions, r, 0, "问题ID", id)) {
            questionLines[id].push_back(r.line);
            questionIds.insert(id);
        }
        if (Int(questions, r, 1, "所属段ID", segment) && segs.present && !segLines.count(segment))
            Error(questions.file, r.line, fmt::format("所属段 {0} 不在时间段表里，这道题不会出现", segment));
        // Empty options are left out, so indices count the filled ones only: "A", "", "C" gives
        // two options, and index 2 is out of range although it is C's column.
        std::vector<std::string> options;
        for (std::size_t c = 3; c <= 5; ++c)
            if (!r.fields[c].empty()) options.push_back(r.fields[c]);
        std::string_view field = r.fields[6];
        // Here "-" separates answers and isn't a range as in the chat's ID lists: "0-2" means
        // options 0 and 2, without 1. Empty pieces are skipped, so a trailing dash draws no
        // finding.
        for (std::size_t start = 0; start <= field.size();) {
            const std::size_t dash = std::min(field.find('-', start), field.size());
            const std::string_view piece = CsvReader::Trim(field.substr(start, dash - start));
            start = dash + 1;
            if (!piece.empty() && !CsvReader::ParseInt(piece))
                Error(questions.file, r.line,
                      fmt::format("正确答案索引里的 \"{0}\" 不是数字（多个答案用 - 分隔，如 0-2），游戏会忽略它",
                                  Shown(std::string(piece))));
        }
        if (r.fields.size() > 8 && !r.fields[8].empty() && !CsvReader::ParseInt(r.fields[8]))
            Error(questions.file, r.line,
                  fmt::format("时间消耗 \"{0}\" 不是整数（分钟），游戏会按 2 分钟处理", Shown(r.fields[8])));
        // Rows in the answer table replace the question's own indices, they don't add to them: a
        // question with "0" and answer rows 1 and 2 has 1 and 2 correct. The range warning then
        // points at the first answer row, where the writer has to make the change.
        const auto over = overrides.find(id);
        const std::vector<int> correct =
            over != overrides.end() ? over->second : LogTableParser::ParseCorrectIndices(r.fields[6]);
        const int correctLine = over != overrides.end() ? overrideLine[id] : r.line;
        const std::string& correctFile = over != overrides.end() ? answers.file : questions.file;
        for (int index : correct)
            if (index < 0 || index >= static_cast<int>(options.size()))
                Warning(correctFile, correctLine,
                        fmt::format("问题 {0} 的正确答案索引 {1} 超出范围：它只有 {2} 个选项（从 0 数起）", id, index,
                                    options.size()));
        if (!boxes::kWorkLogQuestion.Fits(r.fields[2]))
            Warning(questions.file, r.line, "问题文本太长，工作日志的问题栏里放不下");
        for (const std::string& o : options)
            if (!boxes::kWorkLogOption.Fits(o))
                Warning(questions.file, r.line, fmt::format("选项 \"{0}\" 太长，答案按钮里放不下", Shown(o)));
    }
    // Needs the complete questionIds, hence a pass of its own after the questions.
    if (questions.present)
        for (const Row& r : answers.rows)
            if (auto q = CsvReader::ParseInt(r.fields[0]); q && !questionIds.count(*q))
                Error(answers.file, r.line, fmt::format("问题 {0} 不在问题表里", *q));
    Unique(segs, segLines, "段ID");
    // The answer table gets no such check, because a repeated question ID there is how a question
    // has more than one correct answer.
    Unique(questions, questionLines, "问题ID");

    const struct {
        const Table& t;
        std::string error;
    } verdicts[] = {
        {segs, LogTableParser::ParseTimeSegments(segs.text, segs.file).error()},
        {questions, LogTableParser::ParseQuestions(questions.text, questions.file).error()},
        {answers, LogTableParser::ParseCorrectAnswers(answers.text, answers.file).error()},
    };
    // Same rule as for the chat tables: the parser's message is added only when its line has no
    // Error yet. An absent answer table is skipped by the test on present.
    for (const auto& v : verdicts) {
        if (v.error.empty() || !v.t.present) continue;
        const int line = LineIn(v.error);
        const bool known = std::any_of(out_.begin(), out_.end(), [&](const ContentFinding& f) {
            return f.file == v.t.file && f.line == line && f.severity == ContentFinding::Severity::Error;
        });
        if (!known) Error(v.t.file, line, v.error);
    }
}
