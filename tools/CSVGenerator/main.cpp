// csv_generator [resources-root]: writes the example work-log tables and their
// README into <resources-root>/Data (default: ./content), overwriting them.
#include <cstdio>

#include "tools/CSVGenerator/CSVGenerator.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: csv_generator [resources-root]\n");
        return 2;
    }
    const std::filesystem::path root = argc > 1 ? argv[1] : "content";
    engine::Status s = CSVGenerator::GenerateAllConfigFiles(root);
    if (!s) {
        std::fprintf(stderr, "csv_generator: %s\n", s.error().c_str());
        return 1;
    }
    std::printf("csv_generator: wrote the example tables and README.txt into %s\n", (root / "Data").string().c_str());
    return 0;
}
