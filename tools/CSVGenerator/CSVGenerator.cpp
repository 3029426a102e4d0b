/*
 * Keeps the example tables and the README as lists of lines in code and puts them on disk.
 * GenerateAllConfigFiles passes each entry of ExampleFiles to WriteFile, which adds the byte-order
 * mark and the line breaks, so the lists contain neither. The first failure ends the run: files
 * written before it stay replaced, later ones keep their old content.
 */
#include "tools/CSVGenerator/CSVGenerator.h"

#include <fstream>
#include <system_error>

namespace {

#ifdef _WIN32
// Spelled out because WriteFile opens its stream in binary mode, where "\n" is not translated.
constexpr const char* kLineBreak = "\r\n";
#else
constexpr const char* kLineBreak = "\n";
#endif

// Used in pairs in the README, one to open a sample block and one to close it.
constexpr const char* kFence = "```";

// The second column of the question rows refers to these IDs, so renumbering a segment means
// changing its two questions as well.
std::vector<std::string> TimeSegmentLines() {
    return {
        "段ID,段名称,触发时间(分钟),自动开始,备注",     "1,项目启动会议,0,TRUE,游戏开始时自动触发",
        "2,原型设计讨论,60,FALSE,需要玩家手动开始",     "3,开发进度检查,120,TRUE,设计讨论后60分钟触发",
        "4,测试阶段评审,180,TRUE,开发检查后60分钟触发", "5,项目验收会议,240,FALSE,最终验收环节",
    };
}

// Lines are written without any quoting, so a plain comma inside a text would start a new cell and
// shift the columns after it. In row 101, "0-2" marks 明确项目目标 and 确定技术栈 as correct.
std::vector<std::string> QuestionLines() {
    return {
        "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗",
        "101,1,项目启动时最重要的会议内容是什么？,明确项目目标,讨论团队分工,确定技术栈,0-2,项目目标和技术栈都是关键,2",
        "102,1,项目启动会议需要记录哪些内容？,会议纪要,项目里程碑,风险评估,0-1,两者都需要记录,2",
        "103,2,原型设计应该注重哪些方面？,用户体验,界面美观,功能完整,0-1-2,这些都是重要因素,3",
        "104,2,如何评估原型设计质量？,用户测试,开发可行性,成本控制,0-1,用户测试和可行性都很重要,3",
        "105,3,开发阶段需要跟踪哪些指标？,代码质量,进度完成度,团队效率,0-1-2,需要全面跟踪,3",
        "106,3,代码审查应该关注什么？,代码规范,性能优化,安全漏洞,0-1-2,都需要关注,3",
        "107,4,测试用例设计原则是什么？,全覆盖,可重复,独立性,0-1-2,这些都是测试用例设计原则,3",
        "108,4,Bug优先级如何确定？,影响范围,重现频率,修复难度,0-1-2,综合考虑多个因素,3",
        "109,5,项目验收标准包括？,功能完整,性能达标,文档齐全,0-1-2,都需要满足,3",
        "110,5,项目总结应该包括？,成功经验,失败教训,改进建议,0-1-2,全面的项目总结,3",
    };
}

// One row per correct option: the "0-2" of question 101 becomes a row for 0 and a row for 2. The
// listed questions repeat the indices in QuestionLines, so change both together.
std::vector<std::string> CorrectAnswerLines() {
    return {
        "问题ID,正确答案索引,是否为必选,得分权重",
        "101,0,FALSE,1.0",
        "101,2,FALSE,1.0",
        "103,0,FALSE,1.0",
        "103,1,FALSE,1.0",
        "103,2,FALSE,1.0",
        "105,0,FALSE,1.0",
        "105,1,FALSE,1.0",
        "105,2,FALSE,1.0",
        "107,0,FALSE,1.0",
        "107,1,FALSE,1.0",
        "107,2,FALSE,1.0",
    };
}

// The sample blocks repeat the table headers by hand; a changed column has to be changed here too.
std::vector<std::string> ReadmeLines() {
    return {
        "# 日志系统数据配置说明",
        "",
        "## 文件结构",
        "1. TimeSegments.csv - 时间段配置",
        "2. Questions.csv - 问题配置",
        "3. CorrectAnswers.csv - 正确答案配置（可选）",
        "",
        "## 时间段配置格式",
        kFence,
        "段ID,段名称,触发时间(分钟),自动开始,备注",
        "1,项目启动会议,0,TRUE,游戏开始时自动触发",
        kFence,
        "",
        "- 段ID: 唯一标识符，从1开始",
        "- 段名称: 显示给玩家的阶段名称",
        "- 触发时间(分钟): 游戏开始后的分钟数",
        "- 自动开始: TRUE/FALSE，是否自动开始此阶段",
        "- 备注: 策划备注，游戏内不显示",
        "",
        "## 问题配置格式",
        kFence,
        "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗",
        "101,1,这是一个问题？,选项A,选项B,选项C,0-2,反馈文本,2",
        kFence,
        "",
        "- 问题ID: 唯一标识符",
        "- 所属段ID: 对应的时间段ID",
        "- 问题文本: 显示给玩家的问题",
        "- 选项A/B/C: 最多3个选项，可以为空",
        "- 正确答案索引: 用'-'分隔多个正确答案，如'0-2'表示选项A和C都正确",
        "- 反馈文本: 回答后显示的提示",
        "- 时间消耗: 回答问题消耗的时间（分钟）",
        "",
        "## 正确答案配置格式（可选）",
        kFence,
        "问题ID,正确答案索引,是否为必选,得分权重",
        "101,0,FALSE,1.0",
        kFence,
        "",
        "- 如果不配置此文件，将使用Questions.csv中的正确答案配置",
        "- 可以单独配置每个正确答案的权重",
        "",
        "## 配置示例",
        "完整的项目示例见示例CSV文件。",
        "",
        "## 使用流程",
        "1. 在Excel中编辑CSV文件",
        "2. 保存为UTF-8格式",
        "3. 将CSV文件放入 Resources/Data 文件夹",
        "4. 运行游戏自动加载",
    };
}

// Writes beside the target and renames over it, so a failed run never leaves half a table.
engine::Status WriteFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    // The suffix goes after the full name, as in Questions.csv.tmp, so the temporary file sits in
    // the target's folder and the rename need not cross file systems.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return engine::Status::Fail("cannot write " + temp.string());
        // The UTF-8 byte-order mark lets Excel recognise the encoding of the Chinese text.
        out << "\xEF\xBB\xBF";
        for (const std::string& line : lines) out << line << kLineBreak;
        // Pushes buffered data out so that a full disk shows up in the check below, before the old
        // table is replaced.
        out.flush();
        if (!out) return engine::Status::Fail("cannot write " + temp.string());
    }
    // The stream's block has ended, so the file is closed by now; Windows can refuse to rename an
    // open one.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Cleanup is best effort: its result overwrites `ec` and is not looked at.
        std::filesystem::remove(temp, ec);
        return engine::Status::Fail("cannot replace " + path.string());
    }
    return engine::Status::Ok();
}

}  // namespace

std::vector<CSVGenerator::GeneratedFile> CSVGenerator::ExampleFiles() {
    return {
        {"TimeSegments.csv", TimeSegmentLines()},
        {"Questions.csv", QuestionLines()},
        {"CorrectAnswers.csv", CorrectAnswerLines()},
        {"README.txt", ReadmeLines()},
    };
}

engine::Status CSVGenerator::GenerateAllConfigFiles(const std::filesystem::path& resourcesRoot) {
    const std::filesystem::path folder = resourcesRoot / "Data";
    std::error_code ec;
    // A folder that already exists is no error, so the tool can be run repeatedly.
    std::filesystem::create_directories(folder, ec);
    if (ec) return engine::Status::Fail("cannot create folder " + folder.string() + ": " + ec.message());
    for (const GeneratedFile& file : ExampleFiles()) {
        engine::Status s = WriteFile(folder / file.name, file.lines);
        if (!s) return s;
    }
    return engine::Status::Ok();
}
