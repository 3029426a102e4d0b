/*
 * Finds problems in the game's tables and configs, and puts freshly read content into the running
 * game. Check reads each source anew, gathers what is wrong into one list and drops the parsed
 * data; LoadedProblems lists what the chat and log managers already hold, in the same sorted form.
 * Apply is the step that changes state: it refuses first, then refreshes the managers, then
 * rebuilds the desk if that scene is active. It does not call Check, so a caller who wants errors
 * to block a reload has to look at them beforehand. Fingerprint boils a directory tree down to one
 * number to compare between calls.
 */
#include "scenes/ContentReload.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEventCatalog.h"
#include "Jam/JamLotteryConfig.h"
#include "Jam/JamLotteryEffectConfig.h"
#include "Jam/JamLotteryLevelConfig.h"
#include "Jam/JamTargetTable.h"
#include "Jam/JamTeammateConfig.h"
#include "Jam/JamTextConfig.h"
#include "SaveSystem/SaveManager.h"
#include "chat/ChatDataManager.h"
#include "chat/ChatTableParser.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/CsvReader.h"
#include "platform/io/Resources.h"
#include "platform/io/TableRowReader.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingContent.h"
#include "scenes/EpilogueScript.h"
#include "scenes/Scenes.h"
#include "shell/SceneLoader.h"
#include "story/EventManager.h"
#include "story/StoryEventList.h"
#include "worklog/LogDataManager.h"
#include "worklog/LogTableParser.h"

using engine::ContentFinding;
using Severity = engine::ContentFinding::Severity;

namespace scenes {

namespace {

// ChatTables fills this by position, so the member order must match its brace list. These defaults
// carry no extension while the log ones do; CheckTable accepts both.
struct ChatPaths {
    std::string characters = "Data/Chat/Characters", events = "Data/Chat/ChatEvents",
                groups = "Data/Chat/MessageGroups", messages = "Data/Chat/Messages";
};
struct LogPaths {
    std::string segments = "Data/TimeSegments.csv", questions = "Data/Questions.csv",
                answers = "Data/CorrectAnswers.csv";
};

// The paths the running loaders read (a scene may configure others), else their defaults.
ChatPaths ChatTables() {
    ChatPaths p;
    if (const ChatDataManager* chat = ChatDataManager::Instance())
        p = {chat->charactersCSV, chat->chatEventsCSV, chat->messageGroupsCSV, chat->messagesCSV};
    return p;
}

LogPaths LogTables() {
    LogPaths p;
    if (const LogDataManager* log = LogDataManager::Instance())
        p = {log->timeSegmentsCSV, log->questionsCSV, log->correctAnswersCSV};
    return p;
}

// Only a lower-case ending is cut: "Data/Questions.csv" has 18 characters and is resized to 14,
// "Data/Questions". A path without it comes back unchanged.
std::string WithoutCsv(std::string path) {
    if (path.ends_with(".csv")) path.resize(path.size() - 4);
    return path;
}

// One table as its loader would read it: missing, unreadable, or a row whose
// quotes the reader cannot take as written.
template <class Parse>
void CheckTable(const std::string& path, const char* missing, bool required, Parse parse,
                std::vector<ContentFinding>& out) {
    const std::string file = engine::TableRowReader::TableFile(path);
    const auto text = engine::Resources::LoadText(WithoutCsv(path));
    if (!text || text.value().empty()) {
        if (required) out.push_back({file, 0, Severity::Error, missing + path});
        return;
    }
    // Quote problems are gathered in a pass of their own, one finding for each bad row, because
    // the parser below hands back a single failure. Both passes run, so one table can add findings
    // from each.
    engine::CsvReader rows(text.value());
    while (rows.Next())
        if (std::string problem = rows.Problem(); !problem.empty())
            out.push_back({file, rows.LineNumber(), Severity::Error, std::move(problem)});
    ContentFinding failure;
    if (!parse(text.value(), path, &failure)) out.push_back(std::move(failure));
}

template <class Config>
void CheckConfig(std::vector<ContentFinding>& out) {
    const auto loaded = Config::Load();
    if (loaded) return;
    const std::string file = std::string(Config::kResourcePath) + ".json";
    // With file "A.json", the message "A.json: bad value" loses 0 + 6 + 2 characters and becomes
    // "bad value". Text in front of the file name goes too; a message without the name stays
    // whole.
    std::string message = loaded.error();
    // The loader names its file in front; the panel names it already.
    if (const std::size_t own = message.find(file + ": "); own != std::string::npos)
        message.erase(0, own + file.size() + 2);
    out.push_back({file, 0, Severity::Error, std::move(message)});
}

// Orders by file, then line; findings on the same line keep the order they were found in. Sorting
// has to come first because unique compares neighbours only. Severity is not compared, so of two
// neighbours alike in the rest the first one stays.
void Sort(std::vector<ContentFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const ContentFinding& a, const ContentFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    findings.erase(std::unique(findings.begin(), findings.end(),
                               [](const ContentFinding& a, const ContentFinding& b) {
                                   return a.file == b.file && a.line == b.line && a.message == b.message;
                               }),
                   findings.end());
}

}  // namespace

std::vector<ContentFinding> ContentReload::Check() {
    std::vector<ContentFinding> out;
    const ChatPaths chat = ChatTables();
    CheckTable(chat.characters, "无法加载角色数据: ", true, &ChatTableParser::ParseCharacters, out);
    CheckTable(chat.events, "无法加载聊天事件数据: ", true, &ChatTableParser::ParseChatEvents, out);
    CheckTable(chat.groups, "无法加载消息组数据: ", true, &ChatTableParser::ParseMessageGroups, out);
    CheckTable(chat.messages, "无法加载消息数据: ", true, &ChatTableParser::ParseMessages, out);
    const LogPaths log = LogTables();
    CheckTable(log.segments, "无法加载时间段数据: ", true, &LogTableParser::ParseTimeSegments, out);
    CheckTable(log.questions, "无法加载问题数据: ", true, &LogTableParser::ParseQuestions, out);
    // Not required, so the empty message is never shown. The lambda fits the parser's extra
    // argument to the three CheckTable passes.
    CheckTable(
        log.answers, "", false,
        [](std::string_view text, std::string_view table, ContentFinding* failure) {
            return LogTableParser::ParseCorrectAnswers(text, table, nullptr, failure);
        },
        out);

    const auto take = [&out](const std::vector<ContentFinding>& findings) {
        out.insert(out.end(), findings.begin(), findings.end());
    };
    take(StoryEventList::Load().findings);
    take(DesktopContent::Load().findings);
    std::vector<ContentFinding> playlist;
    DesktopContent::LoadPlaylist(playlist);
    take(playlist);
    take(EndingContent::Load().findings);
    take(EpilogueScript::Load().findings);
    CheckConfig<Jam::JamDirectionConfig>(out);
    CheckConfig<Jam::JamEventCatalog>(out);
    CheckConfig<Jam::JamLotteryConfig>(out);
    CheckConfig<Jam::JamLotteryEffectConfig>(out);
    CheckConfig<Jam::JamLotteryLevelConfig>(out);
    CheckConfig<Jam::JamTargetTable>(out);
    CheckConfig<Jam::JamTeammateConfig>(out);
    CheckConfig<Jam::JamEconomyConfig>(out);
    CheckConfig<Jam::JamTextConfig>(out);
    Sort(out);
    return out;
}

// Reads no files itself. Each insert calls LoadProblems twice, so both calls must refer to the
// same container for the iterators to pair up.
std::vector<ContentFinding> ContentReload::LoadedProblems() {
    std::vector<ContentFinding> out;
    if (const ChatDataManager* chat = ChatDataManager::Instance())
        out.insert(out.end(), chat->LoadProblems().begin(), chat->LoadProblems().end());
    if (const LogDataManager* log = LogDataManager::Instance())
        out.insert(out.end(), log->LoadProblems().begin(), log->LoadProblems().end());
    Sort(out);
    return out;
}

int ContentReload::ErrorCount(const std::vector<ContentFinding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const ContentFinding& f) { return f.severity == Severity::Error; }));
}

// Every refusal comes before the first change, so false means nothing was replaced. The reason may
// be null and is left untouched on success.
bool ContentReload::Apply(std::string* refusal) {
    const auto refuse = [refusal](const char* why) {
        if (refusal) *refusal = why;
        return false;
    };
    // Half-restored managers would take the new tables into a state that is part old, part loaded.
    if (const auto* saves = SaveSystem::SaveManager::Instance(); saves && saves->GetLoadOperationStatus())
        return refuse("正在读取存档，读完再重新载入");
    // The loader is needed only on the desk; in other scenes the managers are refreshed and no
    // scene is rebuilt.
    const bool onDesk = engine::SceneManager::GetActiveSceneName() == kDesktop;
    SceneLoader* loader = SceneLoader::Instance();
    if (onDesk && !loader) return refuse("没有场景加载器，无法重建桌面");

    // An empty story list falls back to the built-in events. The emptiness test is evaluated
    // before the move, so it sees the full list.
    if (EventManager* events = EventManager::Instance()) {
        StoryEventList story = StoryEventList::Load();
        events->ReplaceEvents(story.events.empty() ? EventManager::BuiltInEvents() : std::move(story.events));
    }
    if (ChatDataManager* chat = ChatDataManager::Instance()) {
        chat->spriteCache.clear();  // an avatar drawn again is read again
        chat->LoadAllData();
    }
    if (LogDataManager* log = LogDataManager::Instance()) log->LoadAllData();
    // The desk reads its windows, mails and pages as it is built; its chat and
    // work log hand what they hold to the new ones, which rebuild it from the new tables.
    if (onDesk) loader->ReloadCurrentScene();
    engine::Log::Info("[Writer] 内容已重新载入");
    return true;
}

// File contents are not read, so an edit that keeps path, size and time gives the same number. If
// no file is found or the root cannot be opened, the starting value comes back.
std::uint64_t ContentReload::Fingerprint(const std::string& root) {
    namespace fs = std::filesystem;
    // FNV-1a over every file's path, size and time of change.
    std::uint64_t h = 1469598103934665603ull;
    // The cast matters where char is signed: byte 0xE6 would otherwise widen to a negative number
    // and flip the upper bits as well. The unsigned product wraps modulo 2^64.
    const auto mix = [&h](std::string_view bytes) {
        for (const char c : bytes) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    };
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that a file vanishing mid-walk does not end the loop; an error in
        // ec does, leaving the hash of what was seen so far.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto size = it->file_size(fileEc);
        const auto time = it->last_write_time(fileEc).time_since_epoch().count();
        mix(it->path().native());
        // The separators keep the fields apart: size 1 with time 23 and size 12 with time 3 would
        // both read "123" without them.
        mix(fmt::format("|{0}|{1};", size, time));
    }
    return h;
}

}  // namespace scenes
