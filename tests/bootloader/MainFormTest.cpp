// The window without a device: start-up with the built-in image, the lower part, the keys while
// nothing runs, and the HEX files opened with "Відкрити".

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FormTestSupport.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/HexImage.h"

namespace {

using namespace quorin;
using namespace quorin::bootloader;
using quorin::bootloader::test::Form;

// Two data records, the second one line after a comment.
const char* const kGoodHex =
    ":020000040000FA\r\n"
    ":0400000043EF01F0D9\r\n"
    ":00000001FF\r\n";
// The same data record with its checksum one too high.
const char* const kBadChecksumHex =
    ":020000040000FA\r\n"
    ":0400000043EF01F0DA\r\n"
    ":00000001FF\r\n";

// Writes the text byte for byte into the temporary directory and returns the full path even if the
// open fails; that failure is only a non-fatal expectation, so the test goes on with the path.
QString WriteFile(const QTemporaryDir& dir, const char* name, const char* text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// The image MainForm holds at start is compared with one loaded here on its own from the same
// built-in HEX text, so both must parse to equal images.
TEST(MainForm, StartsWithTheBuiltInImageReadyToWrite) {
    Form f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Zephyra WiFi Bootloader (від 15.09.26)"));
    // The compact size at start; the Ctrl+Shift+E test below expects the height to grow to 340
    // while the width stays 329.
    EXPECT_EQ(f.window->size(), QSize(329, 127));
    EXPECT_TRUE(f.button("ButtonWrite")->isEnabled());
    EXPECT_EQ(f.status(), QStringLiteral("Мікропрограма готова до запису"));
    EXPECT_TRUE(f.recorder->messages.empty());
    EXPECT_EQ(f.gauge()->value(), 0);
    // "Відкрити" waits for an identified device.
    EXPECT_FALSE(f.button("ButtonOpenHex")->isEnabled());

    const firmware::HexLoadResult builtIn =
        firmware::LoadHexText(firmware::BuiltInBootloaderFirmware());
    ASSERT_TRUE(builtIn.Ok());
    EXPECT_TRUE(f.window->image() == builtIn.Image());
}

TEST(MainForm, OffersTheRatesWith115200Chosen) {
    Form f;
    auto* rates = f.child<QComboBox>("cbBaudRate");
    ASSERT_NE(rates, nullptr);
    // Fifteen rates, 110 at index 0 and 256000 at index 14, the last one.
    ASSERT_EQ(rates->count(), 15);
    EXPECT_EQ(rates->itemText(0), QStringLiteral("110"));
    EXPECT_EQ(rates->itemText(14), QStringLiteral("256000"));
    EXPECT_EQ(rates->currentText(), QStringLiteral("115200"));
}

TEST(MainForm, CtrlShiftEShowsTheLowerPart) {
    Form f;
    QTest::keyClick(f.window.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.window->height(), 340);
    EXPECT_EQ(f.window->width(), 329);
    EXPECT_EQ(f.child<QLabel>("Label3")->text(), QStringLiteral("Автокалібровка: 0.0.0"));
}

// With no update running, Ctrl+Delete must change nothing; in the device test the same key stops a
// running write and enables the buttons again.
TEST(MainForm, CtrlDeleteWhileNoUpdateRunsDoesNothing) {
    Form f;
    QTest::keyClick(f.window.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(f.recorder->messages.empty());
    EXPECT_EQ(f.status(), QStringLiteral("Мікропрограма готова до запису"));
    EXPECT_FALSE(f.button("ButtonOpenHex")->isEnabled());
}

// The key goes to the focused port list rather than the window, so this checks that the window's
// shortcuts still fire from a child; Ctrl+R gives exactly one recorded message.
TEST(MainForm, KeysReachTheWindowFromTheFocusedList) {
    Form f;
    QTest::keyClick(f.ports(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(f.recorder->texts(), QStringList{QStringLiteral("Порти оновлено!")});
}

TEST(MainForm, F1ShowsTheAboutWindowAndF1ClosesIt) {
    Form f;
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    auto* about = f.window->findChild<QDialog*>(QStringLiteral("TFormHelp"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Про програму"));
    // F1 sent to the dialog itself hides it; the dialog still exists as the window's child
    // afterwards.
    QTest::keyClick(about, Qt::Key_F1);
    EXPECT_FALSE(about->isVisible());
}

TEST(MainForm, TheMakerSiteAndTheDeviceManagerOpenThroughThePlatform) {
    Form f;
    // The button is clicked before the label, so opened[0] comes from sButton2 and opened[1] from
    // Label1; nothing is launched because openExternal only records the target.
    f.child<QAbstractButton>("sButton2")->click();
    QTest::mouseClick(f.child<QLabel>("Label1"), Qt::LeftButton);
    ASSERT_EQ(f.recorder->opened.size(), 2u);
    EXPECT_TRUE(f.recorder->opened[0].startsWith(QStringLiteral("https://")));
    EXPECT_EQ(f.recorder->opened[1], QStringLiteral("devmgmt.msc"));
}

// kGoodHex holds one data record of four bytes at address 0, so the loaded image has size 4 and
// its first byte is 0x43.
TEST(MainForm, AnOpenedFileReplacesTheImageAndNamesItself) {
    QTemporaryDir dir;
    Form f;
    ASSERT_TRUE(f.window->openHexFile(WriteFile(dir, "good.hex", kGoodHex)));
    EXPECT_EQ(f.status(), QStringLiteral("Мікропрограма : good.hex - відкрита. Запишіть в прилад"));
    EXPECT_EQ(f.recorder->texts(),
              QStringList{QStringLiteral("Мікропрограма відкрита,\r\n   запишіть її в прилад")});
    EXPECT_EQ(f.window->image().Size(), 4u);
    EXPECT_EQ(f.window->image().ByteAt(0), 0x43);
    EXPECT_TRUE(f.button("ButtonWrite")->isEnabled());
}

TEST(MainForm, ABadChecksumLineKeepsThePreviousImage) {
    QTemporaryDir dir;
    Form f;
    ASSERT_TRUE(f.window->openHexFile(WriteFile(dir, "good.hex", kGoodHex)));
    // The image and status are taken after a good load, and the messages are cleared, so only the
    // bad file's message is counted.
    const firmware::FirmwareImage before = f.window->image();
    const QString statusBefore = f.status();
    f.recorder->messages.clear();

    EXPECT_FALSE(f.window->openHexFile(WriteFile(dir, "bad.hex", kBadChecksumHex)));
    ASSERT_EQ(f.recorder->messages.size(), 1u);
    EXPECT_EQ(f.recorder->messages[0].first, MessageKind::Error);
    // The line number counts from 1, and the data record is the file's second line; the record is
    // quoted without its CRLF.
    EXPECT_EQ(f.recorder->messages[0].second,
              QStringLiteral("Помилка контрольної суми у строці мікропрограми: 2! "
                             "(:0400000043EF01F0DA)"));
    EXPECT_TRUE(f.window->image() == before);
    EXPECT_EQ(f.status(), statusBefore);
}

// The same refusal with no file opened before: the built-in image and the start-up status must
// both remain.
TEST(MainForm, ABadChecksumLineKeepsTheBuiltInImage) {
    QTemporaryDir dir;
    Form f;
    const firmware::FirmwareImage builtIn = f.window->image();
    EXPECT_FALSE(f.window->openHexFile(WriteFile(dir, "bad.hex", kBadChecksumHex)));
    EXPECT_TRUE(f.window->image() == builtIn);
    EXPECT_EQ(f.status(), QStringLiteral("Мікропрограма готова до запису"));
}

}  // namespace
