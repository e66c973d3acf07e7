// quorin new: the standard configuration saved as a new file, from the copy next to the program
// or, where there is none, from the copy built into it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../support/CliProcess.h"

namespace {

using quorin::test::CliRun;

// Thin wrapper that defaults the child's environment to the test's own, so only the fallback test
// has to build a changed one.
CliRun Quorin(const QString& program, const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return quorin::test::RunProgram(program, args, env);
}

// A file that cannot be opened reads as empty bytes, which is why the comparisons below first
// require the standard copy to be non-empty.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The save stamp of a file, taken out: what is left must match byte for byte.
struct Unstamped {
    QByteArray rest;
    QByteArray date;
    QByteArray time;
};

// For each stamp section, the value between "Text=" and the next CRLF moves into date or time and
// is cut from the bytes, so rest keeps the header followed directly by CRLF. A section that is
// absent leaves its field empty. The bytes are taken by value so they can be edited.
Unstamped TakeStamp(QByteArray bytes) {
    Unstamped u;
    for (const auto& [section, out] : {std::pair{QByteArray("[ConfFileDate]\r\nText="), &u.date},
                                       std::pair{QByteArray("[ConfFileTime]\r\nText="), &u.time}}) {
        const qsizetype at = bytes.indexOf(section);
        if (at < 0)
            continue;
        const qsizetype from = at + section.size();
        const qsizetype end = bytes.indexOf("\r\n", from);
        *out = bytes.mid(from, end - from);
        bytes.remove(from, end - from);
    }
    u.rest = bytes;
    return u;
}

// Both paths come from compile definitions supplied by the build.
const QString kCli = QStringLiteral(QUORIN_CLI_PATH);
const QString kStandardFile = QStringLiteral(QUORIN_STANDARD_FILE);

TEST(NewCommand, SavesTheStandardConfigurationWithTodaysStamp) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.zor"));
    const CliRun r = Quorin(kCli, {QStringLiteral("new"), QStringLiteral("-o"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With no --lang option the messages are in Ukrainian.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Збережено успішно.")));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Відкрито стандартний файл для QUORIN-64")));
    EXPECT_FALSE(r.err.contains(QString::fromUtf8("Увага!"))) << r.err.toStdString();

    const Unstamped written = TakeStamp(ReadAll(out));
    const Unstamped standard = TakeStamp(ReadAll(kStandardFile));
    // Without this check, two missing files would both read as empty and still compare equal.
    ASSERT_FALSE(standard.rest.isEmpty());
    EXPECT_EQ(written.rest, standard.rest);
    // The stamp must have the form of two-digit groups: separated by dots for the date and by
    // colons for the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"))
                    .match(QString::fromLatin1(written.date))
                    .hasMatch())
        << written.date.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(written.time))
                    .hasMatch())
        << written.time.toStdString();
}

// The existing file has a foreign section the tool does not know and an old value for a key it
// does know.
TEST(NewCommand, WritesOverAnExistingFileKeepingWhatElseItHolds) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("object.zor"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Foreign]\r\nKey=kept\r\n[EditPassComm]\r\nText=old\r\n");
    }
    // --lang en switches the messages to English; the option goes before the subcommand.
    const CliRun r = Quorin(kCli, {QStringLiteral("--lang"), QStringLiteral("en"),
                                   QStringLiteral("new"), QStringLiteral("--output"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Saved successfully.")));
    const QByteArray bytes = ReadAll(out);
    // The foreign section stays first and unchanged, and the known key gets the standard value in
    // its original place.
    EXPECT_TRUE(bytes.startsWith("[Foreign]\r\nKey=kept\r\n[EditPassComm]\r\nText=580417\r\n"));
    // A single occurrence shows that the key was rewritten in place and not appended a second
    // time.
    EXPECT_EQ(bytes.count("[EditPassComm]"), 1);
}

TEST(NewCommand, UsageAndUnwritableFiles) {
    QTemporaryDir dir;
    // Four cases: no -o, -o with no path, a path whose parent folder does not exist, and a path
    // that is a directory; usage errors and unwritable outputs share exit code 2.
    const QStringList cases[] = {
        {QStringLiteral("new")},
        {QStringLiteral("new"), QStringLiteral("-o")},
        {QStringLiteral("new"), QStringLiteral("-o"), dir.filePath(QStringLiteral("no/x.zor"))},
        {QStringLiteral("new"), QStringLiteral("-o"), dir.path()},
    };
    for (const QStringList& args : cases) {
        const CliRun r = Quorin(kCli, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    }
}

// A program without its folder's copy still creates the same configuration from the one built
// into it, and says so with the start-up warning.
TEST(NewCommand, WithoutTheFileNextToTheProgramTheBuiltInCopyServes) {
    // An installed copy at that fixed path would be found before the built-in one, so the fallback
    // could not be reached.
    if (QFile::exists(QStringLiteral(QUORIN_INSTALLED_STANDARD_FILE)))
        GTEST_SKIP() << "an installed copy would serve first: " << QUORIN_INSTALLED_STANDARD_FILE;
    QTemporaryDir dir;
    // A copy of the program in a fresh directory has no standard file beside it.
    const QString program = dir.filePath(QStringLiteral("quorin"));
    ASSERT_TRUE(QFile::copy(kCli, program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No data folder of the user or the system holds one either.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("system")));

    const QString out = dir.filePath(QStringLiteral("x.zor"));
    const CliRun r = Quorin(program, {QStringLiteral("new"), QStringLiteral("-o"), out}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The missing-file warning is expected even though the command still succeeds with exit code
    // 0.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(
        "Увага! Не знайдено початковий файл [1_Start], який повинен знаходитися в папці з "
        ".ехе файлом!")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("built-in"))) << r.err.toStdString();
    // The built-in copy must produce the same bytes as the file on disk once the stamps are
    // removed.
    EXPECT_EQ(TakeStamp(ReadAll(out)).rest, TakeStamp(ReadAll(kStandardFile)).rest);
}

}  // namespace
