#pragma once
// Kind of a message group: other characters' messages, or the player's reply options.
enum class MessageGroupType { NonPlayerGroup = 0, PlayerChoiceGroup = 1 };
