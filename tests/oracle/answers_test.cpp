// The answer table: every text as the program shows it, the home-page entry ending with the address.
#include <gtest/gtest.h>

#include <string>

#include "oracle/oracle.h"
#include "oracle/settings.h"

namespace {

// One expected row of the table: an index counted from 1 and the exact text it must give. The
// pointer refers to a string literal, so rows can be copied freely.
struct Entry {
  int index;
  const char* text;
};

class AnswerTableTest : public testing::TestWithParam<Entry> {};

// Each row fills a fresh table with a fixed address, so the expected text of entry 22 doesn't
// depend on the build's setting.
TEST_P(AnswerTableTest, EntryHoldsItsText) {
  AnswerTable answers;
  fillAnswers(answers, "https://q.example/");
  EXPECT_EQ(answers(GetParam().index), GetParam().text);
}

// Texts are compared character for character, odd spellings included, so a change to a table entry
// needs the same change here. The index makes each test's name, as in entry_22, and must stay
// unique because GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Entries, AnswerTableTest,
    testing::Values(Entry{1, "What?"}, Entry{2, "Shut Up!"}, Entry{3, "Huh?"},
                    Entry{4, "How the hell am i supposed to know?!"}, Entry{5, "BURP!"}, Entry{6, "If you want."},
                    Entry{7, "HELL NO!"}, Entry{8, "If I realy knew I wouldn't be telling you for free."},
                    Entry{9, "I'm on my break!"},
                    Entry{10, "If I had a nickle for every time someone asked me that..."}, Entry{11, "Ya Bastard!"},
                    Entry{12, "I guess."}, Entry{13, "I don't know!"}, Entry{14, "What do you think i am, a Quorb?!"},
                    Entry{15, "You will die a horable horable death!"}, Entry{16, "He/She will say yes"},
                    Entry{17, "Feel free to send me money in a box."},
                    Entry{18, "Feel free to send me money in a can."},
                    Entry{19, "I am sleeping with your spause or signifigant other."},
                    Entry{20, "If you ask that question one mor time..."},
                    Entry{21, "By shakeing this ball, you have waved all legal rights to sue me."},
                    Entry{22, "Visit the ZORVIX homepage at https://q.example/"}, Entry{23, "No"},
                    Entry{24, "Bullshit!"}, Entry{25, "Yes"}),
    [](const auto& info) { return "entry_" + std::to_string(info.param.index); });

// Covers the address the build really uses, which the fixed one above would not exercise.
TEST(AnswerTable, EntryTwentyTwoEndsWithTheBuildSetting) {
  AnswerTable answers;
  fillAnswers(answers, kHomepageUrl);
  EXPECT_EQ(answers(22), "Visit the ZORVIX homepage at " + std::string(kHomepageUrl));
}

}  // namespace
