#pragma once
// The small files that belong to the player rather than to a save (the
// preferences, the profile): read so that whatever happened to the file
// (cut short, a flipped bit, a value of the wrong kind, a folder or a link in
// its place) the game still starts and keeps every setting it can still read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"

class SettingsFile {
public:
    // Far more than any of these files needs; a larger one is not ours.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} * 1024;

    enum class Outcome {
        Missing,     // no file: the defaults
        Read,        // the file as written (a field of the wrong kind keeps its default)
        Salvaged,    // not JSON any more: the fields that could still be read
        Unreadable,  // not a file, too large or unreadable: the defaults
    };

    // Which folder the file lives in: the data folder, or the settings folder.
    enum class Place { Data, Config };

    // Fills `record` from the file `name`; `problem` says what was wrong.
    template <class T>
    static Outcome Read(std::string_view name, T& record, std::string* problem, Place place = Place::Data) {
        auto text = ReadText(name, problem, place);
        if (!text) return *problem == kMissing ? Outcome::Missing : Outcome::Unreadable;
        auto parsed = engine::Json::Parse(*text);
        if (parsed && parsed.value().is_object()) {
            static_cast<void>(engine::Json::Read(*text, record));
            // A list keeps the entries that read, not nothing because one does not.
            ListReader lists{parsed.value()};
            record.Fields(lists);
            return Outcome::Read;
        }
        *problem = parsed ? std::string("the JSON text is not an object") : parsed.error();
        Salvager salvage{*text};
        record.Fields(salvage);
        return Outcome::Salvaged;
    }

    // The value text that follows `"key":` in damaged JSON, where one can be
    // told apart: a number or word that something follows (one at the very end
    // may have been cut short), a string, or a flat list (one cut short ends
    // with its last whole entry). Empty when none; `from` moves past each find.
    static std::string ValueAfter(std::string_view text, std::string_view key, std::size_t& from);
    // The entries of a flat list's text ("[a, b" or "[a, b]"), each as text.
    static std::vector<std::string> ListEntries(std::string_view list);

private:
    static constexpr const char* kMissing = "missing";
    static std::optional<std::string> ReadText(std::string_view name, std::string* problem, Place place);

    template <class F>
    struct IsList : std::false_type {};
    template <class E, class A>
    struct IsList<std::vector<E, A>> : std::true_type {};

    struct ListReader {
        const nlohmann::ordered_json& j;
        template <class F>
        void operator()(std::string_view key, F& field) {
            if constexpr (IsList<F>::value) {
                const auto it = j.find(key);
                if (it == j.end() || !it->is_array()) return;
                F kept;
                for (const auto& entry : *it)
                    if (auto read = engine::Json::ReadValue<typename F::value_type>(entry.dump()))
                        kept.push_back(std::move(read).value());
                field = std::move(kept);
            }
        }
    };

    struct Salvager {
        std::string_view text;
        template <class F>
        void operator()(std::string_view key, F& field) {
            std::size_t from = 0;
            for (std::string value = ValueAfter(text, key, from); !value.empty(); value = ValueAfter(text, key, from)) {
                if constexpr (IsList<F>::value) {
                    if (value.front() != '[') continue;
                    F kept;
                    for (const std::string& entry : ListEntries(value))
                        if (auto read = engine::Json::ReadValue<typename F::value_type>(entry))
                            kept.push_back(std::move(read).value());
                    field = std::move(kept);
                    return;
                } else if (auto read = engine::Json::ReadValue<F>(value)) {
                    field = std::move(read).value();
                    return;
                }
            }
        }
    };
};
