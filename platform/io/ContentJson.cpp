/*
 * Reads a JSON content file and collects its problems as findings tied to source lines, so one run
 * can report many mistakes. Load finds the file and FromText parses it, then maps the JSON pointer
 * of each value to its line. Entries and Read hand out the parts of the tree, and an Object's
 * typed readers check values and note which keys were asked for. Finish comes last, since it warns
 * about keys nobody read. Objects and entries point into the parsed tree, so the document has to
 * outlive them.
 */
#include "platform/io/ContentJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/io/ContentSource.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace engine {
namespace {

constexpr std::string_view kJsonExtension[] = {".json"};

const char* KindOf(const ContentJson::Json& v) {
    if (v.is_string()) return "文本";
    if (v.is_boolean()) return "true/false";
    if (v.is_number()) return "数字";
    if (v.is_array()) return "列表";
    if (v.is_object()) return "对象";
    return "null";
}

// The value under `key` of an object; null when absent or not an object.
const ContentJson::Json* Member(const ContentJson::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& [k, v] : object.items())
        if (k == key) return &v;
    return nullptr;
}

// Walks JSON text once and notes the line each value starts on. Malformed text
// simply stops the walk; the parser reports it.
class LineScanner {
public:
    LineScanner(std::string_view text, std::map<std::string, int, std::less<>>& lines) : t_(text), lines_(lines) {}
    void Run() {
        SkipSpace();
        Value("", 0);
    }

private:
    // Shares the parser's nesting limit, which also bounds the recursion in Value.
    static constexpr int kMaxDepth = Json::kMaxDepth;

    // The one place where lines are counted. That is enough because String gives up at a raw line
    // break and plain values end before one.
    void SkipSpace() {
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++p_;
        }
    }
    bool Peek(char c) const { return p_ < t_.size() && t_[p_] == c; }

    // A string starting at the opening quote; its decoded text when `decode`
    // (only the escapes a key can sensibly hold matter here).
    bool String(std::string* decoded) {
        if (!Peek('"')) return false;
        ++p_;
        while (p_ < t_.size()) {
            const char c = t_[p_++];
            if (c == '"') return true;
            if (c == '\n') return false;
            // An escape is consumed as a pair, so an escaped quote does not end the string. Quote,
            // slash and backslash stand for themselves through the default case.
            if (c == '\\' && p_ < t_.size()) {
                const char e = t_[p_++];
                if (decoded) {
                    switch (e) {
                        case 'n':
                            *decoded += '\n';
                            break;
                        case 't':
                            *decoded += '\t';
                            break;
                        default:
                            *decoded += e;
                    }
                }
                continue;
            }
            if (decoded) *decoded += c;
        }
        return false;
    }

    // Expects p_ on the first character of a value and leaves it just past the end. False ends the
    // whole walk, but the lines noted so far remain.
    bool Value(const std::string& pointer, int depth) {
        if (depth > kMaxDepth || p_ >= t_.size()) return false;
        // Noted before descending, so an object or list gets the line of its opening bracket. For
        // a repeated key, emplace keeps the first line.
        lines_.emplace(pointer, line_);
        const char c = t_[p_];
        if (c == '{') {
            ++p_;
            SkipSpace();
            // Empty containers are handled here because the loop below expects at least one entry.
            if (Peek('}')) return ++p_, true;
            while (true) {
                std::string key;
                if (!String(&key)) return false;
                SkipSpace();
                if (!Peek(':')) return false;
                ++p_;
                SkipSpace();
                if (!Value(ContentJson::Append(pointer, key), depth + 1)) return false;
                SkipSpace();
                if (Peek('}')) return ++p_, true;
                if (!Peek(',')) return false;
                ++p_;
                SkipSpace();
            }
        }
        if (c == '[') {
            ++p_;
            SkipSpace();
            if (Peek(']')) return ++p_, true;
            for (std::size_t i = 0;; ++i) {
                if (!Value(ContentJson::Append(pointer, i), depth + 1)) return false;
                SkipSpace();
                if (Peek(']')) return ++p_, true;
                if (!Peek(',')) return false;
                ++p_;
                SkipSpace();
            }
        }
        // Strings need their own skip because they may contain commas and brackets; numbers, true,
        // false and null simply run to the next delimiter.
        if (c == '"') return String(nullptr);
        while (p_ < t_.size() && std::string_view(",]} \t\r\n").find(t_[p_]) == std::string_view::npos) ++p_;
        return true;
    }

    std::string_view t_;
    std::map<std::string, int, std::less<>>& lines_;
    std::size_t p_ = 0;
    int line_ = 1;
};

// "… at line 3, column 5: …" in the parser's message; 0 when it names none.
int ParseErrorLine(std::string_view message) {
    const std::size_t at = message.find("line ");
    if (at == std::string_view::npos) return 0;
    // Stays 0 if no number follows, as from_chars then leaves it untouched.
    int line = 0;
    const char* begin = message.data() + at + 5;
    std::from_chars(begin, message.data() + message.size(), line);
    return line;
}

}  // namespace

ContentJson ContentJson::Load(std::string_view path) {
    ContentJson doc;
    // Set before the lookup so that findings about an unreadable file can name it.
    doc.file_ = std::string(path) + ".json";
    const auto file = Resources::FindFile(path, kJsonExtension);
    if (!file) {
        // A missing file sets a flag and adds no finding, unlike one that exists but cannot be
        // read.
        doc.missing_ = true;
        return doc;
    }
    auto text = ContentSource::Current().Read(*file);
    if (!text) {
        doc.Add(ContentFinding::Severity::Error, "", "文件无法读取");
        return doc;
    }
    ContentJson parsed = FromText(doc.file_, *text);
    return parsed;
}

ContentJson ContentJson::FromText(std::string file, std::string_view text) {
    ContentJson doc;
    doc.file_ = std::move(file);
    // Drops a UTF-8 byte order mark. It contains no line break, so line numbers are unaffected.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto parsed = engine::Json::Parse(text);
    if (!parsed) {
        // Built by hand because Add takes its line from the map, which is still empty; the
        // parser's message is the source here.
        ContentFinding f;
        f.file = doc.file_;
        f.line = ParseErrorLine(parsed.error());
        f.message = "不是有效的 JSON（" + parsed.error() + "），整个文件未读入";
        doc.findings_.push_back(std::move(f));
        return doc;
    }
    if (!parsed.value().is_object()) {
        doc.Add(ContentFinding::Severity::Error, "", "最外层应是一个对象 { … }，整个文件未读入");
        return doc;
    }
    doc.root_ = std::move(parsed).value();
    doc.valid_ = true;
    // Runs once the text is known to parse, and before callers can add findings that need line
    // numbers.
    doc.MapLines(text);
    return doc;
}

void ContentJson::MapLines(std::string_view text) {
    LineScanner(text, lines_).Run();
}

// Climbs to the nearest recorded ancestor. If "/items/2/name" is not in the map, "/items/2" is
// tried, then "/items", then the root; 0 means that even the root has no line.
int ContentJson::LineOf(std::string_view pointer) const {
    while (true) {
        if (const auto it = lines_.find(pointer); it != lines_.end()) return it->second;
        const std::size_t slash = pointer.rfind('/');
        if (slash == std::string_view::npos) return 0;
        pointer = pointer.substr(0, slash);
    }
}

void ContentJson::Add(ContentFinding::Severity severity, std::string_view pointer, std::string message) {
    ContentFinding f;
    f.file = file_;
    f.line = LineOf(pointer);
    f.severity = severity;
    f.message = std::move(message);
    findings_.push_back(std::move(f));
}

void ContentJson::Error(std::string_view pointer, std::string message) {
    Add(ContentFinding::Severity::Error, pointer, std::move(message));
}

void ContentJson::Warning(std::string_view pointer, std::string message) {
    Add(ContentFinding::Severity::Warning, pointer, std::move(message));
}

// Escapes the key as JSON Pointer does: "a/b~c" becomes "/a~1b~0c". A slash in the result is
// therefore a separator, which LineOf relies on when it cuts off the last part.
std::string ContentJson::Append(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ContentJson::Append(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Pairs the elements of a list with their pointers, ready for Read. A missing list is reported at
// the object that should hold it, a wrong type at the value itself; both give an empty result.
// Element types are not checked here.
std::vector<std::pair<std::string, const ContentJson::Json*>> ContentJson::Entries(const Json& object,
                                                                                   const std::string& pointer,
                                                                                   std::string_view key,
                                                                                   bool required) {
    std::vector<std::pair<std::string, const Json*>> out;
    const std::string at = Append(pointer, key);
    const Json* list = Member(object, key);
    if (!list) {
        if (required) Error(pointer, fmt::format("缺少列表 \"{0}\"", key));
        return out;
    }
    if (!list->is_array()) {
        Error(at, fmt::format("\"{0}\" 应是列表 [ … ]，这里是{1}", key, KindOf(*list)));
        return out;
    }
    std::size_t i = 0;
    for (const Json& element : *list) out.emplace_back(Append(at, i++), &element);
    return out;
}

ContentJson::Object ContentJson::Read(const Json& value, std::string pointer) {
    if (!value.is_object()) {
        Error(pointer, fmt::format("这里应是对象 {{ … }}，实际是{0}，整条跳过", KindOf(value)));
        // An Object without a value fails quietly: Find returns null before it can report missing
        // keys, so a bad entry yields this one finding and Finish returns false.
        Object o(*this, nullptr, std::move(pointer));
        o.ok_ = false;
        return o;
    }
    return Object(*this, &value, std::move(pointer));
}

ContentJson::Object::Object(ContentJson& doc, const Json* object, std::string pointer)
    : doc_(doc), object_(object), pointer_(std::move(pointer)) {}

std::string ContentJson::Object::PointerOf(std::string_view key) const {
    return Append(pointer_, key);
}

void ContentJson::Object::Fail(std::string_view key, std::string message) {
    ok_ = false;
    // An empty key blames the object itself, which is how a missing key gets a useful line.
    doc_.Error(key.empty() ? pointer_ : PointerOf(key), std::move(message));
}

const ContentJson::Json* ContentJson::Object::Find(std::string_view key, bool required) {
    // Noted even when the key is absent or has the wrong type, so Finish does not also call it
    // unknown.
    seen_.emplace_back(key);
    if (!object_) return nullptr;
    const Json* v = Member(*object_, key);
    if (!v && required) Fail("", fmt::format("缺少必填的键 \"{0}\"", key));
    return v;
}

// Like the other typed readers, leaves out unchanged on failure, so a default set beforehand
// survives. False alone does not mean an error: an absent optional key returns it too, without
// affecting ok_.
bool ContentJson::Object::Text(std::string_view key, std::string& out, bool required) {
    const Json* v = Find(key, required);
    if (!v) return false;
    if (!v->is_string()) {
        Fail(key, fmt::format("\"{0}\" 应是文本（加双引号），这里是{1}", key, KindOf(*v)));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ContentJson::Object::Number(std::string_view key, float& out, bool required) {
    const Json* v = Find(key, required);
    if (!v) return false;
    // Anything but a number becomes NaN, so one test covers wrong types and bad values. The limit
    // is that of float: 1e39 fits a double but is rejected.
    const double d = v->is_number() ? v->get<double>() : std::nan("");
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(key, fmt::format("\"{0}\" 应是数字，这里是{1}", key, v->is_number() ? "超出范围的数字" : KindOf(*v)));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ContentJson::Object::Integer(std::string_view key, int& out, bool required) {
    const Json* v = Find(key, required);
    if (!v) return false;
    // The type test comes first because get would throw on text. 2147483648 is one above the
    // largest 32-bit int and fails, as does 3.0, which is stored as a floating-point number.
    if (!v->is_number_integer() || v->get<long long>() < std::numeric_limits<int>::min() ||
        v->get<long long>() > std::numeric_limits<int>::max()) {
        Fail(key, fmt::format("\"{0}\" 应是整数，这里是{1}", key, v->is_number() ? "小数或超出范围的数" : KindOf(*v)));
        return false;
    }
    out = static_cast<int>(v->get<long long>());
    return true;
}

bool ContentJson::Object::Bool(std::string_view key, bool& out, bool required) {
    const Json* v = Find(key, required);
    if (!v) return false;
    if (!v->is_boolean()) {
        Fail(key, fmt::format("\"{0}\" 应是 true 或 false，这里是{1}", key, KindOf(*v)));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ContentJson::Object::TextList(std::string_view key, std::vector<std::string>& out, bool required) {
    const Json* v = Find(key, required);
    if (!v) return false;
    // Filled separately so that a bad element halfway leaves out as it was. On success out is
    // replaced, and an empty list empties it.
    std::vector<std::string> list;
    bool good = v->is_array();
    if (good)
        for (const Json& e : *v) {
            if (!e.is_string()) {
                good = false;
                break;
            }
            list.push_back(e.get<std::string>());
        }
    if (!good) {
        Fail(key, fmt::format("\"{0}\" 应是文本列表，如 [\"a\", \"b\"]", key));
        return false;
    }
    out = std::move(list);
    return true;
}

// The key is optional: null with ok_ unchanged means it is absent, while a wrong type also fails
// this object. The value and childPointer are what Read takes; errors inside the child count
// against the child's own Object.
const ContentJson::Json* ContentJson::Object::Child(std::string_view key, std::string& childPointer) {
    const Json* v = Find(key, false);
    if (!v) return nullptr;
    childPointer = PointerOf(key);
    if (!v->is_object()) {
        Fail(key, fmt::format("\"{0}\" 应是对象 {{ … }}，这里是{1}", key, KindOf(*v)));
        return nullptr;
    }
    return v;
}

// Call it after the last read, or keys not yet asked for are reported as unknown. Those are
// warnings and do not change the result, which is false once a reader has failed.
bool ContentJson::Object::Finish() {
    if (object_)
        for (const auto& [key, value] : object_->items())
            if (std::find(seen_.begin(), seen_.end(), key) == seen_.end())
                doc_.Warning(PointerOf(key), fmt::format("未知的键 \"{0}\"，已忽略（拼写有误？）", key));
    return ok_;
}

}  // namespace engine
