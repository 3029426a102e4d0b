/*
 * Loads the target table through the shared config loader and checks its numbers, naming the first
 * negative one by a path such as rows[2].totalPass.
 */
#include "Jam/JamTargetTable.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"

namespace Jam {

engine::Result<JamTargetTable> JamTargetTable::Load(std::string_view path) {
    JamTargetTable table;
    if (engine::Status s = JamConfigLoader::Load(path, table); !s)
        return engine::Result<JamTargetTable>::Fail(s.error());
    return engine::Result<JamTargetTable>::Ok(std::move(table));
}

// Only the sign is tested, so a zero target and an empty table both pass; an empty string means no
// problem was found.
std::string JamTargetTable::Validate() const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JamTargetRequirement& r = rows[i];
        for (const auto& [key, value] :
             {std::pair{"singlePass", r.singlePass}, std::pair{"totalPass", r.totalPass},
              std::pair{"singleExcellent", r.singleExcellent}, std::pair{"totalExcellent", r.totalExcellent}})
            if (value < 0) return fmt::format("rows[{}].{}: {} is negative", i, key, value);
    }
    return {};
}

}  // namespace Jam
