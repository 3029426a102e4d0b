#pragma once
// The type name stored beside a saved variable. The four kinds the story reads
// back keep the names existing saves use; anything else is named by its C++ type.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace SaveSystem {

// Readable name of a C++ type ("std::vector<int>"), the raw one where it cannot be demangled.
std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string VariableTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, int>)
        return "Int32";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else
        return DemangledTypeName(typeid(T));
}

// The same for a value known only at run time.
std::string VariableTypeName(const std::type_info& type);

}  // namespace SaveSystem
