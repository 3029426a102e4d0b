#pragma once
// JSON text for plain records. A record lists its fields once, in declaration
// order, and that list drives both writing and reading:
//
//   struct TimeSaveData {
//       float currentMinutes = 0;
//       int currentDay = 1;
//       template <class V> void Fields(V& v) { v("currentMinutes", currentMinutes); v("currentDay", currentDay); }
//   };
//
// Field kinds: bool, integers, float, double, std::string, enums (their integer
// value), std::vector / std::array of a supported kind, nested records,
// std::optional (none: key not written), DateTime (ISO text), a parsed
// nlohmann::ordered_json (passed through; a null one is not written), and any
// type with a JsonTraits specialisation.
//
// Writing never produces null. Reading fills the record in place: absent keys
// keep their value, unknown keys are ignored and a value of the wrong JSON type
// leaves its field unchanged (a list or array changes only when every element
// reads). Text that is not JSON, or whose top level is not an object, fails.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/io/DateTime.h"
#include "platform/io/JsonWriter.h"

namespace engine {

// Extension point for a game type with its own JSON form:
//   template <> struct engine::JsonTraits<Icon> {
//       static nlohmann::ordered_json ToJson(const Icon& v);
//       static bool FromJson(const nlohmann::ordered_json& j, Icon& v);  // false: wrong type, v unchanged
//   };
template <class T>
struct JsonTraits {};

namespace json_detail {

template <class T>
concept HasTraits = requires(const T& c, T& m, const nlohmann::ordered_json& j) {
    { JsonTraits<T>::ToJson(c) } -> std::convertible_to<nlohmann::ordered_json>;
    { JsonTraits<T>::FromJson(j, m) } -> std::convertible_to<bool>;
};

struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

template <class T>
concept Record = requires(T& t, FieldProbe& p) {
    t.Fields(p);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

// Float from a parsed double. The parser reads numbers as doubles; narrowing
// that double can round twice when it lies exactly halfway between two floats,
// so that case picks the neighbour whose shortest text gave this double.
float NarrowToFloat(double d);

template <class T>
void WriteAny(JsonWriter& w, const T& v);

struct FieldWriter {
    JsonWriter& w;
    template <class F>
    void operator()(std::string_view key, const F& f) {
        if constexpr (IsOptional<F>::value) {
            if (!f) return;
            w.Key(key);
            WriteAny(w, *f);
        } else if constexpr (std::is_same_v<F, nlohmann::ordered_json>) {
            if (f.is_null()) return;
            w.Key(key);
            w.Value(f);
        } else {
            w.Key(key);
            WriteAny(w, f);
        }
    }
};

template <class T>
void WriteAny(JsonWriter& w, const T& v) {
    if constexpr (HasTraits<T>) {
        w.Value(JsonTraits<T>::ToJson(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        WriteAny(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        w.UInt(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(v);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_convertible_v<const T&, std::string_view>) {
        w.String(v);  // literals and views can be written, not read
    } else if constexpr (std::is_same_v<T, DateTime>) {
        w.String(v.ToIsoString());
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
        w.Value(v);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        using E = typename T::value_type;
        static_assert(!IsOptional<E>::value, "an optional element would have to be written as null");
        w.BeginArray();
        for (const auto& e : v) WriteAny<E>(w, e);
        w.EndArray();
    } else if constexpr (Record<T>) {
        w.BeginObject();
        FieldWriter fw{w};
        // Fields() is declared non-const so that one list serves reading too;
        // the writer only reads through it.
        const_cast<T&>(v).Fields(fw);
        w.EndObject();
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: add Fields() or a JsonTraits specialisation");
    }
}

template <class T>
bool ReadAny(const nlohmann::ordered_json& j, T& out);

template <class T>
bool ReadInteger(const nlohmann::ordered_json& j, T& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_float()) {
        // An integral float ("3.0", "1e3") within range reads as that integer.
        const double d = j.get<double>();
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double hiExclusive = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d >= hiExclusive) return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

struct FieldReader {
    const nlohmann::ordered_json& j;
    template <class F>
    void operator()(std::string_view key, F& f) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if constexpr (IsOptional<F>::value) {
            if (it->is_null()) {
                f.reset();
                return;
            }
            typename F::value_type v = f ? *f : typename F::value_type{};
            if (ReadAny(*it, v)) f = std::move(v);
        } else {
            ReadAny(*it, f);
        }
    }
};

template <class T>
bool ReadAny(const nlohmann::ordered_json& j, T& out) {
    if constexpr (HasTraits<T>) {
        return JsonTraits<T>::FromJson(j, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> v{};
        if (!ReadInteger(j, v)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) return false;
        const float v = j.is_number_float()      ? NarrowToFloat(j.get<double>())
                        : j.is_number_unsigned() ? static_cast<float>(j.get<std::uint64_t>())
                                                 : static_cast<float>(j.get<std::int64_t>());
        if (!std::isfinite(v)) return false;
        out = v;
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!j.is_number()) return false;
        out = j.get<double>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) return false;
        const auto t = DateTime::FromIsoString(j.get_ref<const std::string&>());
        if (!t) return false;
        out = *t;
        return true;
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
        out = j;
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return false;
        T v;
        v.reserve(j.size());
        for (const auto& item : j) {
            typename T::value_type e{};
            if (!ReadAny(item, e)) return false;
            v.push_back(std::move(e));
        }
        out = std::move(v);
        return true;
    } else if constexpr (IsArray<T>::value) {
        if (!j.is_array() || j.size() != std::tuple_size_v<T>) return false;
        T v = out;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!ReadAny(j[i], v[i])) return false;
        out = std::move(v);
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return false;
        FieldReader fr{j};
        out.Fields(fr);
        return true;
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: add Fields() or a JsonTraits specialisation");
    }
}

}  // namespace json_detail

class Json {
public:
    // The record as a JSON object, keys in declaration order.
    template <json_detail::Record T>
    static std::string Write(const T& record, bool indented) {
        return WriteValue(record, indented);
    }

    // Fills `record` from the text (see the reading rules above).
    template <json_detail::Record T>
    static Status Read(std::string_view text, T& record) {
        auto parsed = Parse(text);
        if (!parsed) return Status::Fail(parsed.error());
        if (!parsed.value().is_object()) return Status::Fail("the JSON text is not an object");
        json_detail::ReadAny(parsed.value(), record);
        return Status::Ok();
    }

    // One value of any supported kind ("5", "0.5", "\"text\"", "true").
    template <class T>
    static std::string WriteValue(const T& value, bool indented = false) {
        JsonWriter w(indented);
        json_detail::WriteAny(w, value);
        return w.Take();
    }

    // Unlike a field, a single value of the wrong type is a failure.
    template <class T>
    static Result<T> ReadValue(std::string_view text) {
        auto parsed = Parse(text);
        if (!parsed) return Result<T>::Fail(parsed.error());
        T value{};
        if (!json_detail::ReadAny(parsed.value(), value))
            return Result<T>::Fail("the JSON value does not have the expected type");
        return Result<T>::Ok(std::move(value));
    }

    // Any JSON text; the error gives the line and column. Nesting deeper than
    // kMaxDepth is refused so that walking the value cannot exhaust the stack.
    static Result<nlohmann::ordered_json> Parse(std::string_view text);
    static constexpr int kMaxDepth = 512;
};

}  // namespace engine
