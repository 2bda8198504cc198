// The --plausibility values and what each game's rule becomes.
#include "server/src/plausibility.h"

#include <gtest/gtest.h>

namespace scores {
namespace {

TEST(PlausibilityRules, ValuesSetEveryGameOneGameOrNone) {
    struct Case {
        std::vector<const char*> values;
        std::optional<Plausibility> game12, game7;  // the rules after them; nullopt: off
        bool ok = true;
    } cases[] = {
        {{}, kDefaultPlausibility, kDefaultPlausibility},
        {{"off"}, std::nullopt, std::nullopt},
        {{"2/100"}, Plausibility{2, 100}, Plausibility{2, 100}},
        {{"0.25/0"}, Plausibility{0.25, 0}, Plausibility{0.25, 0}},
        {{"12=1/5"}, Plausibility{1, 5}, kDefaultPlausibility},
        {{"12=1/5", "3/9"}, Plausibility{1, 5}, Plausibility{3, 9}},
        {{"off", "12=1/5"}, Plausibility{1, 5}, kDefaultPlausibility},  // a rule turns them back on
        {{"12=1/5", "off"}, std::nullopt, std::nullopt},
        {{"off", "on"}, kDefaultPlausibility, kDefaultPlausibility},
        {{"1"}, {}, {}, false},
        {{"x/5"}, {}, {}, false},
        {{"1/x"}, {}, {}, false},
        {{"-1/5"}, {}, {}, false},
        {{"1/-5"}, {}, {}, false},
        {{"1/2147483648"}, {}, {}, false},
        {{"inf/5"}, {}, {}, false},
        {{"nan/5"}, {}, {}, false},
        {{"/5"}, {}, {}, false},
        {{"0=1/5"}, {}, {}, false},
        {{"a=1/5"}, {}, {}, false},
        {{"12="}, {}, {}, false},
        {{""}, {}, {}, false},
    };
    for (const Case& c : cases) {
        PlausibilityRules rules;
        std::string why;
        bool ok = true;
        for (const char* v : c.values) ok = ok && rules.Apply(v, why);
        const std::string what = c.values.empty() ? "(none)" : c.values.back();
        EXPECT_EQ(ok, c.ok) << what;
        if (!c.ok) {
            EXPECT_NE(why.find("--plausibility expects"), std::string::npos) << what;
            continue;
        }
        EXPECT_EQ(rules.For(12), c.game12) << what;
        EXPECT_EQ(rules.For(7), c.game7) << what;
    }
}

}  // namespace
}  // namespace scores
