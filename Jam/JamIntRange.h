#pragma once
// A closed range of integers, both ends included (generation ranges, event amounts).
namespace Jam {

struct JamIntRange {
    int min = 0;
    int max = 0;

    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

}  // namespace Jam
