#pragma once
// One row of the target table: pass and excellence targets for the key-ability
// attribute and for the sum of all five attributes.
namespace Jam {

struct JamTargetRequirement {
    int singlePass = 0;
    int totalPass = 0;
    int singleExcellent = 0;
    int totalExcellent = 0;

    template <class V>
    void Fields(V& v) {
        v("singlePass", singlePass);
        v("totalPass", totalPass);
        v("singleExcellent", singleExcellent);
        v("totalExcellent", totalExcellent);
    }
};

}  // namespace Jam
