/*
 * Turns the text of the four chat tables into records. The table parsers differ in their column
 * count, ID field and row lambda; ParseTable does the walking, gives up at the first row whose
 * lambda fails and otherwise returns the records both in row order and indexed by ID. IDs, flags,
 * trigger times and ID lists must be readable or the table fails, while colours, group types and
 * delays fall back to a default. The records hold plain IDs and paths at this stage, not links or
 * images.
 */
#include "chat/ChatTableParser.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/io/TableRowReader.h"

using engine::CsvReader;
using engine::TableRowReader;

namespace {

// Walks the rows of `text` with at least `minColumns` fields; `parse` fills one record or fails.
// Records are indexed as they are made, while they are still in the cache.
template <class T, class ParseRow>
ChatTableParser::Table<T> ParseTable(std::string_view text, std::string_view tableName, std::size_t minColumns,
                                     int T::*id, engine::ContentFinding* failure, ParseRow parse) {
    ChatTableParser::Rows<T> table;
    // The newline count is just a size hint: three lines without a final newline count as 2, and
    // the containers grow when needed.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    table.list.reserve(lines);
    table.byID.reserve(lines);
    TableRowReader rows(ChatTableParser::kFamily, tableName, text);
    while (rows.Next(minColumns)) {
        auto record = std::make_shared<T>();
        record->sourceLine = rows.LineNumber();
        if (!parse(rows.Fields(), rows, *record)) {
            // One failed row discards the records made so far. `failure` may be null when the
            // caller needs only the error text.
            if (failure) *failure = rows.Finding();
            return ChatTableParser::Table<T>::Fail(rows.Error());
        }
        // Indexing comes first because the push_back below moves the pointer away. With a repeated
        // ID the later row takes over the index entry, while both rows stay in the list.
        table.byID[(*record).*id] = record;
        table.list.push_back(std::move(record));
    }
    return ChatTableParser::Table<T>::Ok(std::move(table));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Accepts #RGB, #RGBA, #RRGGBB, #RRGGBBAA and the names below, in upper or lower case; anything
// else, an empty text included, gives none. Nothing is trimmed here, so a stray space makes a name
// unknown.
std::optional<engine::Color> ChatTableParser::ParseHtmlColor(std::string_view s) {
    if (!s.empty() && s.front() == '#') {
        const std::string_view hex = s.substr(1);
        std::array<int, 8> d{};
        // Stops after eight digits to stay inside the array; a longer text is turned down by the
        // switch on its length.
        for (std::size_t i = 0; i < hex.size() && i < d.size(); ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        switch (hex.size()) {
            case 3:
            case 4: {
                // A single digit stands for the same digit twice, hence the factor 17: in "#f80",
                // f becomes 255, 8 becomes 136 and 0 stays 0. Without an alpha digit the colour is
                // opaque.
                const int a = hex.size() == 4 ? d[3] * 17 : 255;
                return engine::Color::FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, a);
            }
            case 6:
            case 8: {
                const int a = hex.size() == 8 ? d[6] * 16 + d[7] : 255;
                // Two digits make one byte: in "#ffcc00" the pair cc gives 12 * 16 + 12 = 204.
                return engine::Color::FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
            }
            default:
                return std::nullopt;
        }
    }
    struct Named {
        const char* name;
        engine::Color color;
    };
    // The array size must match the entries: one left over would have a null name, which the loop
    // below turns into a string_view. New names must be lower case, as only the input is folded.
    static constexpr std::array<Named, 22> kNames = {{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"pink", {1, 0.75f, 0.8f, 1}},
    }};
    for (const Named& n : kNames) {
        const std::string_view name = n.name;
        if (name.size() != s.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < s.size() && same; ++i) {
            char c = s[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == name[i];
        }
        if (same) return n.color;
    }
    return std::nullopt;
}

MessageGroupType ChatTableParser::ParseGroupType(std::string_view s) {
    // Compared exactly, case included. Any other text, an empty one too, becomes NonPlayerGroup,
    // so a group type cannot fail the table.
    if (s == "PlayerChoiceGroup" || s == "1") return MessageGroupType::PlayerChoiceGroup;
    return MessageGroupType::NonPlayerGroup;
}

ChatTableParser::Table<CharacterData> ChatTableParser::ParseCharacters(std::string_view text,
                                                                       std::string_view tableName,
                                                                       engine::ContentFinding* failure) {
    return ParseTable<CharacterData>(text, tableName, 5, &CharacterData::characterID, failure,
                                     [](const auto& f, TableRowReader& r, CharacterData& c) {
                                         if (!r.Int(0, "characterID", c.characterID)) return false;
                                         c.characterName = f[1];
                                         c.avatarPath = f[2];
                                         c.nameColor = ParseHtmlColor(f[3]).value_or(engine::Color::White());
                                         return r.Bool(4, "isPlayer", c.isPlayer);
                                     });
}

ChatTableParser::Table<TableChatEvent> ChatTableParser::ParseChatEvents(std::string_view text,
                                                                        std::string_view tableName,
                                                                        engine::ContentFinding* failure) {
    return ParseTable<TableChatEvent>(text, tableName, 5, &TableChatEvent::eventID, failure,
                                      [](const auto& f, TableRowReader& r, TableChatEvent& e) {
                                          if (!r.Int(0, "eventID", e.eventID)) return false;
                                          e.eventName = f[1];
                                          // The || chain ends at the first unreadable field, so
                                          // the ones after it are not read once the row has
                                          // failed.
                                          if (!r.Int(2, "triggerTime", e.triggerTime) ||
                                              !r.Bool(3, "autoStart", e.autoStart) || !r.IDs(4, "groupIDs", e.groupIDs))
                                              return false;
                                          if (f.size() > 5) e.condition = f[5];
                                          return true;
                                      });
}

ChatTableParser::Table<TableMessageGroup> ChatTableParser::ParseMessageGroups(std::string_view text,
                                                                              std::string_view tableName,
                                                                              engine::ContentFinding* failure) {
    return ParseTable<TableMessageGroup>(text, tableName, 3, &TableMessageGroup::groupID, failure,
                                         [](const auto& f, TableRowReader& r, TableMessageGroup& g) {
                                             if (!r.Int(0, "groupID", g.groupID)) return false;
                                             g.groupType = ParseGroupType(f[1]);
                                             // The IDs are stored as read; whether they lead to
                                             // existing messages is not checked here.
                                             return r.IDs(2, "messageIDs", g.messageIDs);
                                         });
}

ChatTableParser::Table<TableChatMessage> ChatTableParser::ParseMessages(std::string_view text,
                                                                        std::string_view tableName,
                                                                        engine::ContentFinding* failure) {
    return ParseTable<TableChatMessage>(
        text, tableName, 8, &TableChatMessage::messageID, failure,
        [](const auto& f, TableRowReader& r, TableChatMessage& m) {
            if (!r.Int(0, "messageID", m.messageID) || !r.Int(1, "senderID", m.senderID)) return false;
            m.content = f[2];
            m.delay = CsvReader::ParseFloat(f[3]).value_or(0.0f);
            m.messageType = f[4];
            m.imagePath = f[5];
            // Eight fields are required, and index 7 counts towards them without being read. The
            // columns from index 8 on may be missing, so each has its own check: a row of nine
            // fields sets specialFlag but leaves condition at its default.
            if (f.size() > 8) m.specialFlag = f[8];
            if (f.size() > 9) m.condition = f[9];
            return r.Bool(6, "isPlayerMessage", m.isPlayerMessage);
        });
}
