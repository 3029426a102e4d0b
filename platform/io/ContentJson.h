#pragma once
// A content file in JSON, read for writers: every value keeps the line it
// starts on, and reading a record reports what is wrong with it as a finding
// naming the file and line, so one bad entry is skipped and the rest loads.
//
//   ContentJson doc = ContentJson::Load("Data/Desktop/Emails");
//   for (auto [pointer, entry] : doc.Entries(doc.Root(), "", "emails")) {
//       ContentJson::Object o = doc.Read(*entry, pointer);
//       o.Text("subject", mail.subject, ContentJson::kRequired);
//       if (o.Finish()) keep(mail);
//   }
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/ContentFinding.h"

namespace engine {

class ContentJson {
public:
    using Json = nlohmann::ordered_json;
    static constexpr bool kRequired = true;

    // <resource root>/<path>.json. A missing file is not a finding: callers
    // decide whether one is needed (see missing()).
    static ContentJson Load(std::string_view path);
    // `file` names the text in findings.
    static ContentJson FromText(std::string file, std::string_view text);

    bool missing() const { return missing_; }
    // The text parsed and its top level is an object.
    bool valid() const { return valid_; }
    const Json& Root() const { return root_; }
    const std::string& file() const { return file_; }

    // Line where the value at a JSON pointer ("/emails/2/subject") starts; the
    // nearest enclosing value's line when that one is absent.
    int LineOf(std::string_view pointer) const;

    void Error(std::string_view pointer, std::string message);
    void Warning(std::string_view pointer, std::string message);
    const std::vector<ContentFinding>& findings() const { return findings_; }

    // The elements of the array under `key` of `object` (at `pointer`), each
    // with its own pointer. Absent: nothing (an error when required); not an
    // array: an error and nothing.
    std::vector<std::pair<std::string, const Json*>> Entries(const Json& object, const std::string& pointer,
                                                             std::string_view key, bool required = false);

    // Reads the keys of one object; each accessor leaves its field unchanged
    // when the key is absent or wrong, and a wrong or missing required key
    // marks the object as failed.
    class Object {
    public:
        bool Text(std::string_view key, std::string& out, bool required = false);
        bool Number(std::string_view key, float& out, bool required = false);
        bool Integer(std::string_view key, int& out, bool required = false);
        bool Bool(std::string_view key, bool& out, bool required = false);
        bool TextList(std::string_view key, std::vector<std::string>& out, bool required = false);
        // A nested object under `key`; null when absent or not an object (then an error).
        const Json* Child(std::string_view key, std::string& childPointer);
        // Keys this reader should not warn about although no accessor read them.
        void Allow(std::string_view key) { seen_.emplace_back(key); }
        void Fail(std::string_view key, std::string message);
        // Warns about keys nobody read (a misspelt key would otherwise be lost
        // silently); true when every key read well.
        bool Finish();
        const std::string& pointer() const { return pointer_; }
        std::string PointerOf(std::string_view key) const;

    private:
        friend class ContentJson;
        Object(ContentJson& doc, const Json* object, std::string pointer);
        const Json* Find(std::string_view key, bool required);

        ContentJson& doc_;
        const Json* object_;
        std::string pointer_;
        std::vector<std::string> seen_;
        bool ok_ = true;
    };
    // An object reader for `value` at `pointer`; not an object: a failed reader and an error.
    Object Read(const Json& value, std::string pointer);

    // "/" + key, with '~' and '/' escaped as JSON pointers do.
    static std::string Append(const std::string& pointer, std::string_view key);
    static std::string Append(const std::string& pointer, std::size_t index);

private:
    void Add(ContentFinding::Severity severity, std::string_view pointer, std::string message);
    void MapLines(std::string_view text);

    std::string file_;
    bool missing_ = false;
    bool valid_ = false;
    Json root_ = Json::object();
    std::map<std::string, int, std::less<>> lines_;
    std::vector<ContentFinding> findings_;
};

}  // namespace engine
