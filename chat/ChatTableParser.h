#pragma once
// Parses the four chat tables into records. A row with too few columns is
// skipped; a required integer or boolean that cannot be read fails the whole
// table with one line naming the table, the line, the column and the value.
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/CharacterData.h"
#include "chat/TableChatEvent.h"
#include "chat/TableChatMessage.h"
#include "chat/TableMessageGroup.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/io/TableRowReader.h"

class ChatTableParser {
public:
    // Names the chat tables in every message about them.
    static constexpr const char* kFamily = "聊天表";

    // The rows in table order, and by ID (a later row with the same ID replaces an earlier one).
    template <class T>
    struct Rows {
        std::vector<std::shared_ptr<T>> list;
        std::unordered_map<int, std::shared_ptr<T>> byID;
    };
    template <class T>
    using Table = engine::Result<Rows<T>>;

    // `tableName` only names the table in the error text; `failure`, when given,
    // gets the error with its line when the table fails.
    static Table<CharacterData> ParseCharacters(std::string_view text, std::string_view tableName,
                                                engine::ContentFinding* failure = nullptr);
    static Table<TableChatEvent> ParseChatEvents(std::string_view text, std::string_view tableName,
                                                 engine::ContentFinding* failure = nullptr);
    static Table<TableMessageGroup> ParseMessageGroups(std::string_view text, std::string_view tableName,
                                                       engine::ContentFinding* failure = nullptr);
    static Table<TableChatMessage> ParseMessages(std::string_view text, std::string_view tableName,
                                                 engine::ContentFinding* failure = nullptr);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (any letter case).
    static std::optional<engine::Color> ParseHtmlColor(std::string_view s);
    // "NonPlayerGroup", "PlayerChoiceGroup" (exact case), "0" or "1"; anything else is NonPlayerGroup.
    static MessageGroupType ParseGroupType(std::string_view s);
};
