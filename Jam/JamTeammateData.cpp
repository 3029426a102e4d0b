/*
 * Keeps the built-in names in a function-local static, so a record created during static
 * initialization still finds the list ready.
 */
#include "Jam/JamTeammateData.h"

#include "platform/core/Random.h"

namespace Jam {

const std::array<std::string, 8>& JamTeammateData::BuiltInNames() {
    static const std::array<std::string, 8> names = {"张三", "李四", "王五", "赵六", "陈七", "刘八", "周九", "吴十"};
    return names;
}

JamTeammateData::JamTeammateData()
    : name(
          BuiltInNames()[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(BuiltInNames().size())))]) {
}

}  // namespace Jam
