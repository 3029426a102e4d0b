/*
 * Checks the type names that saved variables carry, from both sides. VariableTypeName gives the
 * name this build writes for a C++ type, and CanonicalVariableTypeName turns a spelling found in a
 * file into that same name, so that a save can move between builds made with different standard
 * libraries. The second test runs written spellings through the canonical function, including text
 * that has to come back untouched because it is already canonical, unknown or malformed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SaveSystem/Records/VariableTypeName.h"

using SaveSystem::CanonicalVariableTypeName;
using SaveSystem::VariableTypeName;

namespace {

// Names of our own, whatever the compiler calls the type.
TEST(VariableTypeNameTest, TypesAreNamedTheSameByEveryBuild) {
    EXPECT_EQ(VariableTypeName<bool>(), "Boolean");
    EXPECT_EQ(VariableTypeName<int>(), "Int32");
    EXPECT_EQ(VariableTypeName<float>(), "Single");
    EXPECT_EQ(VariableTypeName<double>(), "Double");
    EXPECT_EQ(VariableTypeName<std::int64_t>(), "Int64");
    // Where std::int64_t is long, long long is a distinct type of the same width; both have to
    // give Int64.
    EXPECT_EQ(VariableTypeName<long long>(), "Int64");
    EXPECT_EQ(VariableTypeName<unsigned>(), "UInt32");
    EXPECT_EQ(VariableTypeName<std::string>(), "String");
    EXPECT_EQ(VariableTypeName<std::vector<int>>(), "List<Int32>");
    // The extra parentheses keep the macro from splitting its argument at the template commas.
    // Names are built from the inside out: vector<float> gives List<Single>, which then becomes
    // the map's value type.
    EXPECT_EQ((VariableTypeName<std::map<std::string, std::vector<float>>>()), "Dictionary<String,List<Single>>");
    EXPECT_EQ(VariableTypeName<std::optional<bool>>(), "Nullable<Boolean>");
}

// What libstdc++, libc++ and MSVC wrote for the same types reads as the names written now.
TEST(VariableTypeNameTest, EachLibrarysSpellingReadsAsOurName) {
    struct Case {
        const char* written;
        const char* ours;
    };
    for (const Case& c : {
             // Allocators, comparators and array lengths drop out of the name, so
             // std::array<double, 3ul> ends as List<Double>, in the same form as a vector.
             Case{"std::vector<int, std::allocator<int> >", "List<Int32>"},
             Case{"std::__1::vector<int, std::__1::allocator<int> >", "List<Int32>"},
             Case{"class std::vector<int,class std::allocator<int> >", "List<Int32>"},
             Case{"std::vector<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >, "
                  "std::allocator<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > > >",
                  "List<String>"},
             Case{"class std::vector<class std::basic_string<char,struct std::char_traits<char>,class "
                  "std::allocator<char> >,class std::allocator<class std::basic_string<char,struct "
                  "std::char_traits<char>,class std::allocator<char> > > >",
                  "List<String>"},
             Case{"std::map<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >, int, "
                  "std::less<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > >, "
                  "std::allocator<std::pair<std::__cxx11::basic_string<char, std::char_traits<char>, "
                  "std::allocator<char> > const, int> > >",
                  "Dictionary<String,Int32>"},
             Case{"std::optional<float>", "Nullable<Single>"},
             Case{"long", "Int64"},
             Case{"unsigned __int64", "UInt64"},
             Case{"std::array<double, 3ul>", "List<Double>"},
             // Ours, and what nobody knows, stay as they are.
             Case{"Int32", "Int32"},
             Case{"List<List<Boolean>>", "List<List<Boolean>>"},
             Case{"null", "null"},
             Case{"MyGame::Mood", "MyGame::Mood"},
             Case{"std::vector<int", "std::vector<int"},
             Case{"", ""},
         })
        EXPECT_EQ(CanonicalVariableTypeName(c.written), c.ours) << c.written;
    // 5000 openings and no closing bracket: the text has to come back unchanged, like the single
    // unclosed vector above, without running the stack out.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "std::vector<";
    EXPECT_EQ(CanonicalVariableTypeName(deep), deep) << "a damaged file cannot nest without end";
}

}  // namespace
