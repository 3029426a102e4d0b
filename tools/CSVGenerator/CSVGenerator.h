#pragma once
// Authoring tool: writes example work-log tables and a README describing
// their formats into <resourcesRoot>/Data. Existing files are overwritten.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.h"

class CSVGenerator {
public:
    struct GeneratedFile {
        std::string name;
        std::vector<std::string> lines;
    };

    // The four files, line by line, in the order they are written.
    static std::vector<GeneratedFile> ExampleFiles();

    // Creates the folder when missing and writes each file as UTF-8 with a
    // byte-order mark, every line ended by the platform's line break.
    static engine::Status GenerateAllConfigFiles(const std::filesystem::path& resourcesRoot);
};
