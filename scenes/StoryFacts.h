#pragma once
// What the player did on the desktop outside the chat, kept as story variables:
// the chat's lines can answer it, and it is saved with the game like every other
// story variable. The names and values are the writers' (content/STORY.md).
#include <string>

#include "platform/core/Node.h"

class BattlefieldQueueSystem;
class LogSystem_TableBased;

namespace scenes::story_facts {

// 是 (clicked 是 at once), 否 (said no once; the popup comes back), 被迫 (是 after the 否).
inline constexpr const char* kMainGod = "主神";
// 排到了 (the queue shows nobody ahead), 黑屏 (its last advertisement is over and the window went dark).
inline constexpr const char* kQueue = "排队";
// How many people the queue shows ahead, as a number (10086 until an advertisement is watched).
inline constexpr const char* kQueueCount = "排队人数";
// 被拒 once the player tried to buy something in the shop.
inline constexpr const char* kShop = "小卖部";
// How many work-log questions the player has answered, as a number.
inline constexpr const char* kWorkLog = "日志";
// "读过:<mail window>" is 是 once that mail has been on screen.
inline constexpr const char* kReadPrefix = "读过:";

void Set(const std::string& name, const std::string& value);
std::string Get(const std::string& name);

// Marks the mail read each time its window is shown.
void MarkReadWhenShown(engine::Node* mailWindow, const std::string& windowName);
void WatchQueue(BattlefieldQueueSystem& queue);
void WatchWorkLog(LogSystem_TableBased& log);

}  // namespace scenes::story_facts
