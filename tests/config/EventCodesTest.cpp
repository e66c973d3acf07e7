/*
 * Checks the 87-row event code table with its Contact ID and lun9t columns, and the rule that
 * fills in the standard codes when rows 1 and 2 both hold 0000. It also checks the two presets,
 * which overwrite the table, the EeAdr_COD_VHOD code and the alarm and restore codes of zones 1 to
 * 8. Each test builds its own ConfigDocument, runs one function on it and compares rows, texts and
 * zone records. The two helpers cut a zone record's four-digit codes out of its hex text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"

namespace quorin::config {
namespace {

// The positions are 1-based. In the record "0102030405113031300A0B0C0D0E0F10" ten characters come
// first, so the alarm code "1130" starts at position 11 and the restore code "3130" at position
// 15.
std::string AlarmCode(const ConfigDocument& doc, int zone) {
    return doc.Entry(ArrayId::RAM_ZONES, zone).substr(kZoneAlarmCodePos - 1, 4);
}
std::string RestoreCode(const ConfigDocument& doc, int zone) {
    return doc.Entry(ArrayId::RAM_ZONES, zone).substr(kZoneRestoreCodePos - 1, 4);
}

TEST(EventCodes, TableRows) {
    const auto rows = EventRows();
    ASSERT_EQ(rows.size(), 87u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EventRow& r = rows[i];
        SCOPED_TRACE(r.row);
        EXPECT_EQ(r.row, static_cast<int>(i) + 1);
        EXPECT_EQ(r.contactId.size(), 4u);
        EXPECT_EQ(r.lun9t.size(), 4u);
        EXPECT_TRUE(IsHexText(r.contactId) && IsHexText(r.lun9t));
        // A name ends with the event's standard code wherever the default reports one, in
        // either language; a Ukrainian name ends as its English one, code or none.
        if (r.contactId != "0000") {
            // The last five characters must be a blank followed by the row's four-digit Contact
            // ID.
            EXPECT_EQ(r.name.substr(r.name.size() - 5), " " + std::string(r.contactId));
        }
        // This takes the word after the last blank. Rows 44 and 45 have no Contact ID but still
        // end with a code, so this check carries the same ending over to their Ukrainian names.
        const std::string_view tail = r.name.substr(r.name.rfind(' ') + 1);
        if (IsHexText(tail) && tail.size() == 4) {
            EXPECT_EQ(r.nameUk.substr(r.nameUk.size() - 5), " " + std::string(tail));
        }
        EXPECT_NE(r.nameUk, r.name);
        EXPECT_EQ(EventRowName(r, Language::English), r.name);
        EXPECT_EQ(EventRowName(r, Language::Ukrainian), r.nameUk);
    }
}

TEST(EventCodes, RowsWithoutAStandardDefault) {
    const auto rows = EventRows();
    // Of the 87 rows only these four hold 0000, which leaves the 83 counted below.
    const int silent[] = {44, 45, 80, 81};
    for (int row : silent)
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)].contactId, "0000") << row;
    // Rows 44 and 45 still name their codes.
    EXPECT_EQ(rows[43].name, "Status report to follow 1605");
    EXPECT_EQ(rows[44].name, "Status report to follow Exit 3605");
    int reported = 0;
    for (const EventRow& r : rows)
        reported += r.contactId != "0000" ? 1 : 0;
    EXPECT_EQ(reported, 83);
}

TEST(EventCodes, Lun9TColumn) {
    struct Case {
        int row;
        std::string_view code;
    };
    const Case cases[] = {{1, "BA00"},  {2, "BA00"},  {3, "BF00"},  {4, "0000"},  {5, "5700"},
                          {8, "1900"},  {26, "2000"}, {27, "3000"}, {46, "9C00"}, {56, "AE00"},
                          {59, "4E00"}, {64, "1A00"}, {65, "0000"}, {87, "0000"}};
    for (const Case& c : cases)
        EXPECT_EQ(EventRows()[static_cast<std::size_t>(c.row - 1)].lun9t, c.code) << c.row;
    // Beyond the spot checks above, 31 rows across the whole table carry a lun9t code.
    int used = 0;
    for (const EventRow& r : EventRows())
        used += r.lun9t != "0000" ? 1 : 0;
    EXPECT_EQ(used, 31);
}

TEST(EventCodes, EmptyTableRuleLooksAtRowsOneAndTwo) {
    struct Case {
        std::string_view row1;
        std::string_view row2;
        bool applies;
    };
    // The rule applies only when both rows are 0000. A code in either row, or the lun9t preset's
    // BA00 in both, leaves the document untouched.
    const Case cases[] = {
        {"0000", "0000", true},
        {"0000", "1601", false},
        {"1602", "0000", false},
        {"BA00", "BA00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row1) + "/" + std::string(c.row2));
        ConfigDocument doc;
        for (int r = 1; r <= kEventCodeRows; ++r)
            doc.SetEventCode(r, "0000");
        doc.SetEventCode(1, c.row1);
        doc.SetEventCode(2, c.row2);
        // The entry code and zone 0's placeholder codes give the rule something visible to
        // replace.
        doc.SetText("EeAdr_COD_VHOD", "1234");
        doc.SetEntry(ArrayId::RAM_ZONES, 0, "0102030405AAAABBBB0A0B0C0D0E0F10");
        // This copy lets whole-document equality prove that a rule which does not apply changes
        // nothing at all.
        const ConfigDocument before = doc;

        EXPECT_EQ(ApplyStandardCodesWhenEmpty(doc), c.applies);
        if (!c.applies) {
            EXPECT_EQ(doc, before);
            continue;
        }
        for (const EventRow& r : EventRows())
            EXPECT_EQ(doc.EventCode(r.row), r.contactId);
        EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "7819");
        // Only the two codes of zones 1-8 change; the rest of each record stays.
        EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 0), "0102030405113031300A0B0C0D0E0F10");
        for (int z = 0; z < 8; ++z) {
            EXPECT_EQ(AlarmCode(doc, z), "1130");
            EXPECT_EQ(RestoreCode(doc, z), "3130");
        }
        // Zone index 8, the ninth zone, was never set and must come out exactly as before.
        EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 8), before.Entry(ArrayId::RAM_ZONES, 8));
    }
}

TEST(EventCodes, ContactIdPresetAppliesWhateverTheTableHolds) {
    ConfigDocument doc;
    // The lun9t preset runs first, so the table is not empty, yet the Contact ID preset must still
    // overwrite it. Zone index 7 gets placeholder codes for the preset to replace.
    ApplyLun9TPreset(doc);
    doc.SetEntry(ArrayId::RAM_ZONES, 7, "0000000000ABCDABCD00000000000000");
    ApplyContactIdPreset(doc);
    for (const EventRow& r : EventRows())
        EXPECT_EQ(doc.EventCode(r.row), r.contactId) << r.row;
    EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "7819");
    EXPECT_EQ(AlarmCode(doc, 7), "1130");
    EXPECT_EQ(RestoreCode(doc, 7), "3130");
    EXPECT_EQ(std::string(kContactIdPresetDone),
              "Охоронні коди подій Contact ID встановлені (в т.ч. зони 1-8)");
}

TEST(EventCodes, Lun9TPreset) {
    ConfigDocument doc;
    // Zone index 8 lies outside zones 1-8, so its placeholder codes must survive the preset.
    doc.SetEntry(ArrayId::RAM_ZONES, 8, "0000000000ABCDABCD00000000000000");
    ApplyLun9TPreset(doc);
    const std::string alarms[] = {"B100", "B200", "B300", "B400", "B500", "B600", "B700", "B800"};
    const std::string restores[] = {"1100", "1200", "1300", "1400", "1500", "1600", "1700", "1800"};
    for (int z = 0; z < 8; ++z) {
        EXPECT_EQ(AlarmCode(doc, z), alarms[z]) << z;
        EXPECT_EQ(RestoreCode(doc, z), restores[z]) << z;
    }
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 8), "0000000000ABCDABCD00000000000000");
    EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "BE00");
    for (const EventRow& r : EventRows())
        EXPECT_EQ(doc.EventCode(r.row), r.lun9t) << r.row;
    // The rule for empty tables does not undo it: rows 1 and 2 hold BA00.
    EXPECT_FALSE(ApplyStandardCodesWhenEmpty(doc));
    EXPECT_EQ(std::string(kLun9TPresetDone),
              "Охоронні коди подій Лунь-9Т встановлені (в т.ч. зони 1-8)");
}

TEST(EventCodes, AShortZoneRecordIsCompletedBeforeItsCodesAreSet) {
    ConfigDocument doc;
    // A two-character record is padded with zeros only up to the end of the restore code, 18
    // characters, not to the full record width.
    doc.SetEntry(ArrayId::RAM_ZONES, 2, "01");
    ApplyContactIdPreset(doc);
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 2),
              "01000000001130"
              "3130");
}

}  // namespace
}  // namespace quorin::config
