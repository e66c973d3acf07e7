// The codes the monitoring station receives change only when the installer agrees: a preset and a
// zone's new algorithm first say what they would change, and "No" leaves every code as it was.

#include <QComboBox>
#include <QPushButton>

#include "EditorTestSupport.h"
#include "app/editor/CodeChanges.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;

// A fire zone (1110/3110) and a panic zone (1122/3122) among zones 1-8, as an installer sets them.
void FireAndPanicZones(config::ConfigDocument& d) {
    // Each zone record is 32 hex characters, and characters 10-17 hold the alarm code and then the
    // restore code; the test reads them back with substr(10, 8), so zone 1 starts as "1110" +
    // "3110".
    d.SetEntry(ArrayId::RAM_ZONES, 0, "01000000001110311000000000000000");
    d.SetEntry(ArrayId::RAM_ZONES, 1, "01000000001122312200000000000000");
    // Only zone 1 gets a name, so the expected questions show "Boiler room" for zone 1 and the
    // fallback "Zone 2" for zone 2.
    d.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Boiler room");
}

enum class Action { ContactIdPreset, AlgorithmOfZone1 };

struct Step {
    const char* name;
    Action action;
    bool answer;
    const char* question;  // a line the question must hold
    const char* zone1Codes;
    const char* zone2Codes;
};

// A refused step leaves both zones at 11103110 and 11223122. The agreed preset moves both zones to
// 1130/3130. The agreed algorithm moves zone 1 alone to 1122/3122, the codes zone 2 already has.
const Step kSteps[] = {
    {"ContactIdPresetRefused", Action::ContactIdPreset, false,
     "Зона 1 (Boiler room): тривога 1110 → 1130, відновлення 3110 → 3130", "11103110", "11223122"},
    {"ContactIdPresetAgreed", Action::ContactIdPreset, true,
     "Зона 2 (Zone 2): тривога 1122 → 1130, відновлення 3122 → 3130", "11303130", "11303130"},
    {"AlgorithmRefused", Action::AlgorithmOfZone1, false,
     "Зона 1: тривога 1110 → 1122, відновлення 3110 → 3122", "11103110", "11223122"},
    {"AlgorithmAgreed", Action::AlgorithmOfZone1, true,
     "Зона 1: тривога 1110 → 1122, відновлення 3110 → 3122", "11223122", "11223122"},
};

TEST_F(EditorTest, CodesTheStationReceivesChangeOnlyWhenTheInstallerAgrees) {
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        // The copy carries whatever an earlier agreed step changed, but FireAndPanicZones
        // overwrites zones 1 and 2, so each step starts from the same codes.
        config::ConfigDocument fresh = doc();
        FireAndPanicZones(fresh);
        doc() = fresh;
        // The test selects a different page before the page under test, so the next select is a
        // real change of page.
        select(config::tree::kConfiguration);
        prompter.clear();
        // The single queued answer is consumed by the one question the step expects.
        prompter.answers = {s.answer};
        if (s.action == Action::ContactIdPreset) {
            select(config::tree::kCommunicator);
            child<QPushButton>("sButton_ServCod")->click();
        } else {
            select(config::tree::kFirstZone);
            // Item 2 of the algorithm list is the one whose codes the question lists as 1122/3122.
            child<QComboBox>("sComboBox_AlgoritmZone")->setCurrentIndex(2);
        }
        // Exactly one question must be asked, whether the installer then agrees or refuses.
        ASSERT_EQ(prompter.questions.size(), 1) << prompter.texts().join('|').toStdString();
        EXPECT_TRUE(prompter.questions.front().split(QLatin1Char('\n')).contains(U(s.question)))
            << prompter.questions.front().toStdString();
        EXPECT_EQ(entry(ArrayId::RAM_ZONES, 0).substr(10, 8), s.zone1Codes);
        EXPECT_EQ(entry(ArrayId::RAM_ZONES, 1).substr(10, 8), s.zone2Codes);
    }
}

// The ZoneCodeChange arguments run zone, name, old alarm, new alarm, old restore, new restore.
// With both pairs equal the result is empty. With only the alarm differing (1110 → 1130), only the
// alarm part appears.
TEST(CodeChanges, SaySoOnlyForWhatDiffers) {
    EXPECT_EQ(
        editor::ZoneCodeChange(3, {}, QStringLiteral("1130"), QStringLiteral("1130"),
                               QStringLiteral("3130"), QStringLiteral("3130"), Language::English),
        QString());
    EXPECT_EQ(editor::ZoneCodeChange(3, QStringLiteral("Hall"), QStringLiteral("1110"),
                                     QStringLiteral("1130"), QStringLiteral("3130"),
                                     QStringLiteral("3130"), Language::English),
              QStringLiteral("Zone 3 (Hall): alarm 1110 → 1130"));
    config::ConfigDocument before;
    config::ConfigDocument after = before;
    // Two equal default documents give no change lines.
    EXPECT_TRUE(editor::CodeChanges(before, after, Language::Ukrainian).isEmpty());
    // One event code row changed out of 87 is reported as a count line, after the entry code's own
    // line that shows its old and new value.
    after.SetEventCode(5, "9999");
    after.SetText("EeAdr_COD_VHOD", "BE00");
    EXPECT_EQ(editor::CodeChanges(before, after, Language::English),
              (QStringList{QStringLiteral("Entry code: ") +
                               QString::fromStdString(*before.Text("EeAdr_COD_VHOD")) +
                               QStringLiteral(" → BE00"),
                           QStringLiteral("System event codes: 1 of 87 rows change")}));
}

}  // namespace
}  // namespace quorin::app::test
