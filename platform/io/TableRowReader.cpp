/*
 * Walks a table's rows and turns required cells into typed values, latching the first cell that
 * cannot be read. Next picks a row, then Int, Bool and IDs read from that current row; a bad cell
 * goes through Fail, which stores the message and line that Finding later hands on. The column
 * index is not range-checked here, so it must be below the minColumns given to Next.
 */
#include "platform/io/TableRowReader.h"

#include <fmt/format.h>

#include <optional>

#include "platform/core/Log.h"

namespace engine {

bool TableRowReader::Next(std::size_t minColumns) {
    while (rows_.Next()) {
        // Read as written would lose what the writer meant: said, not silently taken.
        if (const std::string problem = rows_.Problem(); !problem.empty())
            Log::Warning(problem + Where(family_, table_, rows_.LineNumber()));
        // The problem check comes before this width check, so a malformed row is logged even when
        // it is then skipped as too short.
        if (rows_.Fields().size() >= minColumns) return true;
    }
    return false;
}

bool TableRowReader::Int(std::size_t column, std::string_view name, int& out) {
    if (failed_) return false;
    const std::string& cell = rows_.Fields()[column];
    if (const std::optional<int> v = CsvReader::ParseInt(cell)) {
        out = *v;
        return true;
    }
    return Fail(column, name, fmt::format("\"{0}\" 不是整数", CsvReader::ShownValue(cell)));
}

bool TableRowReader::Bool(std::size_t column, std::string_view name, bool& out) {
    if (failed_) return false;
    const std::string& cell = rows_.Fields()[column];
    if (const std::optional<bool> v = CsvReader::ParseBool(cell)) {
        out = *v;
        return true;
    }
    return Fail(column, name, fmt::format("\"{0}\" 不是true/false", CsvReader::ShownValue(cell)));
}

bool TableRowReader::IDs(std::size_t column, std::string_view name, std::vector<int>& out) {
    if (failed_) return false;
    // Past the failed_ check the caller's earlier IDs are dropped even if parsing then fails,
    // whereas Int and Bool leave `out` untouched on failure.
    out.clear();
    if (CsvReader::ParseIDList(rows_.Fields()[column], out, idBudget_)) return true;
    return Fail(column, name, fmt::format("一张表的 ID 列表合计最多展开 {0} 个 ID", CsvReader::kMaxTableIDs));
}

bool TableRowReader::Fail(std::size_t column, std::string_view name, std::string_view problem) {
    failed_ = true;
    errorLine_ = rows_.LineNumber();
    // Columns count from 1 in the message: index 2 is shown as 3. family_ and table_ are views, so
    // the constructor's strings must outlive the reader.
    error_ = fmt::format("{0} {1} 第 {2} 行第 {3} 列 ({4}) 无法读取: {5}，该表保持原内容", family_, table_,
                         rows_.LineNumber(), column + 1, name, problem);
    return false;
}

ContentFinding TableRowReader::Finding() const {
    return {TableFile(table_), errorLine_, ContentFinding::Severity::Error, error_};
}

std::string TableRowReader::MissingReference(std::string_view owner, std::string_view target, int id) {
    return fmt::format("{0} 找不到对应的{1} {2}", owner, target, id);
}

std::string TableRowReader::Where(std::string_view family, std::string_view table, int line) {
    return fmt::format(" ({0} {1} 第 {2} 行)", family, table, line);
}

std::string TableRowReader::TableFile(std::string_view table) {
    return table.ends_with(".csv") ? std::string(table) : std::string(table) + ".csv";
}

}  // namespace engine
