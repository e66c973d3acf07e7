// The words beside the progress bar, fed with what an operation reports and when.

#include <chrono>
#include <vector>

#include "AppTestSupport.h"
#include "app/shell/ProgressWords.h"

namespace quorin::app::test {
namespace {

using std::chrono::milliseconds;

// One call to advance: the count reached, its maximum (zero for the journal, whose end is not
// known), and the time of the report in milliseconds. The estimate is measured from the first
// report's time and not from zero. In the ClearMemory row the first report comes at 20000 ms and 5
// steps follow by 25000 ms, which is one step a second, so the 10 steps left read 0:10.
struct Report {
    int value;
    int maximum;
    int atMs;
};

// One row of the table: the operation started, the reports fed in order, the wait count passed
// after them, and the text expected in each language.
struct Case {
    const char* what;
    ProgressOperation operation;
    std::vector<Report> reports;
    // Zero adds nothing to the text. The rows with 37 and 1 show the count appended last, after
    // any estimate.
    int polls;
    const char* uk;
    const char* en;
};

class ProgressWordsCase : public ::testing::TestWithParam<Case> {};

// Both languages are read from the same state after all reports, so the text takes its language at
// the moment of the call, not at start. In the "a minute left" row, 100 steps in 10000 ms is ten
// steps a second, and the 600 steps left give 60 s, or 1:00.
TEST_P(ProgressWordsCase, SaysTheOperationAndWhereItIs) {
    const Case& c = GetParam();
    ProgressWords words;
    words.start(c.operation);
    for (const Report& r : c.reports)
        words.advance(r.value, r.maximum, milliseconds(r.atMs));
    words.wait(c.polls);
    EXPECT_EQ(words.text(Language::Ukrainian), U(c.uk)) << c.what;
    EXPECT_EQ(words.text(Language::English), U(c.en)) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ProgressWordsCase, ::testing::Values(
    Case{"before the first report", ProgressOperation::ReadConfiguration, {}, 0, "", ""},
    Case{"the read's real step count", ProgressOperation::ReadConfiguration,
         {{0, 753, 0}, {212, 753, 2000}}, 0,
         "Читання конфігурації: 212 / 753", "Reading configuration: 212 / 753"},
    Case{"a minute left at ten steps a second", ProgressOperation::ReadConfiguration,
         {{0, 700, 0}, {100, 700, 10000}}, 0,
         "Читання конфігурації: 100 / 700 · залишилось ≈ 1:00",
         "Reading configuration: 100 / 700 · about 1:00 left"},
    Case{"too few seconds for an estimate", ProgressOperation::WriteConfiguration,
         {{0, 751, 0}, {400, 751, 2999}}, 0, "Запис: 400 / 751", "Writing: 400 / 751"},
    Case{"too few steps for an estimate", ProgressOperation::WriteConfiguration,
         {{0, 751, 0}, {2, 751, 9000}}, 0, "Запис: 2 / 751", "Writing: 2 / 751"},
    Case{"measured from the first report, not from the login before it",
         ProgressOperation::ClearMemory, {{0, 15, 20000}, {5, 15, 25000}}, 0,
         "Очищення пам`яті: 5 / 15 · залишилось ≈ 0:10",
         "Clearing memory: 5 / 15 · about 0:10 left"},
    Case{"no time left at the end", ProgressOperation::ClearMemory,
         {{0, 15, 0}, {10, 15, 10000}, {15, 15, 15000}}, 0,
         "Очищення пам`яті: 15 / 15", "Clearing memory: 15 / 15"},
    Case{"a failed exchange sets the count back: no estimate from before",
         ProgressOperation::ReadConfiguration, {{0, 700, 0}, {100, 700, 10000}, {0, 700, 11000}},
         0, "Читання конфігурації: 0 / 700", "Reading configuration: 0 / 700"},
    Case{"journal records, whose number is known only at the end", ProgressOperation::ReadJournal,
         {{0, 0, 0}, {212, 0, 30000}}, 0,
         "Читання журналу: записів 212", "Reading the journal: 212 records"},
    Case{"firmware blocks", ProgressOperation::UpdateFirmware, {{40, 512, 1000}}, 0,
         "Оновлення прошивки: блок 40 / 512", "Firmware update: block 40 / 512"},
    Case{"a count past its maximum has no end to show", ProgressOperation::Exchange,
         {{0, 1, 0}, {5, 1, 9000}}, 0, "Обмін з ППК: 5", "Exchange with the panel: 5"},
    Case{"the TCP wait count", ProgressOperation::WriteConfiguration, {{400, 751, 1000}}, 37,
         "Запис: 400 / 751 · Очікування: 37", "Writing: 400 / 751 · Wait: 37"},
    Case{"the wait with the time left", ProgressOperation::ReadConfiguration,
         {{0, 700, 0}, {100, 700, 10000}}, 1,
         "Читання конфігурації: 100 / 700 · залишилось ≈ 1:00 · Очікування: 1",
         "Reading configuration: 100 / 700 · about 1:00 left · Wait: 1"}));
// clang-format on

TEST(ProgressWords, AStalledExchangeEasesTheEstimateInsteadOfMakingItLeap) {
    // Ten steps a second up to 20000 ms. At 10000 ms, 900 steps are left, which gives 90 s. At
    // 20000 ms, 800 are left, which gives 80 s.
    ProgressWords words;
    words.start(ProgressOperation::ReadConfiguration);
    words.advance(0, 1000, milliseconds(0));
    words.advance(100, 1000, milliseconds(10000));
    EXPECT_EQ(words.secondsLeft(), 90);
    words.advance(200, 1000, milliseconds(20000));
    EXPECT_EQ(words.secondsLeft(), 80);
    // One exchange took ten seconds (retries): the average alone would say 119 s left.
    words.advance(201, 1000, milliseconds(30000));
    // The next value is only bounded from above: the estimate must fall below 83 once the pace
    // returns, without the test pinning how far.
    EXPECT_EQ(words.secondsLeft(), 83);
    // The panel answers at its pace again and the estimate comes back down with it.
    words.advance(301, 1000, milliseconds(40000));
    // secondsLeft yields an optional, so its presence is checked before it is dereferenced.
    ASSERT_TRUE(words.secondsLeft().has_value());
    EXPECT_LT(*words.secondsLeft(), 83);
}

// A wait count before start shows nothing. Within a run, wait(0) removes the "Wait" part that
// wait(3) added. After clear, a late advance must not bring the text back.
TEST(ProgressWords, TheWaitCountGoesWithTheAnswerAndEverythingWithTheEnd) {
    ProgressWords words;
    words.wait(3);
    EXPECT_EQ(words.text(Language::English), QString()) << "nothing runs";
    words.start(ProgressOperation::WriteConfiguration);
    words.advance(1, 751, milliseconds(100));
    words.wait(3);
    words.wait(0);
    EXPECT_EQ(words.text(Language::English), QStringLiteral("Writing: 1 / 751"));
    words.clear();
    // clear ends the run, so active is false and the text is empty in every language.
    EXPECT_FALSE(words.active());
    EXPECT_EQ(words.text(Language::English), QString());
    words.advance(2, 751, milliseconds(200));
    EXPECT_EQ(words.text(Language::English), QString()) << "a late report after the end";
}

TEST(ProgressWords, DurationsAsAClockReadsThem) {
    // Below an hour the form is m:ss. From an hour on it is h:mm:ss, so 3723 s is 1 h 2 min 3 s
    // and reads 1:02:03. A negative value reads as 0:00.
    const std::pair<int, const char*> cases[] = {{0, "0:00"},    {41, "0:41"},      {60, "1:00"},
                                                 {725, "12:05"}, {3723, "1:02:03"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ProgressWords::Duration(seconds), QString::fromLatin1(text)) << seconds;
}

}  // namespace
}  // namespace quorin::app::test
