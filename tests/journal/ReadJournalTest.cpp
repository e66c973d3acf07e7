// ReadJournal against the virtual panel in-process: the walk from the pointer backwards with the
// wrap at 0x3F00, the ends (empty record, full ring, stop), the filter's numbering gaps, and what
// a refused pointer, a failed exchange or a damaged record leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "common/HexText.h"
#include "journal/JournalReads.h"
#include "journal/JournalRing.h"
#include "journal/JournalTexts.h"
#include "journal/ReadJournal.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "sim/LoopbackTransport.h"
#include "sim/PanelJournal.h"

namespace quorin {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;

QString Text(JournalText text, Language lang = Language::Ukrainian) {
    const std::string_view t = JournalMessage(text, lang);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// A link to a virtual panel with `events` journal events, recording the addresses read.
struct Journal {
    explicit Journal(int events, LinkSettings settings = {}, sim::FaultOptions faults = {})
        : panel(Options(events), faults), transport(panel), link(host, settings) {
        panel.setTranscriptHook([this](sim::FrameDirection direction, std::string_view frame) {
            if (direction != sim::FrameDirection::Received)
                return;
            ++frames;
            if (frame.substr(1, 4) == "000A" && frames > 1)
                requests.emplace_back(frame.substr(5, 6));
            if (frame.substr(1, 6) == "000A10")
                addresses.push_back(
                    static_cast<std::uint16_t>(ParseHexNumber(frame.substr(7, 4)).value_or(0)));
            if (onRecordRead)
                onRecordRead(addresses.size());
        });
        link.UseTransport(&transport);
    }

    static sim::PanelOptions Options(int events) {
        sim::PanelOptions options;
        options.journalEvents = events;
        return options;
    }

    JournalReadResult read(const JournalFilter& filter = {}) {
        JournalReadEvents e;
        e.opened = [this] { ++opened; };
        e.counted = [this](int n) { counted.push_back(n); };
        e.added = [this](const JournalRow& row) { added.push_back(row); };
        return ReadJournal(link, filter, e, perRead);
    }

    // Event n of the read (1 is the newest) is demo event events - n.
    std::string code(int n) const { return sim::PanelJournal::DemoCode(events() - n); }
    int events() const { return panel.options().journalEvents; }

    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link;
    // Records per memory read: one, as panels were first read, unless a test asks for more.
    int perRead = 1;
    int frames = 0;
    std::vector<std::uint16_t> addresses;  // of the reads of one record
    std::vector<std::string> requests;     // every memory read after the pointer's
    std::function<void(std::size_t recordsRequested)> onRecordRead;
    int opened = 0;
    std::vector<int> counted;
    std::vector<JournalRow> added;
};

std::vector<std::uint16_t> WalkFrom(std::uint16_t pointer, int count) {
    std::vector<std::uint16_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(pointer = PreviousRecordAddress(pointer));
    return out;
}

std::vector<int> OneTo(int n) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(i);
    return out;
}

TEST(ReadJournal, WalksBackFromThePointerAcrossTheWrapToTheEmptyRecord) {
    struct Case {
        int events;
        std::uint16_t pointer;
        int rows;
        int reads;  // record reads after the pointer read
    };
    const Case cases[] = {
        {1, 0x3F10, 1, 2},           // 0x3F00, then 0x7EF0: empty
        {30, 0x40E0, 30, 31},        // down to 0x3F00, then the empty 0x7EF0
        {1023, 0x7EF0, 1023, 1024},  // every slot but the top one: the 1024th read is empty
        {1024, 0x3F00, 1024, 1024},  // pointer at 0x3F00: the first read is at 0x7EF0
        {1030, 0x3F60, 1024, 1024},  // a wrapped history: a full ring, no empty record
    };
    for (const Case& c : cases) {
        Journal j(c.events);
        const JournalReadResult r = j.read();
        EXPECT_EQ(r.status, OperationStatus::Done) << c.events;
        EXPECT_EQ(j.addresses, WalkFrom(c.pointer, c.reads)) << c.events;
        EXPECT_EQ(j.frames, 1 + c.reads) << c.events;
        ASSERT_EQ(r.grid.RowCount(), c.rows + 2) << c.events;
        EXPECT_EQ(r.counted, c.rows);
        EXPECT_EQ(j.host.texts(), QStringList{Text(JournalText::ReadDone)}) << c.events;
        EXPECT_EQ(j.host.questions, QStringList{Text(JournalText::ReadQuestion)});
        EXPECT_EQ(j.opened, 1);
        EXPECT_FALSE(j.link.state().LinkBusy);
        const auto rows = r.grid.Rows();
        for (int n = 1; n <= c.rows; ++n) {
            const JournalRow& row = rows[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(row[0], std::to_string(n));
            EXPECT_EQ(row[3].substr(0, 4), j.code(n)) << c.events << " row " << n;
            EXPECT_EQ(row[2], "1234");
        }
        // The empty row at the bottom.
        for (const std::string& cell : rows.back())
            EXPECT_TRUE(cell.empty());
    }
}

TEST(ReadJournal, AnEmptyRingGivesNoRowsAndTheNormalEnd) {
    Journal j(0);
    sim::PanelJournal::SetPointer(j.panel.memory(), 0x5000);
    const JournalReadResult r = j.read();
    EXPECT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(r.grid.RowCount(), 2);
    EXPECT_EQ(j.addresses, std::vector<std::uint16_t>{0x4FF0});
    EXPECT_EQ(j.host.texts(), QStringList{Text(JournalText::ReadDone)});
    EXPECT_TRUE(j.counted.empty());
}

TEST(ReadJournal, AnErasedRecordEndsTheReadToo) {
    Journal j(5);
    j.panel.memory().write(0x3F10, std::string(16, '\xFF'));
    const JournalReadResult r = j.read();
    EXPECT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(r.grid.RowCount(), 3 + 2);  // 0x3F40, 0x3F30, 0x3F20
}

// A hidden category is left out of the grid, but the count goes on: the numbers show gaps.
TEST(ReadJournal, FilteredCategoriesLeaveGapsInTheNumbers) {
    for (const int hidden : {1, 3, 4, 6}) {
        Journal j(60);
        JournalFilter filter;
        filter.SetShown(hidden, false);
        const JournalReadResult r = j.read(filter);
        ASSERT_EQ(r.status, OperationStatus::Done);
        EXPECT_EQ(j.counted, OneTo(60)) << hidden;
        std::vector<std::string> expected;
        for (int n = 1; n <= 60; ++n) {
            if (j.code(n)[1] != static_cast<char>('0' + hidden))
                expected.push_back(std::to_string(n));
        }
        std::vector<std::string> numbers;
        for (const JournalRow& row : r.grid.Rows()) {
            if (!row[0].empty())
                numbers.push_back(row[0]);
        }
        EXPECT_EQ(numbers, expected) << hidden;
        EXPECT_LT(numbers.size(), 60u) << hidden;
        EXPECT_EQ(j.added.size(), numbers.size());
    }
}

TEST(ReadJournal, DescriptionsInTheSelectedLanguage) {
    LinkSettings english;
    english.language = Language::English;
    Journal j(30, english);
    const JournalReadResult r = j.read();
    ASSERT_EQ(r.status, OperationStatus::Done);
    // Event 29 of the demo history (the newest) is 1130.
    ASSERT_EQ(j.code(1), "1130");
    EXPECT_EQ(r.grid.Rows()[0][3], "1130 - Burglary");
    EXPECT_EQ(j.host.texts(), QStringList{Text(JournalText::ReadDone, Language::English)});
    EXPECT_EQ(j.host.questions, QStringList{Text(JournalText::ReadQuestion, Language::English)});

    Journal uk(30);
    EXPECT_EQ(uk.read().grid.Rows()[0][3], "1130 - Тривога в зоні");
}

// The stop button during the fifth record: that record is dropped, the stop message and then
// the normal end message are shown.
TEST(ReadJournal, AStopDropsTheRecordJustReadAndEndsNormally) {
    Journal j(30);
    j.onRecordRead = [&j](std::size_t records) {
        if (records == 5)
            j.host.stop = true;
    };
    const JournalReadResult r = j.read();
    EXPECT_EQ(r.status, OperationStatus::Stopped);
    EXPECT_EQ(r.grid.RowCount(), 4 + 2);
    EXPECT_EQ(r.grid.Rows()[3][0], "4");
    EXPECT_EQ(j.addresses.size(), 5u);
    EXPECT_EQ(j.counted, OneTo(4));
    EXPECT_EQ(j.host.texts(),
              (QStringList{LinkMessage(LinkText::StoppedByUser, Language::Ukrainian),
                           Text(JournalText::ReadDone)}));
    EXPECT_FALSE(j.link.state().LinkBusy);
}

// A pointer the walk cannot use ends the read with a message that says why; no record is read.
TEST(ReadJournal, APointerOutsideTheRingOrOffARecordIsRefused) {
    struct Case {
        std::uint16_t pointer;
        JournalPointerProblem problem;
    };
    const Case cases[] = {
        {0x0000, JournalPointerProblem::OutsideRing}, {0x1234, JournalPointerProblem::OutsideRing},
        {0x3EF0, JournalPointerProblem::OutsideRing}, {0x7F10, JournalPointerProblem::OutsideRing},
        {0x3F08, JournalPointerProblem::NotOnRecord}, {0x7EF1, JournalPointerProblem::NotOnRecord},
    };
    for (const Case& c : cases) {
        Journal j(10);
        sim::PanelJournal::SetPointer(j.panel.memory(), c.pointer);
        const JournalReadResult r = j.read();
        EXPECT_EQ(r.status, OperationStatus::Failed) << c.pointer;
        EXPECT_EQ(j.frames, 1) << c.pointer;
        EXPECT_EQ(j.opened, 0);
        const JournalPointerError error{c.problem, HexWord(c.pointer)};
        EXPECT_EQ(j.host.texts(), QStringList{QString::fromStdString(
                                      JournalPointerErrorText(error, Language::Ukrainian))})
            << c.pointer;
        EXPECT_FALSE(j.link.state().LinkBusy);
        EXPECT_EQ(r.grid.RowCount(), 2);
    }
}

// A failed exchange ends the read at once after its own message; the rows read stay.
TEST(ReadJournal, AFailedExchangeKeepsTheRowsRead) {
    sim::FaultOptions faults;
    faults.stopAckingAt = 4;  // the pointer and two records answered
    Journal j(30, {}, faults);
    const JournalReadResult r = j.read();
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_EQ(r.grid.RowCount(), 2 + 2);
    EXPECT_EQ(j.host.texts(), QStringList{LinkMessage(LinkText::ReadFailure, Language::Ukrainian)});
    EXPECT_FALSE(j.link.state().LinkBusy);
}

TEST(ReadJournal, DeclinedOrPortClosedSendsNothing) {
    Journal j(30);
    j.host.answer = false;
    EXPECT_EQ(j.read().status, OperationStatus::Declined);
    EXPECT_EQ(j.frames, 0);

    RecordingHost host;
    LinkSession link(host, {});
    ScriptedTransport port;
    port.ready = false;
    link.UseTransport(&port);
    EXPECT_EQ(ReadJournal(link, {}).status, OperationStatus::PortNotOpen);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(port.writes.empty());
}

// A record answer that does not carry 16 bytes is not shown as an event.
TEST(ReadJournal, ADamagedRecordEndsTheReadWithAMessage) {
    RecordingHost host;
    LinkSession link(host, {});
    ScriptedTransport port;
    link.UseTransport(&port);
    port.script({BuildFrame("00000A3F30")});
    port.script(
        {BuildFrame("00000A"
                    "0203251407310000123411300100G030")});  // 16 bytes, one not hex
    // (An answer with fewer bytes than the read asked for is no answer: the exchange retries.)
    port.script(
        {BuildFrame("00000A"
                    "02032514073100001234113001003000")});
    const JournalReadResult r = ReadJournal(link, {}, {}, 1);
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_EQ(port.writes.size(), 2u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("3F20")))
        << host.messages[0].text.toStdString();
    EXPECT_FALSE(link.state().LinkBusy);
}

// Four records per read give the rows one record per read gives, across the ring's wrap, up to
// the empty record or a full ring, with the filter's gaps; no read crosses the wrap or asks for
// a record the walk will not take.
TEST(ReadJournal, FourRecordsPerReadGiveTheSameRows) {
    struct Case {
        int events;
        int hidden;  // a category the filter hides; 0 for none
        int reads;   // reads after the pointer's with four records per read
    };
    const Case cases[] = {
        {1, 0, 2},       // 0x3F00 alone, then 0x7EF0 (empty) with three older records
        {30, 0, 9},      // 0x40E0 down: 7 reads of 4, 0x3F00-0x3F10, then the empty top
        {31, 3, 9},      //
        {1023, 0, 257},  // 1023 records in 256 reads, then the empty top one alone
        {1024, 0, 256},  // pointer at 0x3F00: every read from the top of the ring
        {1030, 4, 257},  // pointer 0x3F60: 0x3F00-0x3F50 split 4 + 2, the rest from the top
        {1030, 0, 257},
    };
    for (const Case& c : cases) {
        JournalFilter filter;
        if (c.hidden)
            filter.SetShown(c.hidden, false);
        Journal single(c.events);
        Journal merged(c.events);
        merged.perRead = kJournalRecordsPerRead;
        const JournalReadResult a = single.read(filter);
        const JournalReadResult b = merged.read(filter);
        ASSERT_EQ(b.status, OperationStatus::Done) << c.events;
        EXPECT_EQ(b.status, a.status) << c.events;
        const auto rowsA = a.grid.Rows();
        const auto rowsB = b.grid.Rows();
        EXPECT_TRUE(std::equal(rowsA.begin(), rowsA.end(), rowsB.begin(), rowsB.end())) << c.events;
        EXPECT_EQ(b.counted, a.counted) << c.events;
        EXPECT_EQ(merged.counted, single.counted) << c.events;
        EXPECT_EQ(merged.added.size(), single.added.size()) << c.events;
        EXPECT_EQ(merged.host.texts(), single.host.texts()) << c.events;
        EXPECT_EQ(static_cast<int>(merged.requests.size()), c.reads) << c.events;
        int records = 0;
        for (const std::string& request : merged.requests) {
            const int bytes = static_cast<int>(ParseHexNumber(request.substr(0, 2)).value_or(0));
            const auto lowest = ParseHexNumber(request.substr(2, 4)).value_or(0);
            EXPECT_LE(bytes, 64) << request;
            EXPECT_EQ(bytes % 16, 0) << request;
            EXPECT_GE(lowest, kJournalRingStart) << request;
            EXPECT_LE(lowest + static_cast<unsigned>(bytes), kJournalRingEnd) << request;
            records += bytes / 16;
        }
        EXPECT_LE(records, kJournalMaxRecords) << c.events;
    }
}

TEST(ReadJournal, TheFastTimingReadsFourRecordsAtATime) {
    EXPECT_EQ(JournalRecordsPerRead(TimingProfile::Fast), 4);
    EXPECT_EQ(JournalRecordsPerRead(TimingProfile::Classic), 1);
    Journal j(1024);
    j.perRead = 0;  // as the link's timing says: the fast one
    ASSERT_EQ(j.read().status, OperationStatus::Done);
    EXPECT_EQ(j.frames, 1 + 256);
}

// A stop taken while the walk goes through the records one read brought ends the read there;
// a failed read keeps the rows of the reads before it.
TEST(ReadJournal, FourRecordsPerReadStopAndFailLikeOne) {
    Journal stopped(30);
    stopped.perRead = kJournalRecordsPerRead;
    JournalReadEvents e;
    e.counted = [&stopped](int n) {
        if (n == 6)
            stopped.host.stop = true;
    };
    const JournalReadResult s = ReadJournal(stopped.link, {}, e, kJournalRecordsPerRead);
    EXPECT_EQ(s.status, OperationStatus::Stopped);
    EXPECT_EQ(s.grid.RowCount(), 6 + 2);
    EXPECT_EQ(stopped.requests.size(), 2u);
    EXPECT_EQ(stopped.host.texts(),
              (QStringList{LinkMessage(LinkText::StoppedByUser, Language::Ukrainian),
                           Text(JournalText::ReadDone)}));

    sim::FaultOptions faults;
    faults.stopAckingAt = 4;  // the pointer and two reads of four records answered
    Journal failed(30, {}, faults);
    failed.perRead = kJournalRecordsPerRead;
    const JournalReadResult f = failed.read();
    EXPECT_EQ(f.status, OperationStatus::Failed);
    EXPECT_EQ(f.grid.RowCount(), 8 + 2);
    EXPECT_EQ(failed.counted, OneTo(8));
    EXPECT_EQ(failed.host.texts(),
              QStringList{LinkMessage(LinkText::ReadFailure, Language::Ukrainian)});
    EXPECT_FALSE(failed.link.state().LinkBusy);
}

}  // namespace
}  // namespace quorin
