#pragma once
// Loads a jam configuration asset (a JSON file under the packaged resources)
// into its record and refuses a file that would silently lose data: besides
// unreadable or invalid JSON, a key whose value has the wrong type and a value
// that the record's own Validate() rejects. Every failure names the file and
// the key ("Jam/Configs/EventCatalog.json: events[2].weight: expected an integer").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace Jam {

class JamConfigLoader {
public:
    // `out` is replaced only when the whole file is good. T::Validate() returns
    // "" or "key: what is wrong".
    template <class T>
    static engine::Status Load(std::string_view path, T& out) {
        const std::string file = std::string(path) + ".json";
        T loaded{};
        if (engine::Status s = engine::Resources::LoadConfig(path, loaded); !s) return s;
        // LoadConfig has read the same text; reading it again lets the check see the raw values.
        auto text = engine::Resources::LoadText(file);
        if (!text) return engine::Status::Fail(text.error());
        auto parsed = engine::Json::Parse(text.value());
        if (!parsed) return engine::Status::Fail(fmt::format("{}: {}", file, parsed.error()));
        std::string error;
        T probe{};
        CheckValue(parsed.value(), probe, "", error);
        if (error.empty()) error = loaded.Validate();
        if (!error.empty()) return engine::Status::Fail(fmt::format("{}: {}", file, error));
        out = std::move(loaded);
        return engine::Status::Ok();
    }

    // "" when every key of `j` that T knows holds a value of T's type, else
    // "key: what is wrong" for the first that does not (jam saves use it too).
    template <class T>
    static std::string TypeError(const nlohmann::ordered_json& j) {
        std::string error;
        T probe{};
        CheckValue(j, probe, "", error);
        return error;
    }

    // The same, read once per process and content folder and then shared: a
    // failure is kept too, so a broken file is reported once, not per jam.
    template <class T>
    static engine::Result<std::shared_ptr<const T>> LoadShared(std::string_view path) {
        using R = engine::Result<std::shared_ptr<const T>>;
        static std::map<std::string, R> cache;
        std::string key = engine::Resources::Root() + '\n' + std::string(path);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        auto table = std::make_shared<T>();
        R result = R::Ok(table);
        if (engine::Status s = Load(path, *table); !s) result = R::Fail(s.error());
        return cache.emplace(std::move(key), std::move(result)).first->second;
    }

private:
    template <class F>
    static const char* Expected() {
        if constexpr (std::is_same_v<F, bool>)
            return "expected true or false";
        else if constexpr (std::is_enum_v<F> || std::is_integral_v<F>)
            return "expected an integer";
        else if constexpr (std::is_floating_point_v<F>)
            return "expected a number";
        else if constexpr (std::is_same_v<F, std::string>)
            return "expected a text";
        else
            return "has the wrong type";
    }

    struct KeyCheck {
        const nlohmann::ordered_json& j;
        const std::string& prefix;
        std::string& error;
        template <class F>
        void operator()(std::string_view key, F& field) {
            if (!error.empty()) return;
            const auto it = j.find(key);
            if (it == j.end()) return;
            CheckValue(*it, field, prefix.empty() ? std::string(key) : prefix + "." + std::string(key), error);
        }
    };

    template <class F>
    static void CheckValue(const nlohmann::ordered_json& j, F& field, const std::string& where, std::string& error) {
        using namespace engine::json_detail;
        if constexpr (IsOptional<F>::value) {
            // null reads as absent; anything else must be the value's own type.
            if (j.is_null()) return;
            typename F::value_type inner{};
            CheckValue(j, inner, where, error);
        } else if constexpr (!HasTraits<F> && Record<F>) {
            if (!j.is_object()) {
                error = (where.empty() ? std::string("top level") : where) + ": expected an object";
                return;
            }
            KeyCheck check{j, where, error};
            field.Fields(check);
        } else if constexpr (!HasTraits<F> && IsVector<F>::value) {
            if (!j.is_array()) {
                error = where + ": expected a list";
                return;
            }
            for (std::size_t i = 0; i < j.size() && error.empty(); ++i) {
                typename F::value_type element{};
                CheckValue(j[i], element, fmt::format("{}[{}]", where, i), error);
            }
        } else {
            F copy = field;
            if (!ReadAny(j, copy)) error = where + ": " + Expected<F>();
        }
    }
};

}  // namespace Jam
