#pragma once
// The table-driven work log's part of a saved game.
#include <vector>

#include "SaveSystem/Records/AnsweredQuestion.h"

namespace SaveSystem {

struct LogSystemSaveData {
    int currentSegmentID = -1;     // segment that opened last
    int currentQuestionIndex = 0;  // questions of that segment shown so far
    std::vector<AnsweredQuestion> answeredQuestions;
    int correctAnswersCount = 0;
    int totalQuestionsAnswered = 0;  // accepted option clicks

    template <class V>
    void Fields(V& v) {
        v("currentSegmentID", currentSegmentID);
        v("currentQuestionIndex", currentQuestionIndex);
        v("answeredQuestions", answeredQuestions);
        v("correctAnswersCount", correctAnswersCount);
        v("totalQuestionsAnswered", totalQuestionsAnswered);
    }
};

}  // namespace SaveSystem
