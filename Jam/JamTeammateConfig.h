#pragma once
// Teammate names with their avatars, for builds that name teammates from a table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamImage.h"
#include "platform/core/Result.h"

namespace Jam {

class JamTeammateConfig {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/TeammateConfig";

    struct TeammateInfo {
        std::string name;
        JamImage avatar;

        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("avatar", avatar);
        }
    };

    std::vector<TeammateInfo> availableTeammates;

    // A row drawn uniformly from those whose name is not used yet; from the
    // whole table (with a warning) when every name is used; none for an empty table.
    std::optional<TeammateInfo> GetRandomUnusedTeammate(const std::vector<std::string>& usedNames) const;
    // The avatar of the first row of that name; none when there is no such row.
    JamImage GetAvatarByName(std::string_view name) const;

    static engine::Result<JamTeammateConfig> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("availableTeammates", availableTeammates);
    }
};

}  // namespace Jam
