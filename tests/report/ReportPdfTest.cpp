// The configuration sheet and the journal report as PDF files, read back as text the way
// poppler's pdftotext reads them: what the customer and the monitoring station must find on the
// sheet is there, and what must never be printed without asking is not.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "../support/CliProcess.h"
#include "../support/SimProcess.h"

namespace {

using quorin::test::CliRun;

CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args);
}

const QString kInService = QStringLiteral(QUORIN_FIXTURES_DIR "/zor/in-service.zor");

// The text of a PDF, words joined as pdftotext lays them out (-raw: in the order drawn, so a
// cell's words stay together), ligatures ("ﬁ") back to their letters; empty when the tool is
// missing.
QString PdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    return quorin::test::RunProgram(tool, {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
        .out.normalized(QString::NormalizationForm_KC);
}

struct SheetFixture : ::testing::Test {
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // The sheet's text, printed with the options given.
    QString Sheet(const QStringList& options) {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const CliRun r = Quorin(QStringList{"print", kInService, "-o", pdf} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return PdfText(pdf);
    }
    QTemporaryDir dir;
};

// What the in-service configuration holds: the zone names, the recipients' and a user's phone
// numbers, the station's address and object number.
const char* const kOnEverySheet[] = {
    "Вхідні двері", "Тривожна кнопка", "Обхід КНС",       "A380501234567",
    "0671234567",   "380506459564",    "cms.example.net", "4217",
};
// The users' code and key, and the panel's installer and service passwords.
const char* const kCodes[] = {"2580", "01A2B3C4D5E6", "70962", "7819"};

TEST_F(SheetFixture, TheSheetHoldsZonesNumbersAndTheStationAndNoCodeInBothLanguages) {
    const struct {
        const char* lang;
        const char* title;
        const char* zonesHeading;
    } cases[] = {
        {"uk", "Конфігурація приладу QUORIN-64", "Зони"},
        {"en", "QUORIN-64 configuration sheet", "Zones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const QString text = Sheet({"--lang", c.lang});
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.zonesHeading)));
        for (const char* wanted : kOnEverySheet)
            EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted;
        for (const char* code : kCodes)
            EXPECT_FALSE(text.contains(QString::fromUtf8(code))) << code;
    }
}

TEST_F(SheetFixture, CodesArePrintedOnlyWhenAskedForAndUnderAWarning) {
    const QString text = Sheet({"--lang", "en", "--include-codes"});
    for (const char* code : kCodes)
        EXPECT_TRUE(text.contains(QString::fromUtf8(code))) << code;
    EXPECT_TRUE(text.contains(QStringLiteral("This sheet holds codes and passwords")));
}

TEST_F(SheetFixture, NonDefaultLeavesOutWhatIsAtTheStandard) {
    // The test period over the reserve channel is at its standard value in this file; the
    // object number and the server are not.
    const QString full = Sheet({"--lang", "en"});
    const QString changed = Sheet({"--lang", "en", "--non-default"});
    EXPECT_TRUE(full.contains(QStringLiteral("Tests over the reserve channel")));
    EXPECT_FALSE(changed.contains(QStringLiteral("Tests over the reserve channel")));
    EXPECT_TRUE(changed.contains(QStringLiteral("Only what differs from the standard")));
    for (const char* wanted : kOnEverySheet)
        EXPECT_TRUE(changed.contains(QString::fromUtf8(wanted))) << wanted;
    // The file chose a wireless system and uses one detector: the other records are at their
    // default, so neither sheet lists them ("Sensor 2 0 - not used").
    for (const QString* text : {&full, &changed}) {
        EXPECT_TRUE(text->contains(QString::fromUtf8("Вікно спальні")));
        EXPECT_FALSE(text->contains(QStringLiteral("Sensor 2")));
        EXPECT_FALSE(text->contains(QStringLiteral("not used")));
    }
}

TEST(JournalReport, TheJournalReadFromAPanelAsAReport) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    quorin::test::SimProcess panel;
    ASSERT_TRUE(panel.startPty(QStringLiteral(QUORIN_SIM_PATH),
                               dir.filePath(QStringLiteral("panel")),
                               {QStringLiteral("--journal"), QStringLiteral("3")}));
    const QString pdf = dir.filePath(QStringLiteral("journal.pdf"));
    const QString zlg = dir.filePath(QStringLiteral("journal.zlg"));
    const CliRun r =
        Quorin({"--port", panel.path(), "--lang", "en", "-y", "journal", "-o", zlg, "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("QUORIN-64 event journal"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Events 3")));
    // The same rows from the file the read saved.
    const QString again = dir.filePath(QStringLiteral("again.pdf"));
    ASSERT_EQ(Quorin({"--lang", "en", "journal", "convert", zlg, "--pdf", again}).exitCode, 0);
    const QString converted = PdfText(again);
    EXPECT_TRUE(converted.contains(QStringLiteral("Events 3")));
}

}  // namespace
