/*
 * Checks that a name maps to the same portrait number each time, within 1 to kCount, and that a
 * sprite can be loaded for every number in that range.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Jam/screens/JamPortraits.h"
#include "platform/io/Resources.h"
#include "platform/testing/TestHost.h"

namespace {

TEST(JamPortraitsTest, EachNameKeepsItsFaceAndTheTeamGetsDifferentOnes) {
    engine::TestHost host;  // content/ as the resources root
    std::set<int> used;
    for (const char* name : {"李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十", "郑十一", "罗小黑", "Linda"}) {
        const int k = Jam::JamPortraits::IndexFor(name);
        EXPECT_EQ(k, Jam::JamPortraits::IndexFor(name));
        EXPECT_GE(k, 1);
        EXPECT_LE(k, Jam::JamPortraits::kCount);
        used.insert(k);
    }
    // Two names may share a face; the set counts distinct numbers, and five among ten names is
    // enough.
    EXPECT_GE(used.size(), 5u) << "ten teammates do not all look alike";
    for (int k = 1; k <= Jam::JamPortraits::kCount; ++k)
        EXPECT_NE(engine::Resources::LoadSprite("Images/Jam/Portraits/Portrait_" + std::to_string(k)), nullptr) << k;
}

}  // namespace
