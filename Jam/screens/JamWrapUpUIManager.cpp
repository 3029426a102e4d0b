#include "Jam/screens/JamWrapUpUIManager.h"

#include <cstdlib>
#include <map>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/screens/JamUi.h"
#include "platform/core/Log.h"

using engine::Log;

namespace Jam {

void JamWrapUpUIManager::Awake() {
    if (!ClaimInstance(false)) return;
    IJamWrapUpScreen::Register(this, this);
}

void JamWrapUpUIManager::Start() {
    for (const auto& b : nextButtons) JamUi::Bind(b, [this] { NextPage(); });
    for (const auto& p : pages) JamUi::Show(p, false);
    CollectStatistics();
    ShowPage(0);
}

void JamWrapUpUIManager::ShowWrapUp() {
    JamUi::Show(screenRoot, true);
    InitializeWrapUp();
}

void JamWrapUpUIManager::InitializeWrapUp() {
    CollectStatistics();
    currentPage = 0;
    ShowPage(0);
    JamUi::Show(screenRoot, true);
}

void JamWrapUpUIManager::CollectStatistics() {
    if (const JamGameStateManager* state = JamGameStateManager::Instance())
        initialTeammateCount = state->initialTeammateCount;
    if (const JamTeamManager* team = JamTeamManager::Instance()) {
        finalTeammateCount = team->GetTeamCount();
        leftCount = team->totalLeftCount;
        recruitedCount = team->totalRecruitedCount;
        pressureCount = team->pressureCount;
        encourageCount = team->encourageCount;
    }
    if (const JamPlayerManager* player = JamPlayerManager::Instance()) doWorkCount = player->doWorkCount;
    Log::Info(
        "WrapUp Statistics: Initial={0}, Final={1}, Left={2}, Recruited={3}, DoWork={4}, Pressure={5}, Encourage={6}",
        initialTeammateCount, finalTeammateCount, leftCount, recruitedCount, doWorkCount, pressureCount,
        encourageCount);
}

void JamWrapUpUIManager::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    currentPage = index;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        JamUi::Show(pages[static_cast<std::size_t>(i)], i == index);
    switch (index) {
        case 1:
            FillTeamPage();
            break;
        case 2:
            FillCaptainPage();
            break;
        case 3:
            FillScore(0);
            FillScore(1);
            break;
        case 4:
            for (int a = 2; a < 5; ++a) FillScore(a);
            break;
        default:
            break;
    }
}

void JamWrapUpUIManager::NextPage() {
    if (currentPage < static_cast<int>(pages.size()) - 1)
        ShowPage(currentPage + 1);
    else
        Log::Info("Wrap-up finished.");
}

void JamWrapUpUIManager::SetVerdict(const std::array<engine::Ref<engine::Text>, 4>& labels, const Verdict& v) {
    JamUi::SetText(labels[0], "本次评价");
    JamUi::SetText(labels[1], v.title);
    JamUi::SetText(labels[2], v.roast);
    JamUi::SetText(labels[3], "条件：" + v.condition);
}

void JamWrapUpUIManager::FillTeamPage() {
    JamUi::SetText(initialText, std::to_string(initialTeammateCount));
    JamUi::SetText(finalText, std::to_string(finalTeammateCount));
    JamUi::SetText(leftText, std::to_string(leftCount));
    JamUi::SetText(recruitedText, std::to_string(recruitedCount));
    SetVerdict(teamVerdictTexts, TeamVerdict(leftCount, recruitedCount, initialTeammateCount, finalTeammateCount));
}

void JamWrapUpUIManager::FillCaptainPage() {
    JamUi::SetText(doWorkText, std::to_string(doWorkCount));
    JamUi::SetText(pressureText, std::to_string(pressureCount));
    JamUi::SetText(encourageText, std::to_string(encourageCount));
    SetVerdict(captainVerdictTexts, CaptainVerdict(doWorkCount, pressureCount, encourageCount));
}

void JamWrapUpUIManager::FillScore(int ability) {
    const JamProjectManager* project = JamProjectManager::Instance();
    const int score = project ? project->GetAttribute(static_cast<JamAbilityType>(ability)) : 0;
    const int pass = project ? project->projectData->targetSinglePass : 0;
    const int excellent = project ? project->projectData->targetSingleExcellent : 0;
    JamUi::SetText(scoreTexts[static_cast<std::size_t>(ability)], std::to_string(score));
    JamUi::SetText(commentTexts[static_cast<std::size_t>(ability)],
                   Comment(JamRules::GetAbilityName(ability), score, pass, excellent));
}

JamWrapUpUIManager::Verdict JamWrapUpUIManager::TeamVerdict(int l, int r, int i, int f) {
    if (l + r > 10)
        return {"铁打的队长，流水的队友", "你的队伍简直像火车站，人来人往，你只负责卖票。", "离开+招募 > 10"};
    if (l > 5 && f == 1)
        return {"你的队友纷纷离你而去，只剩下你孤寡一人",
                "恭喜你，成功体验了《孤独摇滚》现实版，只不过你连吉他都懒得弹。", "离开 > 5 且 最终人数 == 1"};
    if (i == 1 && f == 1)
        return {"孤独的王座，你已踏上山巅，身边却仍然是只有你一人",
                "你以为你是独狼，其实你是孤狼——不对，是孤寡。建议养只猫。", "初始人数 == 1 且 最终人数 == 1"};
    if (l > 8)
        return {"团队毒瘤，走到哪散到哪", "你的存在本身就是一种“团队解散光环”，建议转行做HR，专搞裁员。", "离开 > 8"};
    if (r > 8)
        return {"人贩子队长，绑架式招募", "你根本不是在做游戏，你是在搞人口买卖。队友一醒来就发现自己在你的项目里。",
                "招募 > 8"};
    if (l != 0 || f <= 2) return {"平平无奇的队长", "你的队伍就像一杯温水，不冷不热，存在感为零。", "其他情况"};
    return {"稳定压倒一切，你是个靠谱的队长", "在game jam里能保持队伍不散，你已经超过了90%的独狼选手。",
            "离开 == 0 且 最终人数 >= 3"};
}

JamWrapUpUIManager::Verdict JamWrapUpUIManager::CaptainVerdict(int w, int p, int e) {
    if (w <= 4 && p > 10)
        return {"PUA达人，只会在一旁指指点点的懒狗", "你就像那种只会说“这个不行，重做”的甲方，自己却连PS都没打开过。",
                "亲历亲为 < 5 且 压力 > 10"};
    if (e > 10 && p <= 2)
        return {"鼓励师，鸡汤管饱", "你的队友可能技术没提升，但心灵已经升华到了禅宗境界。", "鼓励 > 10 且 压力 < 3"};
    if (e <= 2 && p > 15)
        return {"压力怪，全员黑化", "你成功把项目组变成了《黑暗之魂》的篝火晚会——每个人都想把你扔进火里。",
                "压力 > 15 且 鼓励 < 3"};
    if (w > 20 && p <= 4)
        return {"劳模队长，累死自己", "你是那种“我来我来我来”的人，队友在旁边嗑瓜子看你表演。",
                "亲历亲为 > 20 且 压力 < 5"};
    if (std::abs(static_cast<long long>(p) - e) <= 2 && p >= 6 && e >= 6)
        return {"端水大师，心理医生", "你一边骂人一边哄人，队友精神分裂，你也快了。", "压力与鼓励次数接近且均 > 5"};
    if (w > 2 || p > 2 || e > 2) return {"普通队长", "你既不是天使也不是魔鬼，你是人间清醒。", "其他情况"};
    return {"佛系队长，爱咋咋地", "你可能是来参加冥想班的，顺便做了个游戏。", "亲历亲为、压力、鼓励均 < 3"};
}

std::string JamWrapUpUIManager::Comment(const std::string& discipline, int s, int p, int x) {
    // Low, middle, pass, excellent.
    static const std::map<std::string, std::array<std::string, 4>> comments = {
        {"策划",
         {"天才般的设计，除了不知道设计了什么之外其他的都很完美。", "看上去设计的非常保守，没有什么眼前一亮的。",
          "不可否认，在同等体量下，非常优秀的设计思路，我承认大约有我半成功力。",
          "简直完美，你就是未来游戏界的新星，我相信下一个十万销量的爆款就出自你手。"}},
        {"美术",
         {"你的美术风格让我想起了我家三岁侄子的涂鸦，充满了野性的美。",
          "有了属于自己的美术风格，但属于那种看了就忘的类型。",
          "有了属于自己的美术风格，在本次所有游戏中也是眼前一亮的存在。",
          "这哪是游戏美术？这是卢浮宫遗失的珍宝！建议立刻拍卖。"}},
        {"程序",
         {"虽然仍有不少BUG，但整个游戏的流程已经成功跑通了……大概吧。",
          "代码能跑就别动，你做到了。虽然偶尔闪退，但至少能进标题画面。",
          "虽然仍有不少BUG，但整个游戏的流程已经成功跑通了不是吗？",
          "你的代码优雅得像诗，运行起来像火箭。建议去微软上班。"}},
        {"音乐",
         {"你的BGM让我想起了装修电钻声和猫叫春的完美混音。", "听起来像免费素材库的第37首，不功不过。",
          "在大部分团队采用公共音乐的时候，你已经开始带着队友组乐队了。",
          "这音乐一响，我以为打开了《塞尔达》。建议出原声带。"}},
        {"运营",
         {"你的游戏发布后，下载量还没你朋友圈点赞多。", "各大平台都有一定的传播，但仅限于你的亲友群。",
          "各大平台都有一定的传播，有了数千人的粉丝。", "你的游戏登上了热搜，连你妈都打电话来问能不能给个折扣码。"}}};
    const auto it = comments.find(discipline);
    if (it == comments.end()) return {};
    const double score = s;
    if (score < p * 0.5) return it->second[0];
    if (s < p) return it->second[1];
    if (s < x) return it->second[2];
    return it->second[3];
}

}  // namespace Jam
