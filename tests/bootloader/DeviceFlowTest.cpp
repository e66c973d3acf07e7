// The window against the virtual device on a pseudo-terminal (quorin-panel-sim --bootloader-only
// w): identify, the update that must leave exactly the built-in image in the device's flash, the
// version and memory-size refusals, and Ctrl+Delete while the update runs.

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/SimProcess.h"
#include "FormTestSupport.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/HexImage.h"

namespace {

using namespace quorin;
using namespace quorin::bootloader;
using quorin::bootloader::test::Form;
using quorin::test::SimProcess;

// Bounds of the waits for the device (generous: the sanitised build is slow); never asserted.
constexpr int kStepTimeoutMs = 120000;
constexpr int kFlashBytes = 131072;  // 128 pages x 16 blocks x 64 bytes

QByteArray Expected(std::string_view hex) {
    const firmware::HexLoadResult loaded = firmware::LoadHexText(hex);
    EXPECT_TRUE(loaded.Ok());
    QByteArray bytes(kFlashBytes, '\xFF');
    for (qsizetype a = 0; a < kFlashBytes && loaded.Ok(); ++a)
        bytes[a] = static_cast<char>(loaded.Image().ByteAt(static_cast<std::uint64_t>(a)));
    return bytes;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DeviceFlow : ::testing::Test {
    bool Start(QStringList extra = {}) {
        if (!sim.startPty(QStringLiteral(QUORIN_SIM_PATH), dir.filePath(QStringLiteral("tty")),
                          QStringList{QStringLiteral("--bootloader-only"), QStringLiteral("w"),
                                      QStringLiteral("--flash-out"), flashPath()} +
                              extra))
            return false;
        form.ports()->addItem(sim.path());
        form.ports()->setCurrentIndex(form.ports()->count() - 1);
        return true;
    }
    QString flashPath() const { return dir.filePath(QStringLiteral("flash.bin")); }
    // Clicks name and waits until the window shows the step's outcome.
    bool ClickAndWait(const char* name) {
        QSignalSpy finished(form.window.get(), &MainForm::stepFinished);
        form.button(name)->click();
        return finished.wait(kStepTimeoutMs);
    }

    QTemporaryDir dir;
    SimProcess sim;
    Form form;
};

TEST_F(DeviceFlow, IdentifyShowsTheDescriptionAndAsksForAHexFile) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ClickAndWait("ButtonConect"));
    ASSERT_EQ(form.recorder->messages.size(), 1u) << form.recorder->texts().join('|').toStdString();
    EXPECT_EQ(form.recorder->messages[0].second,
              QStringLiteral("Визначино:\r\n250605\r\n              Робота приладу призупинена!"
                             "\r\nВідкрийте мікропрограму з розширенням - HEX"));
    EXPECT_EQ(form.status(), QStringLiteral("Відкрийте мікропрограму з розширенням - HEX"));
    EXPECT_TRUE(form.button("ButtonOpenHex")->isEnabled());
    EXPECT_EQ(form.child<QPlainTextEdit>("MemoAbout")->toPlainText(), QStringLiteral("250605"));
}

TEST_F(DeviceFlow, IdentifyWithoutABootloaderGivesTheProgramsOwnAdvice) {
    ASSERT_TRUE(Start({QStringLiteral("--boot-status"), QStringLiteral("02")}));
    ASSERT_TRUE(ClickAndWait("ButtonConect"));
    ASSERT_EQ(form.recorder->messages.size(), 1u);
    EXPECT_EQ(form.recorder->messages[0].first, MessageKind::Error);
    EXPECT_EQ(form.recorder->messages[0].second,
              QStringLiteral("Не визначино, для усунення причин:\r\n"
                             "- прилад повинен бути включеним;\r\n"
                             "- ввести пароль;\r\n"
                             "- перевірити вибір немеру СОМ;\r\n"
                             "- перевірити швидкість (більшість 115200)."));
    EXPECT_EQ(form.status(), QStringLiteral("Мікропрограма готова до запису"));
    EXPECT_EQ(form.gauge()->value(), 0);
    EXPECT_FALSE(form.button("ButtonOpenHex")->isEnabled());
}

TEST_F(DeviceFlow, WriteGivesTheDeviceExactlyTheBuiltInImage) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ClickAndWait("ButtonWrite"));
    ASSERT_FALSE(form.recorder->messages.empty());
    EXPECT_TRUE(form.recorder->messages.back().second.contains(
        QStringLiteral("Мікропрограма успішно завантажена в ")))
        << form.recorder->texts().join('|').toStdString();
    EXPECT_TRUE(form.status().startsWith(QStringLiteral("Мікропрограма : успішно завантажена в ")));
    EXPECT_FALSE(form.button("ButtonWrite")->isEnabled());
    EXPECT_TRUE(form.button("ButtonConect")->isEnabled());
    EXPECT_TRUE(form.ports()->isEnabled());
    EXPECT_EQ(form.gauge()->value(), 0);
    EXPECT_EQ(form.child<QLabel>("Label3")->text(), QStringLiteral("Автокалібровка: 0.0.0"));

    // The device saves its flash on the leave command, which the window has sent by now.
    const QByteArray expected = Expected(firmware::BuiltInBootloaderFirmware());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(flashPath()) == expected; }, kStepTimeoutMs));
}

TEST_F(DeviceFlow, ADeviceHolding260915IsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(Start({QStringLiteral("--firmware-version"), QStringLiteral("260915")}));
    ASSERT_TRUE(ClickAndWait("ButtonWrite"));
    EXPECT_EQ(form.recorder->texts(),
              QStringList{QStringLiteral("Дана версія вже записана в прилад!")});
    EXPECT_FALSE(
        form.child<QPlainTextEdit>("MemoAbout")->toPlainText().contains(QStringLiteral("Очистив")));
    EXPECT_EQ(form.status(), QStringLiteral("Мікропрограма готова до запису"));
    EXPECT_TRUE(form.button("ButtonWrite")->isEnabled());
    // The refusal took the device out of its bootloader; its flash is not the image.
    EXPECT_NE(ReadFile(flashPath()), Expected(firmware::BuiltInBootloaderFirmware()));
}

// The built-in image is larger than a device of 8 pages: refused before the first erase, and the
// device goes back to the firmware it holds.
TEST_F(DeviceFlow, AnImageLargerThanTheDevicesMemoryIsRefusedBeforeTheFirstErase) {
    ASSERT_TRUE(Start({QStringLiteral("--boot-page-count"), QStringLiteral("8")}));
    ASSERT_TRUE(ClickAndWait("ButtonWrite"));
    ASSERT_EQ(form.recorder->messages.size(), 1u) << form.recorder->texts().join('|').toStdString();
    EXPECT_EQ(form.recorder->messages[0].first, MessageKind::Error);
    EXPECT_TRUE(form.recorder->messages[0].second.contains(
        QStringLiteral("більша за пам`ять приладу (8192 байт)")))
        << form.recorder->messages[0].second.toStdString();
    EXPECT_FALSE(
        form.child<QPlainTextEdit>("MemoAbout")->toPlainText().contains(QStringLiteral("Очистив")));
    EXPECT_TRUE(form.button("ButtonWrite")->isEnabled());
}

TEST_F(DeviceFlow, CtrlDeleteDuringAnUpdateStopsItAndFreesTheWindow) {
    // Wire timing at 115200 baud: the update lasts long enough to be stopped after its first page.
    ASSERT_TRUE(Start({QStringLiteral("--baud"), QStringLiteral("115200")}));
    QSignalSpy finished(form.window.get(), &MainForm::stepFinished);
    form.button("ButtonWrite")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.gauge()->maximum() == 128 && form.gauge()->value() >= 1; },
        kStepTimeoutMs));
    EXPECT_EQ(form.status(), QStringLiteral("Йде запис! Заборонено переривати!"));
    EXPECT_FALSE(form.button("ButtonConect")->isEnabled());

    QTest::keyClick(form.window.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form.status(), QStringLiteral("Зупинено користувачем"));
    for (const char* name : {"ButtonWrite", "ButtonConect", "ButtonOpenHex"})
        EXPECT_TRUE(form.button(name)->isEnabled()) << name;
    EXPECT_TRUE(form.ports()->isEnabled());
    EXPECT_TRUE(form.child<QComboBox>("cbBaudRate")->isEnabled());

    ASSERT_TRUE(finished.count() > 0 || finished.wait(kStepTimeoutMs));
    const QString stopMessage = QStringLiteral(
        "                   Зупинено користувачем!\r\n"
        "         Мікропрограма записана частково!\r\n"
        "Необхідно повторно вибрати файл прошивки,\r\n"
        "    і провести запис, інакще в подальшому\r\n"
        "             прилад буде не працездатний!");
    EXPECT_EQ(form.recorder->texts(), QStringList{stopMessage});
    EXPECT_EQ(form.status(), QStringLiteral("Зупинено користувачем"));
    EXPECT_LT(form.gauge()->value(), 128);
    // No closing command: the device stays in its bootloader and has saved nothing.
    EXPECT_FALSE(QFile::exists(flashPath()));
}

}  // namespace

namespace {

TEST_F(DeviceFlow, ClosingTheWindowDuringAnUpdateEndsTheUpdate) {
    ASSERT_TRUE(Start({QStringLiteral("--baud"), QStringLiteral("115200")}));
    form.button("ButtonWrite")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.gauge()->maximum() == 128 && form.gauge()->value() >= 1; },
        kStepTimeoutMs));
    // The window goes while the device is being written; the update ends at its next check
    // instead of running on to the last page.
    form.window.reset();
    EXPECT_FALSE(QFile::exists(flashPath()));
}

}  // namespace
