// The CSV dialect of every table: rows, fields, trimming, values and ID lists.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/io/CsvReader.h"

using engine::CsvReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    CsvReader rows(text);
    std::size_t budget = CsvReader::kMaxTableIDs;
    while (rows.Next()) {
        for (const std::string& field : rows.Fields()) {
            // Trimming is idempotent and only ever removes from the ends.
            const std::string_view t = CsvReader::Trim(field);
            if (CsvReader::Trim(t) != t) std::abort();
            (void)CsvReader::ParseInt(field);
            (void)CsvReader::ParseFloat(field);
            (void)CsvReader::ParseBool(field);
            (void)CsvReader::ShownValue(field);
            const std::vector<int> one = CsvReader::ParseIDList(field);
            if (one.size() > CsvReader::kMaxListLength) std::abort();
            std::vector<int> ids;
            const std::size_t before = budget;
            if (CsvReader::ParseIDList(field, ids, budget) ? before - budget != ids.size() : budget != before)
                std::abort();  // the budget pays for exactly what was added, or nothing
        }
    }
    // n unquoted commas always give n + 1 fields.
    const std::string_view line = text.substr(0, text.find('\n'));
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++commas;
    }
    if (CsvReader::SplitCSVLine(line).size() != commas + 1) std::abort();
    return 0;
}
