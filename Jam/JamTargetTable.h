#pragma once
// The target table as authored: row 0 for a team of 2 teammates, row 1 for 3, and so on.
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamTargetRequirement.h"
#include "platform/core/Result.h"

namespace Jam {

class JamTargetTable {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/TargetRequirements";

    std::vector<JamTargetRequirement> rows;

    static engine::Result<JamTargetTable> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("rows", rows);
    }
};

}  // namespace Jam
