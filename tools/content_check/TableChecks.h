#pragma once
// Checks of the chat and work-log tables, row by row, with the game's own CSV
// splitter and value readers: every row a loader would reject or silently
// drop, duplicate IDs, IDs that lead nowhere, replies without options, answer
// indices out of range and texts too long for the buttons that show them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

class TableChecks {
public:
    struct Paths {
        std::string characters, chatEvents, messageGroups, messages;  // resource paths without extension
        std::string timeSegments, questions, correctAnswers;
    };
    // What later checks need to know about the tables.
    struct Timed {
        std::string file;
        int line = 0;
        int minute = 0;
        std::string name;
    };
    std::vector<Timed> chatEvents;
    std::vector<Timed> segments;
    // Per table with IDs: the smallest ID above every one it uses.
    struct NextFree {
        std::string file;
        std::string what;  // "消息ID"
        long long id = 1;
    };
    std::vector<NextFree> nextFreeIds;

    // The story's event ids (what a chat effect may fire) and every write of a
    // story variable as name -> value; the chat's own effects are added to it.
    std::set<std::string> storyEvents;
    std::multimap<std::string, std::string> variableWrites;

    explicit TableChecks(std::vector<engine::ContentFinding>& out) : out_(out) {}
    void Run(const Paths& paths);

private:
    struct Row {
        int line = 0;
        std::vector<std::string> fields;
    };
    struct Table {
        std::string file;  // as reported, under the content folder
        std::string text;
        std::vector<Row> rows;  // every row with at least the minimum columns
        bool present = false;
    };

    Table Read(const std::string& path, std::size_t minColumns, const char* what);
    void Error(const std::string& file, int line, std::string message);
    void Warning(const std::string& file, int line, std::string message);
    // Reads a required column; reports and returns false when it is not what the game needs.
    bool Int(const Table& t, const Row& r, std::size_t column, const char* name, int& out);
    bool Bool(const Table& t, const Row& r, std::size_t column, const char* name);
    // An ID list the loader would read differently from what was written.
    void IdList(const Table& t, const Row& r, std::size_t column, const char* name);
    // Rows sharing an ID: the later ones are reported.
    void Unique(const Table& t, const std::map<int, std::vector<int>>& linesById, const char* what);

    void CheckChat(const Paths& paths);
    void CheckWorkLog(const Paths& paths);

    std::vector<engine::ContentFinding>& out_;
};
