/*
 * Names the types of saved story variables, from a type known at compile time or through
 * std::type_info at run time; both ways give the same names.
 */
#include "SaveSystem/Records/VariableTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace SaveSystem {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with std::free; on failure
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string VariableTypeName(const std::type_info& type) {
    if (type == typeid(bool)) return VariableTypeName<bool>();
    if (type == typeid(int)) return VariableTypeName<int>();
    if (type == typeid(float)) return VariableTypeName<float>();
    if (type == typeid(double)) return VariableTypeName<double>();
    if (type == typeid(std::int64_t)) return VariableTypeName<std::int64_t>();
    if (type == typeid(std::string)) return VariableTypeName<std::string>();
    return DemangledTypeName(type);
}

}  // namespace SaveSystem
