// quorin show and diff: what a person reads is labelled as the editor labels it, in the language
// asked for; scripts keep the component names.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../support/CliProcess.h"

namespace {

using quorin::test::CliRun;

CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args);
}

const QString kInService = QStringLiteral(QUORIN_FIXTURES_DIR "/zor/in-service.zor");

// A copy of the in-service file with one zone renamed and one GPRS local port set, edited as
// text the way an installer's other tool would leave it (Windows-1251, CR LF).
QString EditedCopy(const QTemporaryDir& dir) {
    QFile in(kInService);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    const QByteArray kitchen = QByteArray("RAM_ZONES_TEXT2=") + "\xCA\xF3\xF5\xED\xFF";  // Кухня
    const QByteArray renamed  // Комора
        = QByteArray("RAM_ZONES_TEXT2=") + "\xCA\xEE\xEC\xEE\xF0\xE0";
    EXPECT_TRUE(text.contains(kitchen));
    text.replace(kitchen, renamed);
    const QByteArray port = "[AdvEdit_LocalPortSim1Serv1]\r\nText=\r\n";
    EXPECT_TRUE(text.contains(port));
    text.replace(port, "[AdvEdit_LocalPortSim1Serv1]\r\nText=5001\r\n");
    const QString path = dir.filePath(QStringLiteral("edited.zor"));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    return path;
}

TEST(CliDescribe, LabelledDiffPrintsExactlyTheZoneNameAndThePortInBothLanguages) {
    QTemporaryDir dir;
    const QString edited = EditedCopy(dir);
    const struct {
        const char* lang;
        QStringList lines;
    } cases[] = {
        {"uk",
         {QString::fromUtf8("Зона 3 «Комора» › Зона › Назва зони: \"Кухня\" → \"Комора\""),
          QString::fromUtf8("Комунікатор › GPRS › SIM 1 › Сервер 1 локальний порт: \"\" → "
                            "\"5001\"")}},
        {"en",
         {QString::fromUtf8("Zone 3 \"Комора\" › Zone › Zone name: \"Кухня\" → \"Комора\""),
          QString::fromUtf8("Communicator › GPRS › SIM 1 › Server 1 local port: \"\" → "
                            "\"5001\"")}},
    };
    for (const auto& c : cases) {
        const CliRun r = Quorin({"diff", kInService, edited, "--lang", c.lang});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.lines.join('\n').toStdString() + "\n");
    }
    // The global option says the same.
    const CliRun global = Quorin({"--lang", "en", "diff", kInService, edited});
    EXPECT_EQ(global.out.toStdString(), cases[1].lines.join('\n').toStdString() + "\n");

    const CliRun names = Quorin({"diff", kInService, edited, "--names"});
    EXPECT_EQ(
        names.out.split('\n', Qt::SkipEmptyParts),
        (QStringList{QString::fromUtf8("zone 3: name \"Кухня\" → \"Комора\""),
                     QStringLiteral("settings: AdvEdit_LocalPortSim1Serv1 \"\" → \"5001\"")}));

    const CliRun json = Quorin({"diff", kInService, edited, "--json", "--lang", "en"});
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"field\": \"AdvEdit_LocalPortSim1Serv1\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"label\": \"Server 1 local port\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"change\": \"changed\"")));
}

TEST(CliDescribe, ShowLabelsEverySettingAndNamesEntitiesBesideNumbers) {
    const CliRun uk = Quorin({"show", kInService, "--lang", "uk"});
    ASSERT_EQ(uk.exitCode, 0) << uk.err.toStdString();
    EXPECT_TRUE(
        uk.out.contains(QString::fromUtf8("Зона 1 «Вхідні двері» › Групи зони: 1 Квартира\n")));
    // A user's code is a secret: named, never printed.
    EXPECT_TRUE(uk.out.contains(QString::fromUtf8(
        "Користувач 1 «Власник» › Комбінація цифр › Пароль (до 9 цифр): (приховано)")));
    EXPECT_FALSE(uk.out.contains(QStringLiteral("2580")));
    const CliRun en = Quorin({"show", kInService, "--lang", "en"});
    EXPECT_TRUE(en.out.contains(
        QStringLiteral("Schedule 1 › Days of the week: Mon, Tue, Wed, Thu, Fri\n")));
    // No line is named by a component name.
    for (const QString& line : en.out.split('\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(line.contains(QStringLiteral("sComboBox_")) ||
                     line.contains(QStringLiteral("sCheckBox_")))
            << line.toStdString();
    }
    const CliRun names = Quorin({"show", kInService, "--names"});
    EXPECT_TRUE(names.out.contains(QStringLiteral("zone 1: sCheckBox_GR_1..8 = 1\n")));
    const CliRun bad = Quorin({"show", kInService, "--lang", "de"});
    EXPECT_EQ(bad.exitCode, 2);
}

// The main page's settings (login password, the panel's identity) are labelled like every other:
// no line is named by a component name, and a caption's own prefix is not repeated in the value.
TEST(CliDescribe, MainPageSettingsAreLabelledAndTheDefaultLanguageIgnoresTheLocale) {
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    english.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    english.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    const struct {
        QStringList args;
        QStringList lines;
    } cases[] = {
        {{"show", kInService},  // no --lang, an English locale: Ukrainian all the same
         {QString::fromUtf8("Головна › Прилад › MAC: "),
          QString::fromUtf8("Головна › Прилад › Розташування: "),
          QString::fromUtf8("Головна › Прилад › Дата/Час: "),
          QString::fromUtf8("Головна › Пароль інсталятора › Для входу: (приховано)")}},
        {{"show", kInService, "--lang", "en"},
         {QStringLiteral("Main › Device › MAC: "), QStringLiteral("Main › Device › Location: "),
          QStringLiteral("Main › Device › Written by: ")}},
    };
    for (const auto& c : cases) {
        const CliRun r = quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), c.args, english);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
        for (const QString& line : c.lines)
            EXPECT_TRUE(out.contains(line)) << line.toStdString();
        for (const QString& line : out) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("EeAdr_")) ||
                         line.startsWith(QStringLiteral("sLabel")) ||
                         line.startsWith(QStringLiteral("Edit")))
                << line.toStdString();
        }
    }
}

}  // namespace
