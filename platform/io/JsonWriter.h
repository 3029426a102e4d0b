#pragma once
// Token-level JSON writer with full control over white space and number text.
// Compact form: no white space at all. Indented form: one key or element per
// line, two spaces per level, "key": value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(bool indented) : indented_(indented) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Bool(bool v);
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Float(float v);
    void Double(double v);
    // Invalid UTF-8 is replaced by U+FFFD so that the text always parses again.
    void String(std::string_view v);
    // A parsed value, written in this writer's form (nulls inside it stay null).
    void Value(const nlohmann::ordered_json& v);

    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }

    // Shortest text that reads back to the same value, always with a fraction
    // or an exponent. JSON has no NaN or infinity: those are written as 0.0.
    static void AppendFloat(std::string& out, float v);
    static void AppendDouble(std::string& out, double v);
    static void AppendString(std::string& out, std::string_view v);

private:
    struct Level {
        bool object;
        int count;
    };
    void BeforeValue();
    void NewLine();
    void Close(char c);

    std::string out_;
    std::vector<Level> levels_;
    bool indented_;
    bool afterKey_ = false;
};

}  // namespace engine
