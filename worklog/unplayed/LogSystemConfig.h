#pragma once
// Designer settings of the work log kept for the scene's configuration; nothing
// builds or reads it (both work logs carry their own settings).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class LogSystemConfig : public engine::Component {
public:
    std::string timeSegmentsPath = "Data/TimeSegments";
    std::string questionsPath = "Data/Questions";
    std::string correctAnswersPath = "Data/CorrectAnswers";
    engine::Color questionColor{1, 1, 1, 1};
    engine::Color correctColor{0.2f, 0.8f, 0.6f, 1};
    engine::Color wrongColor{0.9f, 0.3f, 0.3f, 1};
    float timeCheckInterval = 1.0f;  // seconds
    float answerDelay = 1.5f;        // seconds before the next question
    bool enableDebugMode = false;
    bool showCorrectAnswerHint = true;
};
