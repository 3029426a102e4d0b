/*
 * Reads the tables one after another, keeping each as a list and an id lookup over the same
 * records, then turns the ids in those records into pointers. The load is a sequence that waits
 * while pictures are fetched, so lookups made before OnDataLoaded can meet new rows that are not
 * linked yet. Linking has to come last because it needs the characters, events, groups and
 * messages together. Pictures pass through one cache shared by preloading and linking, and
 * problems gather in one list that each load empties first.
 */
#include "chat/ChatDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "chat/ChatTableParser.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

using engine::Log;
using engine::Sequence;

namespace {

// The parsed rows of one table, or nothing (after its error line) when the
// table is missing or unreadable; the caller then keeps its old list.
template <class T>
std::optional<ChatTableParser::Rows<T>> ReadTable(const std::string& text, const std::string& path,
                                                  const char* missingError,
                                                  ChatTableParser::Table<T> (*parse)(std::string_view, std::string_view,
                                                                                     engine::ContentFinding*),
                                                  std::vector<engine::ContentFinding>& findings) {
    if (text.empty()) {
        findings.push_back(
            {engine::TableRowReader::TableFile(path), 0, engine::ContentFinding::Severity::Error, missingError + path});
        Log::Error(findings.back().message);
        return std::nullopt;
    }
    engine::ContentFinding failure;
    auto parsed = parse(text, path, &failure);
    if (!parsed) {
        findings.push_back(std::move(failure));
        Log::Error(parsed.error());
        return std::nullopt;
    }
    return std::move(parsed).value();
}

}  // namespace

void ChatDataManager::Awake() {
    ClaimInstance(true);
}

void ChatDataManager::Start() {
    if (loadOnStart) LoadAllData();
}

void ChatDataManager::LoadAllData() {
    // The old sequence is stopped first; otherwise two loads would take turns writing the same
    // lists and findings.
    if (loading_.IsRunning()) StopSequence(loading_);
    loading_ = StartSequence(LoadAllDataSequence());
}

Sequence ChatDataManager::LoadAllDataSequence() {
    Log::Info("开始加载群聊系统数据...");
    loadProblems_.clear();
    co_await LoadCharacters();
    LoadChatEvents();
    LoadMessageGroups();
    co_await LoadMessages();
    // Both preloads have been awaited by now, so the LoadSprite calls made while linking find the
    // pictures that loaded in the cache.
    AssociateData();
    Log::Info("群聊数据加载完成: {0} 个角色, {1} 个事件, {2} 条消息", characters.size(),
              chatEvents ? chatEvents->size() : 0, allMessages.size());
    OnDataLoaded.Invoke();
}

Sequence ChatDataManager::LoadCharacters() {
    auto rows = ReadTable(LoadCSVData(charactersCSV), charactersCSV,
                          "无法加载角色数据: ", &ChatTableParser::ParseCharacters, loadProblems_);
    // Leaving here keeps the previous list and lookup as a matching pair, and skips the preload;
    // the sequence that awaits this one still goes on to the next table.
    if (!rows) co_return;
    characters = std::move(rows->list);
    characterDict = std::move(rows->byID);
    co_await PreloadCharacterAvatars();
}

void ChatDataManager::LoadChatEvents() {
    auto rows = ReadTable(LoadCSVData(chatEventsCSV), chatEventsCSV,
                          "无法加载聊天事件数据: ", &ChatTableParser::ParseChatEvents, loadProblems_);
    if (!rows) return;
    chatEvents = std::make_shared<ChatEventList>(std::move(rows->list));
    eventDict = std::move(rows->byID);
}

void ChatDataManager::LoadMessageGroups() {
    auto rows = ReadTable(LoadCSVData(messageGroupsCSV), messageGroupsCSV,
                          "无法加载消息组数据: ", &ChatTableParser::ParseMessageGroups, loadProblems_);
    if (!rows) return;
    messageGroups = std::move(rows->list);
    groupDict = std::move(rows->byID);
}

Sequence ChatDataManager::LoadMessages() {
    auto rows = ReadTable(LoadCSVData(messagesCSV), messagesCSV, "无法加载消息数据: ", &ChatTableParser::ParseMessages,
                          loadProblems_);
    if (!rows) co_return;
    allMessages = std::move(rows->list);
    messageDict = std::move(rows->byID);
    co_await PreloadMessageImages();
}

// Only the streaming source adds the extension: "Data/Chat/Messages" is read as
// "Data/Chat/Messages.csv" there and passed on unchanged for Resources. A failed read comes back
// as an empty string, which ReadTable reports.
std::string ChatDataManager::LoadCSVData(const std::string& path) const {
    switch (dataSource) {
        case DataSource::Resources:
            return engine::Resources::LoadText(path).value_or(std::string());
        case DataSource::StreamingAssets:
            // Read as a plain file: inside a phone's package the folder is no directory and the table counts as
            // missing.
            return engine::Resources::ReadStreamingAsset(path + ".csv").value_or(std::string());
    }
    return std::string();
}

// The log line has the position appended to its text, while the stored finding keeps table and
// line as fields and the bare message. The message is moved away last, after the log has used it.
void ChatDataManager::Warn(const std::string& table, int line, std::string message) {
    Log::Warning(message + engine::TableRowReader::Where(ChatTableParser::kFamily, table, line));
    loadProblems_.push_back({engine::TableRowReader::TableFile(table), line, engine::ContentFinding::Severity::Warning,
                             std::move(message)});
}

void ChatDataManager::AssociateData() {
    // A reference that leads nowhere is skipped; each is reported once, at the row that makes it.
    const auto missing = [this](const std::string& table, int line, const std::string& owner, const char* target,
                                int id) {
        Warn(table, line, engine::TableRowReader::MissingReference(owner, target, id));
    };
    // Senders are checked in a pass of their own, so a message listed in several groups is
    // reported once and one listed in no group is still checked.
    for (const auto& msg : allMessages)
        if (!characterDict.contains(msg->senderID))
            missing(messagesCSV, msg->sourceLine, fmt::format("消息 {0}", msg->messageID), "发送者", msg->senderID);
    for (const auto& group : messageGroups) {
        // Groups kept from an earlier load, because their table could not be read this time, are
        // linked again here. Without the clear, a group holding messages 10 and 11 would then hold
        // 10, 11, 10, 11.
        group->messages.clear();
        for (int id : group->messageIDs) {
            auto found = messageDict.find(id);
            if (found == messageDict.end()) {
                missing(messageGroupsCSV, group->sourceLine, fmt::format("消息组 {0}", group->groupID), "消息", id);
                continue;
            }
            const auto& msg = found->second;
            // With an unknown sender the message keeps the name, picture and colour it has, and
            // still joins the group; the pass above has already reported it.
            if (auto sender = characterDict.find(msg->senderID); sender != characterDict.end()) {
                const CharacterData& c = *sender->second;
                msg->sender = c.characterName;
                if (!c.avatarPath.empty()) msg->avatar = LoadSprite(c.avatarPath);
                msg->senderColor = c.nameColor;
            }
            if (msg->isImageMessage() && !msg->imagePath.empty()) msg->image = LoadSprite(msg->imagePath);
            // Groups share the message record, so the last group to list it sets its groupID:
            // message 7 listed by group 1 and then group 2 appears in both, but carries 2.
            msg->groupID = group->groupID;
            group->messages.push_back(msg);
        }
    }
    if (chatEvents) {
        for (const auto& e : *chatEvents) {
            // Cleared for the same reason as the groups' messages: an event list kept from an
            // earlier load would gain its groups a second time.
            e->messageGroups.clear();
            for (int id : e->groupIDs) {
                if (auto g = groupDict.find(id); g != groupDict.end())
                    e->messageGroups.push_back(g->second);
                else
                    missing(chatEventsCSV, e->sourceLine, fmt::format("聊天事件 {0}", e->eventID), "消息组", id);
            }
        }
    }
    Log::Info("群聊数据关联完成");
}

// Loads on the spot when the cache has no entry. A failed load is not cached, so the next request
// for that path tries again.
std::shared_ptr<const engine::Sprite> ChatDataManager::LoadSprite(const std::string& path) {
    if (auto cached = spriteCache.find(path); cached != spriteCache.end()) return cached->second;
    auto sprite = engine::Resources::LoadSprite(path);
    if (sprite) spriteCache[path] = sprite;
    return sprite;
}

// Takes the path by value because the sequence outlives the call that starts it. The load job
// works on its own copy of the path, and the cache is written only after the wait, when there is a
// sprite to store.
Sequence ChatDataManager::LoadSpriteAsync(std::string path) {
    if (spriteCache.contains(path)) co_return;
    auto op = engine::AsyncOperation<std::shared_ptr<const engine::Sprite>>::Run(
        [path]() { return engine::Resources::LoadSprite(path); });
    auto sprite = co_await op;
    if (sprite) spriteCache[path] = sprite;
}

// By index and with a copy of each path: the loop waits between images, and
// only a new load (which stops this one first) replaces the list.
Sequence ChatDataManager::PreloadCharacterAvatars() {
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (!characters[i]->avatarPath.empty()) co_await LoadSpriteAsync(characters[i]->avatarPath);
}

Sequence ChatDataManager::PreloadMessageImages() {
    for (std::size_t i = 0; i < allMessages.size(); ++i) {
        // The reference is used only before the wait: the path is copied into the call, and the
        // next round fetches its message from the list afresh.
        const TableChatMessage& m = *allMessages[i];
        if (m.isImageMessage() && !m.imagePath.empty()) co_await LoadSpriteAsync(m.imagePath);
    }
}

// Searches in table order, so of several events with one name the first is returned; null when
// none matches.
std::shared_ptr<TableChatEvent> ChatDataManager::GetChatEventByName(std::string_view eventName) const {
    if (!chatEvents) return nullptr;
    for (const auto& e : *chatEvents)
        if (e->eventName == eventName) return e;
    return nullptr;
}

std::shared_ptr<TableChatEvent> ChatDataManager::GetChatEventByID(int eventID) const {
    auto found = eventDict.find(eventID);
    return found == eventDict.end() ? nullptr : found->second;
}

std::shared_ptr<CharacterData> ChatDataManager::GetCharacter(int characterID) const {
    auto found = characterDict.find(characterID);
    return found == characterDict.end() ? nullptr : found->second;
}

std::shared_ptr<CharacterData> ChatDataManager::GetCharacter(std::string_view characterName) const {
    for (const auto& c : characters)
        if (c->characterName == characterName) return c;
    return nullptr;
}

// The first character in table order marked as the player, or null when no row is.
std::shared_ptr<CharacterData> ChatDataManager::GetPlayerCharacter() const {
    for (const auto& c : characters)
        if (c->isPlayer) return c;
    return nullptr;
}

// Unlike ChatEvents(), this does not return null: an empty list is created and stored, so later
// callers share the same one.
const std::shared_ptr<ChatEventList>& ChatDataManager::GetAllChatEvents() {
    if (!chatEvents) {
        Log::Warning("chatEvents为空，初始化为新列表");
        chatEvents = std::make_shared<ChatEventList>();
    }
    return chatEvents;
}

std::shared_ptr<TableChatMessage> ChatDataManager::GetMessageByID(int messageID) const {
    auto found = messageDict.find(messageID);
    return found == messageDict.end() ? nullptr : found->second;
}

// Sorts a copy of the pointers, so chatEvents keeps its table order while the records stay shared.
// The stable sort keeps table order among equal times: A at 9, B at 8 and C at 9 come out as B, A,
// C.
std::vector<std::shared_ptr<TableChatEvent>> ChatDataManager::GetAllChatEventsSorted() const {
    std::vector<std::shared_ptr<TableChatEvent>> sorted;
    if (chatEvents) sorted = *chatEvents;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    return sorted;
}
