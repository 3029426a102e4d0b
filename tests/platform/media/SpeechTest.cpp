// What the read-aloud voice is given: text as the player reads it, only while the voice is on,
// except what the player asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/Speech.h"

using namespace engine;

namespace {

class Voice : public SpeechBackend {
public:
    bool Available() const override { return true; }
    void Speak(const std::string& text, bool interrupt) override { said.emplace_back(text, interrupt); }
    std::vector<std::pair<std::string, bool>> said;
};

}  // namespace

TEST(SpeechTest, SpokenTextDropsMarkupAndFoldsSpaces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<color=#FF4060>小美</color>：在吗？", "小美：在吗？"},
        {"第一行\n\n  第二行", "第一行 第二行"},
        {"  前后的空白  ", "前后的空白"},
        {"1 < 2，而且 3 > 2", "1 < 2，而且 3 > 2"},  // comparison signs are words here, not tags
        {"<b></b>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Speech::Spoken(c.in), c.out) << c.in;
}

TEST(SpeechTest, AnnouncementsNeedTheVoiceOnAndARequestCutsIn) {
    auto voice = std::make_shared<Voice>();
    Speech::Install(voice);
    Speech::TakeHeard();
    Speech::SetEnabled(false);
    Speech::Announce("新消息");
    EXPECT_TRUE(voice->said.empty());
    Speech::Read("继续游戏");  // the player asked: read even with the voice off
    Speech::SetEnabled(true);
    Speech::Announce("小美：在吗？");
    Speech::Announce("   ");
    Speech::SetEnabled(false);
    Speech::Install(nullptr);
    ASSERT_EQ(voice->said.size(), 2u);
    EXPECT_EQ(voice->said[0], std::make_pair(std::string("继续游戏"), true));
    EXPECT_EQ(voice->said[1], std::make_pair(std::string("小美：在吗？"), false));
    EXPECT_EQ(Speech::TakeHeard(), (std::vector<std::string>{"继续游戏", "小美：在吗？"}));
    EXPECT_FALSE(Speech::Available());
}
