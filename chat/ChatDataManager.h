#pragma once
// Loads the four chat tables, links them into one object graph, preloads the
// avatar and message images and answers lookups for the chat runtimes. It owns
// every record; the runtimes share them read-only and keep what has played themselves.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/CharacterData.h"
#include "chat/TableChatEvent.h"
#include "chat/TableChatMessage.h"
#include "chat/TableMessageGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"
#include "platform/io/Sprite.h"
#include "platform/io/TableRowReader.h"

class ChatDataManager : public engine::Component, public engine::SingleInstance<ChatDataManager> {
public:
    enum class DataSource { Resources = 0, StreamingAssets = 1 };

    std::string charactersCSV = "Data/Chat/Characters";
    std::string chatEventsCSV = "Data/Chat/ChatEvents";
    std::string messageGroupsCSV = "Data/Chat/MessageGroups";
    std::string messagesCSV = "Data/Chat/Messages";
    DataSource dataSource = DataSource::Resources;
    bool loadOnStart = true;

    std::vector<std::shared_ptr<CharacterData>> characters;
    std::vector<std::shared_ptr<TableMessageGroup>> messageGroups;
    std::vector<std::shared_ptr<TableChatMessage>> allMessages;
    std::unordered_map<int, std::shared_ptr<CharacterData>> characterDict;
    std::unordered_map<int, std::shared_ptr<TableChatEvent>> eventDict;
    std::unordered_map<int, std::shared_ptr<TableMessageGroup>> groupDict;
    std::unordered_map<int, std::shared_ptr<TableChatMessage>> messageDict;
    std::unordered_map<std::string, std::shared_ptr<const engine::Sprite>> spriteCache;
    // Held by pointer: the runtime keeps the list it took, and a reload installs a new one.
    std::shared_ptr<ChatEventList> chatEvents = std::make_shared<ChatEventList>();

    // Raised when a loading sequence has run to its end (whatever its tables held).
    engine::Event<> OnDataLoaded;

    void Awake() override;
    void Start() override;

    // Starts the loading sequence; a load still running is abandoned for the new one.
    void LoadAllData();
    void ReloadData() { LoadAllData(); }
    bool IsLoading() const { return loading_.IsRunning(); }
    // Awaitable: finishes when the running load does (at once when none runs).
    engine::SequenceHandle LoadingSequence() const { return loading_; }

    std::shared_ptr<TableChatEvent> GetChatEventByName(std::string_view eventName) const;
    std::shared_ptr<TableChatEvent> GetChatEventByID(int eventID) const;
    const std::vector<std::shared_ptr<CharacterData>>& GetAllCharacters() const { return characters; }
    std::shared_ptr<CharacterData> GetCharacter(int characterID) const;
    std::shared_ptr<CharacterData> GetCharacter(std::string_view characterName) const;
    std::shared_ptr<CharacterData> GetPlayerCharacter() const;
    const std::shared_ptr<ChatEventList>& ChatEvents() const { return chatEvents; }
    const std::shared_ptr<ChatEventList>& GetAllChatEvents();
    std::shared_ptr<TableChatMessage> GetMessageByID(int messageID) const;
    std::vector<std::shared_ptr<TableMessageGroup>> GetAllMessageGroups() const { return messageGroups; }
    std::vector<std::shared_ptr<TableChatEvent>> GetAllChatEventsSorted() const;
    // What the last load found wrong in the tables (missing or unreadable
    // tables, references that lead nowhere), in the order it was logged.
    const std::vector<engine::ContentFinding>& LoadProblems() const { return loadProblems_; }

private:
    engine::Sequence LoadAllDataSequence();
    engine::Sequence LoadCharacters();
    void LoadChatEvents();
    void LoadMessageGroups();
    engine::Sequence LoadMessages();
    std::string LoadCSVData(const std::string& path) const;
    void AssociateData();
    std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& path);
    engine::Sequence LoadSpriteAsync(std::string path);
    engine::Sequence PreloadCharacterAvatars();
    engine::Sequence PreloadMessageImages();

    void Warn(const std::string& table, int line, std::string message);

    engine::SequenceHandle loading_;
    std::vector<engine::ContentFinding> loadProblems_;
};
