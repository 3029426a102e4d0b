/*
 * Cross-reads the chat's message group, message and event tables, scans the content folders line
 * by line, and adds what it finds to the caller's list as warnings. CheckReplies judges conditions
 * against the `writes` map, so AddDesktopFacts and the other writers must have filled it first. It
 * splits each condition into clauses, sorts them into reply clauses, number comparisons and plain
 * name=value clauses, and remembers which options are asked about to decide afterwards whether a
 * choice matters. CheckChinesePunctuation needs none of that and works on raw text. Both read
 * below engine::Resources::Root(), which must already point at the content.
 */
#include "tools/content_check/ChatWritingChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "chat/ChatTableParser.h"
#include "platform/io/CsvReader.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Resources.h"
#include "scenes/StoryFacts.h"

using engine::ContentFinding;
using engine::CsvReader;

namespace chat_writing {

namespace {

constexpr std::string_view kTableExtensions[] = {".csv", ".txt", ".json", ".bytes"};

void Warn(std::vector<ContentFinding>& out, const std::string& file, int line, std::string message) {
    out.push_back({file, line, ContentFinding::Severity::Warning, std::move(message)});
}

// Splits a condition at the ASCII & and at its full-width form, trims the pieces and drops empty
// ones: "选了:12 & 日志<3 &" gives "选了:12" and "日志<3".
std::vector<std::string> Clauses(std::string_view condition) {
    std::vector<std::string> pieces;
    std::string current;
    const auto flush = [&] {
        if (auto t = CsvReader::Trim(current); !t.empty()) pieces.emplace_back(t);
        current.clear();
    };
    for (std::size_t i = 0; i < condition.size();) {
        if (condition[i] == '&') {
            flush();
            ++i;
        } else if (condition.substr(i, 3) == "＆") {
            flush();
            // The full-width ampersand is three bytes long in UTF-8; a smaller step would leave
            // its tail at the head of the next clause.
            i += 3;
        } else {
            // Copying byte by byte keeps Chinese characters whole, because no byte inside a
            // multi-byte UTF-8 sequence equals '&'.
            current += condition[i++];
        }
    }
    // The last clause has no separator behind it, so it is still in `current` here.
    flush();
    return pieces;
}

// "选了:12" or "没选：12": the message ID.
std::optional<int> ReplyClause(std::string_view clause) {
    // The colon may be ASCII or full-width. The result is empty both when no prefix matches and
    // when no number follows it, and CheckReplies treats the two alike.
    for (std::string_view prefix : {"选了:", "选了：", "没选:", "没选："})
        if (clause.starts_with(prefix)) return CsvReader::ParseInt(CsvReader::Trim(clause.substr(prefix.size())));
    return std::nullopt;
}

// Looser than ReplyClause on purpose of routing: a clause such as "选了12", with its colon
// forgotten, still lands in the reply branch and is reported there rather than being taken for a
// variable name.
bool IsReplyPrefix(std::string_view clause) {
    return clause.starts_with("选了") || clause.starts_with("没选");
}

// "日志<3": the variable's name, when the clause compares it with a number.
std::optional<std::string> Compared(std::string_view clause) {
    // The two-character operators must be tried first: "日志<=3" split at "<" would leave "=3" to be
    // parsed as the number.
    for (std::string_view op : {"<=", ">=", "<", ">"})
        if (const auto at = clause.find(op); at != std::string_view::npos) {
            if (!CsvReader::ParseInt(CsvReader::Trim(clause.substr(at + op.size())))) return std::nullopt;
            return std::string(CsvReader::Trim(clause.substr(0, at)));
        }
    return std::nullopt;
}

// Turns a table path into the file name shown in findings, relative to the resource root: with
// root "content", "content/Data/a.csv" becomes "Data/a.csv". When no file is found the name falls
// back to the path with ".csv" added, so a finding still has something to point at.
std::string FileOf(const std::string& path) {
    const auto file = engine::Resources::FindFile(path, kTableExtensions);
    if (!file) return path + ".csv";
    const std::string root = engine::Resources::Root();
    return file->starts_with(root + "/") ? file->substr(root.size() + 1) : *file;
}

}  // namespace

// Uses the same two tests by which CheckReplies picks out its special clauses. Keep them in step,
// or a clause could be judged by both checks or by neither.
bool IsSpecialClause(const std::string& clause) {
    return IsReplyPrefix(clause) || Compared(clause).has_value();
}

// The map is a multimap because one variable can take several values; a plain clause in
// CheckReplies is reachable when it equals one of them.
void AddDesktopFacts(const scenes::DesktopContent& desktop, std::multimap<std::string, std::string>& writes) {
    namespace facts = scenes::story_facts;
    for (const char* value : {"是", "否", "被迫"}) writes.emplace(facts::kMainGod, value);
    for (const char* value : {"排到了", "黑屏"}) writes.emplace(facts::kQueue, value);
    writes.emplace(facts::kShop, "被拒");
    // One entry is enough for a count, since a number comparison looks up the name alone and
    // ignores the stored value.
    writes.emplace(facts::kWorkLog, "0");  // counts: any number
    writes.emplace(facts::kQueueCount, "10086");
    // Each mail has a variable of its own, the prefix followed by its window name, and the desktop
    // sets it to this one value.
    for (const auto& mail : desktop.mails) writes.emplace(facts::kReadPrefix + mail.window, "是");
}

// Goes through the tables in stages: read the sharedReply column, collect options and conditions,
// judge each clause, then judge each reply group. The last stage depends on the set of named
// options that the clause stage fills.
void CheckReplies(const TableChecks::Paths& paths, const std::multimap<std::string, std::string>& writes,
                  std::vector<ContentFinding>& out) {
    const std::string groupsFile = FileOf(paths.messageGroups), messagesFile = FileOf(paths.messages),
                      eventsFile = FileOf(paths.chatEvents);
    const auto groupsText = engine::Resources::LoadText(paths.messageGroups);
    const auto messagesText = engine::Resources::LoadText(paths.messages);
    const auto eventsText = engine::Resources::LoadText(paths.chatEvents);
    if (!groupsText || !messagesText || !eventsText) return;  // reported as missing by the table checks
    const auto groupsRead = ChatTableParser::ParseMessageGroups(groupsText.value(), groupsFile);
    const auto messagesRead = ChatTableParser::ParseMessages(messagesText.value(), messagesFile);
    const auto eventsRead = ChatTableParser::ParseChatEvents(eventsText.value(), eventsFile);
    if (!groupsRead || !messagesRead || !eventsRead) return;  // the loader's own error is reported
    // These pointers borrow from the parse results above, which live until the function returns.
    const auto* groups = &groupsRead.value();
    const auto* messages = &messagesRead.value();
    const auto* events = &eventsRead.value();

    // The fourth column of a group row, as written: "true" marks follow-ups meant for every option.
    std::map<int, bool> shared;
    // The raw text is read a second time here because the column is wanted as its author wrote it,
    // including values that are neither true nor false.
    CsvReader rows(groupsText.value());
    while (rows.Next()) {
        const auto& f = rows.Fields();
        // Rows with a short or blank fourth column stay out of the map, which the group stage
        // below treats the same as false.
        if (f.size() < 4 || f[3].empty()) continue;
        const auto id = CsvReader::ParseInt(f[0]);
        const auto flag = CsvReader::ParseBool(f[3]);
        if (!flag)
            Warn(out, groupsFile, rows.LineNumber(),
                 fmt::format("sharedReply 列 \"{0}\" 看不懂（应是 true 或 false），按 false 处理",
                             CsvReader::ShownValue(f[3])));
        // An unreadable flag is stored as false after its warning. A row whose ID is not a number
        // stores nothing, and if an ID occurs twice the later flagged row wins.
        if (id) shared[*id] = flag.value_or(false);
    }

    // Reply options by message ID, and every condition of the chat with where it is written.
    std::set<int> options;
    // Messages of other group types are left out, so a reply clause naming an ordinary line is
    // reported even though that message exists.
    for (const auto& g : groups->list)
        if (g->groupType == MessageGroupType::PlayerChoiceGroup)
            for (int id : g->messageIDs) options.insert(id);
    // Carries the place along with the text so that a warning can point at the author's row. The
    // file name also tells a message's condition from an event's.
    struct Condition {
        std::string file;
        int line = 0;
        std::string text;
    };
    std::vector<Condition> conditions;
    for (const auto& m : messages->list)
        if (!m->condition.empty()) conditions.push_back({messagesFile, m->sourceLine, m->condition});
    for (const auto& e : events->list)
        if (!e->condition.empty()) conditions.push_back({eventsFile, e->sourceLine, e->condition});

    std::set<int> named;  // reply options some condition asks about
    for (const Condition& c : conditions) {
        const bool onMessage = c.file == messagesFile;
        for (const std::string& clause : Clauses(c.text)) {
            if (IsReplyPrefix(clause)) {
                const auto id = ReplyClause(clause);
                // 选了:12 and 没选:12 are held to the same rule: 12 must be an option of some choice
                // group. If it is, it goes into `named`, which later proves that the chat reacts
                // to that option.
                if (!id || !options.count(*id))
                    Warn(out, c.file, c.line,
                         fmt::format("条件 \"{0}\" 里的消息不是任何回复组的选项，永远不会成立（写 选了:消息ID）",
                                     CsvReader::ShownValue(clause)));
                else
                    named.insert(*id);
                continue;
            }
            // The limit itself is not judged: "日志<3" passes as soon as the name before the
            // operator has an entry in `writes`.
            if (const auto name = Compared(clause)) {
                if (!writes.count(*name))
                    Warn(out, c.file, c.line,
                         fmt::format("条件 \"{0}\" 比较的变量 \"{1}\" 没有任何地方设置，按 0 算",
                                     CsvReader::ShownValue(clause), *name));
                continue;
            }
            // Events' plain clauses are checked with the event table.
            if (!onMessage || clause.find("!=") != std::string::npos) continue;
            // "主神=是" splits into a name and a value that must match a written one. Without "=",
            // `eq` is npos, so substr takes the whole clause as the name and one non-empty written
            // value is enough.
            const std::size_t eq = clause.find('=');
            const std::string name(CsvReader::Trim(std::string_view(clause).substr(0, eq)));
            const auto [first, last] = writes.equal_range(name);
            const bool written = std::any_of(first, last, [&](const auto& w) {
                return eq == std::string::npos ? !w.second.empty()
                                               : w.second == CsvReader::Trim(std::string_view(clause).substr(eq + 1));
            });
            if (!written)
                Warn(out, c.file, c.line,
                     fmt::format("条件 \"{0}\" 永远不会成立：没有哪个回复效果、剧情步骤或桌面操作把它设成这样，"
                                 "这一行不会出现",
                                 CsvReader::ShownValue(clause)));
        }
    }

    // A choice that changes nothing and that nothing after it answers: the player's pick goes unheard.
    std::set<int> reported;
    for (const auto& g : groups->list) {
        std::vector<const TableChatMessage*> choices;
        // IDs without a message row are skipped here, so the counts below cover options that
        // exist.
        for (int id : g->messageIDs)
            if (const auto m = messages->byID.find(id); m != messages->byID.end()) choices.push_back(m->second.get());
        if (g->groupType != MessageGroupType::PlayerChoiceGroup || choices.size() < 2) continue;
        // The desktop's chat has three reply buttons; options offered beyond them never show.
        constexpr std::size_t kReplyButtons = 3;
        // Options with a condition are not counted, since they may not be offered together with
        // the rest. Five options of which two are conditional leave three and pass; four
        // unconditional ones give the warning.
        if (std::count_if(choices.begin(), choices.end(), [](const TableChatMessage* m) {
                return m->condition.empty();
            }) > static_cast<std::ptrdiff_t>(kReplyButtons))
            Warn(out, groupsFile, g->sourceLine,
                 fmt::format("回复组 {0} 同时给出的选项超过 {1} 个，群聊只有 {1} 个回复按钮，多出来的不会出现",
                             g->groupID, kReplyButtons));
        // sharedReply silences the warning below but not the button count above. Testing count
        // first keeps operator[] from adding entries for groups without a flag.
        if (shared.count(g->groupID) && shared[g->groupID]) continue;
        // One option that sets something, or that some condition asks about, is enough for the
        // whole group to count as answered.
        const bool branches = std::any_of(choices.begin(), choices.end(), [&](const TableChatMessage* m) {
            return !m->specialFlag.empty() || named.count(m->messageID);
        });
        // The insert runs only for groups that do not branch, and it lets a repeated group ID be
        // reported once.
        if (branches || !reported.insert(g->groupID).second) continue;
        Warn(out, groupsFile, g->sourceLine,
             fmt::format("回复组 {0} 的选项什么都不改变，后面的台词也不看玩家选了哪个：给选项写各自的接话"
                         "（消息的条件列写 选了:消息ID），或确认接话对每个选项都合适后在 sharedReply 列写 true",
                         g->groupID));
    }
}

namespace {

// A lead byte of a three-byte UTF-8 sequence in U+4E00..U+9FFF: the line is Chinese.
bool HasHan(std::string_view line) {
    // U+4E00 is encoded E4 B8 80 and U+9FFF is E9 BF BF. Continuation bytes end at BF, so they
    // cannot be mistaken for a lead byte, and full-width punctuation, which starts with E3 or EF,
    // does not make a line Chinese. The cast matters where char is signed, as these bytes would be
    // negative.
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE4 && b <= 0xE9;
    });
}

// A position past the end gives false, so callers may pass i + 1 at the last character; they guard
// i - 1 themselves.
bool NonAscii(std::string_view line, std::size_t at) {
    return at < line.size() && static_cast<unsigned char>(line[at]) >= 0x80;
}

// A quote that is part of the text, not one that opens or closes a field: a writer's quotation mark.
bool QuoteInsideText(std::string_view line, std::size_t at) {
    // In `12,"你好",3` both quotes touch a comma and belong to the CSV, while those in `他说"好"了` do
    // not. '\r' counts as the end because lines are split at '\n' alone.
    const bool opensField = at == 0 || line[at - 1] == ',';
    const bool closesField = at + 1 >= line.size() || line[at + 1] == ',' || line[at + 1] == '\r';
    return !opensField && !closesField;
}

// Gives at most one ellipsis warning and one quote warning per line, however many there are.
void CheckLine(std::vector<ContentFinding>& out, const std::string& file, int number, std::string_view line,
               bool json) {
    if (!HasHan(line)) return;
    if (line.find("...") != std::string_view::npos) Warn(out, file, number, "中文里用了英文省略号 ...，应写 ……");
    bool quote = false;
    for (std::size_t i = 0; i < line.size() && !quote; ++i) {
        // Bare double quotes in JSON delimit strings, so an escaped one is what marks a quotation
        // in the text.
        if (json && line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') quote = true;
        if (!json && line[i] == '"' && (NonAscii(line, i + 1) || (i > 0 && NonAscii(line, i - 1))) &&
            QuoteInsideText(line, i))
            quote = true;
        // An apostrophe counts only when it touches a non-ASCII character, so "don't" within a
        // Chinese line passes.
        if (line[i] == '\'' && (NonAscii(line, i + 1) || (i > 0 && NonAscii(line, i - 1)))) quote = true;
    }
    if (quote) Warn(out, file, number, "中文里用了英文引号，应写 “ ” 或「 」");
}

}  // namespace

void CheckChinesePunctuation(std::vector<ContentFinding>& out) {
    namespace fs = std::filesystem;
    const fs::path root = engine::Resources::Root();
    std::vector<fs::path> files;
    for (const char* folder : {"Data", "Jam"}) {
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec))
            if (entry.is_regular_file() && (entry.path().extension() == ".csv" || entry.path().extension() == ".json"))
                files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the findings come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        // A file that cannot be read becomes empty text, which yields no findings here.
        const std::string text = engine::LocalFile::ReadAll(path).value_or(std::string());
        const std::string file = fs::relative(path, root).generic_string();
        const bool json = path.extension() == ".json";
        std::size_t start = 0;
        // `start` passes the size after the last line, which ends the loop: "a\nb" has size 3 and
        // is read at 0 and 2, then start is 4. A trailing newline adds one empty line, which
        // CheckLine ignores.
        for (int number = 1; start <= text.size(); ++number) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            CheckLine(out, file, number, std::string_view(text).substr(start, end - start), json);
            start = end + 1;
        }
    }
}

}  // namespace chat_writing
