/*
 * Turns a stored type name, whether in a C++ library's spelling or in today's form, into today's
 * form. Reader first parses the text into a tree of Spelled nodes; Canonical then walks that tree
 * and builds the new name from the outer name and its arguments. Either step gives nullopt for
 * what it does not know, and CanonicalVariableTypeName then hands the text back as it came. For
 * example, "std::vector<int, std::allocator<int> >" becomes "List<Int32>", and "List<Int32>" stays
 * as it is.
 */
#include "SaveSystem/Records/VariableTypeName.h"

#include <cctype>
#include <map>

namespace SaveSystem {
namespace {

// A type as the C++ libraries spell it: a name of one or more words and its template arguments.
struct Spelled {
    std::string name;
    std::vector<Spelled> args;
};

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    // Reads one type starting at i_ and leaves i_ just past it, calling itself for each template
    // argument. An argument without a name, as in "less<>", fails the whole parse.
    std::optional<Spelled> Type(int depth = 0) {
        if (depth > 16) return std::nullopt;  // far past any real type; a damaged file cannot recurse deeper
        Spelled t;
        for (;;) {
            Skip();
            const std::size_t start = i_;
            // The cast matters: isalnum is undefined for a negative char, which a byte outside
            // ASCII can be. Digits count as word characters, so an array's size parses as an
            // argument too.
            while (i_ < s_.size() &&
                   (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == ':'))
                ++i_;
            if (i_ == start) break;
            std::string_view word = s_.substr(start, i_ - start);
            // These words do not change which type is meant, so "const int" and "int const" both
            // give "int".
            if (word == "class" || word == "struct" || word == "enum" || word == "union" || word == "const") continue;
            if (!t.name.empty()) t.name += ' ';
            t.name += word;
        }
        if (t.name.empty()) return std::nullopt;
        Skip();
        if (i_ < s_.size() && s_[i_] == '<') {
            ++i_;
            for (;;) {
                auto arg = Type(depth + 1);
                if (!arg) return std::nullopt;
                t.args.push_back(std::move(*arg));
                Skip();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == '>') {
                    ++i_;
                    break;
                }
                return std::nullopt;
            }
            Skip();
            if (s_.substr(i_).starts_with("const")) i_ += 5;  // "basic_string<...> const", as a map's key is spelled
        }
        return t;
    }
    bool AtEnd() {
        Skip();
        return i_ == s_.size();
    }

private:
    void Skip() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

// The name without the standard library's namespaces ("std::__1::vector" -> "vector").
std::string_view Bare(std::string_view name) {
    // The bare "std::" must come last, or "std::__1::vector" would be cut to "__1::vector" and
    // match nothing.
    for (std::string_view prefix : {"std::__1::", "std::__cxx11::", "std::__ndk1::", "std::"})
        if (name.starts_with(prefix)) return name.substr(prefix.size());
    return name;
}

std::optional<std::string> Canonical(const Spelled& t) {
    static const std::map<std::string_view, std::string_view> kWords{
        {"bool", "Boolean"},
        {"char", "Char"},
        {"signed char", "Int8"},
        {"unsigned char", "UInt8"},
        {"short", "Int16"},
        {"unsigned short", "UInt16"},
        {"int", "Int32"},
        {"unsigned int", "UInt32"},
        {"unsigned", "UInt32"},
        // Only 64-bit Linux builds wrote C++ spellings, where long has 64 bits.
        {"long", "Int64"},
        {"unsigned long", "UInt64"},
        {"long long", "Int64"},
        {"unsigned long long", "UInt64"},
        {"__int64", "Int64"},
        {"unsigned __int64", "UInt64"},
        {"float", "Single"},
        {"double", "Double"},
        {"string", "String"},
    };
    // Today's names map to themselves, so converting a name twice gives the same result.
    static const std::map<std::string_view, std::string_view> kOurs{
        {"Boolean", "Boolean"}, {"Char", "Char"},     {"Int8", "Int8"},     {"UInt8", "UInt8"}, {"Int16", "Int16"},
        {"UInt16", "UInt16"},   {"Int32", "Int32"},   {"UInt32", "UInt32"}, {"Int64", "Int64"}, {"UInt64", "UInt64"},
        {"Single", "Single"},   {"Double", "Double"}, {"String", "String"}, {"Json", "Json"},
    };
    const std::string_view name = Bare(t.name);
    // Arguments are converted only on request, so an allocator or comparator is never looked up
    // and cannot fail the conversion. A missing or unknown argument that is requested does fail
    // it.
    const auto arg = [&t](std::size_t k) -> std::optional<std::string> {
        return k < t.args.size() ? Canonical(t.args[k]) : std::nullopt;
    };
    if (t.args.empty()) {
        if (auto it = kWords.find(name); it != kWords.end()) return std::string(it->second);
        if (auto it = kOurs.find(name); it != kOurs.end()) return std::string(it->second);
        return std::nullopt;
    }
    if (name == "basic_string") {
        if (auto c = arg(0); c && *c == "Char") return "String";
        return std::nullopt;
    }
    // Only the element type counts: "std::array<int, 3>" becomes "List<Int32>" and its size is
    // dropped.
    if (name == "vector" || name == "array" || name == "List") {
        auto c = arg(0);
        return c ? std::optional<std::string>("List<" + *c + ">") : std::nullopt;
    }
    if (name == "optional" || name == "Nullable") {
        auto c = arg(0);
        return c ? std::optional<std::string>("Nullable<" + *c + ">") : std::nullopt;
    }
    const bool twoArgs = name == "map" || name == "unordered_map" || name == "Dictionary";
    if (twoArgs || name == "pair" || name == "Pair") {
        auto k = arg(0), v = arg(1);
        if (!k || !v) return std::nullopt;
        return std::string(twoArgs ? "Dictionary<" : "Pair<") + *k + "," + *v + ">";
    }
    return std::nullopt;
}

}  // namespace

std::string CanonicalVariableTypeName(std::string_view written) {
    Reader reader(written);
    const auto type = reader.Type();
    // Text left over after a complete type means the name was not understood, so it is kept whole
    // rather than cut short.
    if (!type || !reader.AtEnd()) return std::string(written);
    auto ours = Canonical(*type);
    return ours ? std::move(*ours) : std::string(written);
}

}  // namespace SaveSystem
