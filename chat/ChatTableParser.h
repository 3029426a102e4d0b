#pragma once
// Parses the four chat tables into records. A row with too few columns is
// skipped; a required integer or boolean that cannot be read fails the whole
// table with one line naming the table, the line, the column and the value.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "chat/CharacterData.h"
#include "chat/TableChatEvent.h"
#include "chat/TableChatMessage.h"
#include "chat/TableMessageGroup.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

class ChatTableParser {
public:
    template <class T>
    using Table = engine::Result<std::vector<std::shared_ptr<T>>>;

    // `tableName` only names the table in the error text.
    static Table<CharacterData> ParseCharacters(std::string_view text, std::string_view tableName);
    static Table<TableChatEvent> ParseChatEvents(std::string_view text, std::string_view tableName);
    static Table<TableMessageGroup> ParseMessageGroups(std::string_view text, std::string_view tableName);
    static Table<TableChatMessage> ParseMessages(std::string_view text, std::string_view tableName);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (any letter case).
    static std::optional<engine::Color> ParseHtmlColor(std::string_view s);
    // "NonPlayerGroup", "PlayerChoiceGroup" (exact case), "0" or "1"; anything else is NonPlayerGroup.
    static MessageGroupType ParseGroupType(std::string_view s);
};
