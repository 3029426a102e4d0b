#pragma once
// The type name stored beside a saved variable: names of our own, the same
// from every compiler and standard library, so a save written by one build
// reads in every other. Files from older builds named other types by the C++
// library's own spelling ("std::vector<int, std::allocator<int> >");
// CanonicalVariableTypeName reads those as the names written now.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SaveSystem {

namespace variable_type_detail {
template <class T>
struct Name;
}  // namespace variable_type_detail

template <class T>
std::string VariableTypeName() {
    return variable_type_detail::Name<std::remove_cvref_t<T>>::Get();
}

// The name written today for a name read from a file, whichever build wrote it;
// a name it does not know comes back unchanged.
std::string CanonicalVariableTypeName(std::string_view written);

namespace variable_type_detail {

template <class T>
struct Name {
    static std::string Get() {
        if constexpr (std::is_same_v<T, bool>) {
            return "Boolean";
        } else if constexpr (std::is_same_v<T, char>) {
            return "Char";
        } else if constexpr (std::is_integral_v<T>) {
            // By size, not by the C++ keyword: `long` is 64 bits here and 32 on Windows.
            return std::string(std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(sizeof(T) * 8);
        } else if constexpr (std::is_same_v<T, float>) {
            return "Single";
        } else if constexpr (std::is_same_v<T, double>) {
            return "Double";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "String";
        } else {
            // Any other value with a JSON form: its text is what the file keeps.
            return "Json";
        }
    }
};
template <class T, class A>
struct Name<std::vector<T, A>> {
    static std::string Get() { return "List<" + VariableTypeName<T>() + ">"; }
};
template <class T, std::size_t N>
struct Name<std::array<T, N>> {
    static std::string Get() { return "List<" + VariableTypeName<T>() + ">"; }
};
template <class K, class V, class C, class A>
struct Name<std::map<K, V, C, A>> {
    static std::string Get() { return "Dictionary<" + VariableTypeName<K>() + "," + VariableTypeName<V>() + ">"; }
};
template <class K, class V, class H, class E, class A>
struct Name<std::unordered_map<K, V, H, E, A>> {
    static std::string Get() { return "Dictionary<" + VariableTypeName<K>() + "," + VariableTypeName<V>() + ">"; }
};
template <class T>
struct Name<std::optional<T>> {
    static std::string Get() { return "Nullable<" + VariableTypeName<T>() + ">"; }
};
template <class A, class B>
struct Name<std::pair<A, B>> {
    static std::string Get() { return "Pair<" + VariableTypeName<A>() + "," + VariableTypeName<B>() + ">"; }
};

}  // namespace variable_type_detail
}  // namespace SaveSystem
