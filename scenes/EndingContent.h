#pragma once
// What the evening's two endings and the title card into act 2 say, read from
// Data/Story/Endings.json: the virus's blue screen and the rain of its text,
// the midnight upload and the team's last lines, and the recap of the
// player's own evening. A bad entry is reported with its file and line and
// left out; a missing file leaves the built-in wording.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/ContentFinding.h"

namespace scenes {

class EndingContent {
public:
    static constexpr const char* kPath = "Data/Story/Endings";

    // Shown when its condition holds. Clauses joined by "&": "名=值", "名!=值", "名" (a story
    // variable holds text), "!名" (it holds none), "已完成:事件", "未完成:事件", "成就:id", "未成就:id".
    struct Line {
        std::string when;
        std::string speaker;
        engine::Color color = engine::Color::White();
        std::string text;
        int line = 0;
    };
    struct Card {
        std::string kicker, title, lead;
    };
    struct Virus {
        std::string face = "=^x_x^=";
        std::string title = "你的电脑被一只猫接管了。";
        std::vector<std::string> lines;
        std::string progress = "已完成 {0}%";
        std::string stopCode;
        std::string rain;
        Card card{"第一幕 · 蓝屏", "电脑中毒", "三天后，Game Jam 开幕。"};
    };
    struct Midnight {
        std::string window = "版本上传";
        std::string file;
        std::string uploading = "正在上传……";
        std::string done = "上传完成";
        std::string before = "23:59", after = "00:00";
        std::vector<Line> lines;
        Card card{"第一幕 · 零点", "版本已交付", "三天后，Game Jam 开幕。"};
    };
    struct Recap {
        std::string heading = "今晚的你";
        std::vector<Line> lines;
        std::string workLog;
        std::string achievements = "今晚的成就（{0}/{1}）：{2}";
        std::string noAchievements;
        std::string separator = "、";
        std::string continueHint = "点击任意处，进入第二幕";
    };

    Virus virus;
    Midnight midnight;
    Recap recap;
    std::vector<engine::ContentFinding> findings;

    static EndingContent Load(std::string_view path = kPath);
    static EndingContent FromText(std::string file, std::string_view text);
    void LogFindings() const;

    // Whether a condition holds for the evening as it stands (story variables, events, achievements).
    static bool Holds(std::string_view when);
    // What is wrong with a condition's form, empty when nothing; ids are checked by the content checker.
    static std::string ProblemWith(std::string_view when);
    // The event and achievement ids a condition names.
    static void NamedIds(std::string_view when, std::vector<std::string>& events,
                         std::vector<std::string>& achievements);

    // The lines of the recap that hold, then the work log's and the achievements' lines.
    std::vector<std::string> RecapFor() const;
};

}  // namespace scenes
