#pragma once
// A work-log question that received at least one click.
#include <vector>

namespace SaveSystem {

struct AnsweredQuestion {
    int questionID = 0;
    std::vector<int> selectedOptions;  // every clicked option index, in click order
    bool isCorrect = false;

    template <class V>
    void Fields(V& v) {
        v("questionID", questionID);
        v("selectedOptions", selectedOptions);
        v("isCorrect", isCorrect);
    }
};

}  // namespace SaveSystem
