#pragma once
// The rows of one content table and the cells its loader requires, with the
// messages every loader gives for a bad cell or a reference that leads nowhere.
//
//   TableRowReader rows("聊天表", path, text);
//   while (rows.Next(5)) {
//       if (!rows.Int(0, "characterID", c.characterID)) return Fail(rows.Error());
//       c.characterName = rows.Fields()[1];
//   }
//
// The first required cell that cannot be read is the table's error; reads
// after it return false and keep that first error.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/ContentFinding.h"
#include "platform/io/CsvReader.h"

namespace engine {

class TableRowReader {
public:
    // `family` names the kind of table in messages ("聊天表", "日志表"); `table` is its path.
    TableRowReader(std::string_view family, std::string_view table, std::string_view text)
        : family_(family), table_(table), rows_(text) {}

    // Advances to the next row with at least `minColumns` fields; shorter rows are skipped silently.
    bool Next(std::size_t minColumns);
    int LineNumber() const { return rows_.LineNumber(); }
    const std::vector<std::string>& Fields() const { return rows_.Fields(); }

    bool Int(std::size_t column, std::string_view name, int& out);
    bool Bool(std::size_t column, std::string_view name, bool& out);
    // An ID list; all lists of one table share a budget of CsvReader::kMaxTableIDs IDs.
    bool IDs(std::size_t column, std::string_view name, std::vector<int>& out);

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    // The error as a finding in this table's file, at the line of the row that failed.
    ContentFinding Finding() const;

    // "{owner} 找不到对应的{target} {id}": a row names an ID that its target table does not hold.
    static std::string MissingReference(std::string_view owner, std::string_view target, int id);
    // " ({family} {table} 第 {line} 行)", appended to a logged warning about one row.
    static std::string Where(std::string_view family, std::string_view table, int line);
    // The table's file under the content folder: chat tables are named without ".csv".
    static std::string TableFile(std::string_view table);

private:
    bool Fail(std::size_t column, std::string_view name, std::string_view problem);

    std::string_view family_;
    std::string_view table_;
    CsvReader rows_;
    bool failed_ = false;
    int errorLine_ = 0;
    std::string error_;
    std::size_t idBudget_ = CsvReader::kMaxTableIDs;
};

}  // namespace engine
