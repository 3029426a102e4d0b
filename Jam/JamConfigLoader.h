#pragma once
// Loads a jam configuration asset (a JSON file under the packaged resources)
// into its record and refuses a file that would silently lose data: besides
// unreadable or invalid JSON, a key whose value has the wrong type and a value
// that the record's own Validate() rejects. Every failure names the file and
// the key ("Jam/Configs/EventCatalog.json: events[2].weight: expected an integer").
#include <string>
#include <string_view>
#include <type_traits>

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
        if constexpr (!HasTraits<F> && Record<F>) {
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
