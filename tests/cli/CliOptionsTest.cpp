/*
 * Checks the command line in two stages. ParseCliOptions takes the global options up to the first
 * bare word, makes that word the command, and leaves every later word in arguments. CheckArguments
 * then holds those arguments against the command's row in AllCommands. ParseCliOptions refuses by
 * giving an empty result and filling error, while CheckArguments returns the complaint and nothing
 * when it accepts. UsageLine is checked against the same table.
 */
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/Commands.h"

namespace quorin::cli {
namespace {

TEST(CliOptions, TcpEndpointIsOptionalAndTheCommandFollows) {
    QString error;
    const struct {
        QStringList args;
        QString address;
        QString port;
        QString command;
    } cases[] = {
        {{"--tcp", "login"}, "0.0.0.0", "7755", "login"},
        {{"--tcp", "8000", "login"}, "0.0.0.0", "8000", "login"},
        {{"-t", "127.0.0.1:8001", "login"}, "127.0.0.1", "8001", "login"},
        {{"--tcp=10.0.0.2:9000", "mem", "read", "0880", "40"}, "10.0.0.2", "9000", "mem"},
    };
    for (const auto& c : cases) {
        const auto o = ParseCliOptions(c.args, &error);
        // The assertion ends the test on a parse failure, so the checks below never dereference an
        // empty result.
        ASSERT_TRUE(o) << error.toStdString();
        EXPECT_TRUE(o->tcp);
        EXPECT_EQ(o->tcpAddress, c.address);
        EXPECT_EQ(o->tcpPort, c.port);
        EXPECT_EQ(o->command, c.command);
    }
}

// Options before sms are global and consumed. From the command word on nothing is parsed, so
// --port 7755 stays in arguments for sms and does not replace the serial port COM3. OptionValue
// then reads the word after the named option.
TEST(CliOptions, CommandArgumentsAreLeftToTheCommand) {
    QString error;
    const auto o =
        ParseCliOptions({"-p", "COM3", "-y", "--lang", "en", "sms", "--port", "7755"}, &error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->port, "COM3");
    EXPECT_TRUE(o->yes);
    EXPECT_EQ(o->language, Language::English);
    EXPECT_EQ(o->arguments, QStringList({"--port", "7755"}));
    EXPECT_EQ(OptionValue(o->arguments, "--port"), QString("7755"));
}

// Each refusal must both fail and say why: an unsupported language, a non-numeric timeout, an
// unknown option, and --port with no value left to take.
TEST(CliOptions, Refusals) {
    for (const QStringList& args :
         {QStringList{"--lang", "de", "login"}, QStringList{"--connect-timeout", "x", "login"},
          QStringList{"--bogus", "login"}, QStringList{"--port"}}) {
        QString error;
        EXPECT_FALSE(ParseCliOptions(args, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Looks a command up by name. On a miss it records a failure but still returns the first command,
// so the caller holds a valid reference and the remaining cases keep running.
const Command& Named(const char* name) {
    for (const Command& c : AllCommands()) {
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    }
    ADD_FAILURE() << "no command " << name;
    return AllCommands().front();
}

// One CheckArguments case, where wrong is matched as a prefix, so the full complaint may go on to
// name more.
struct ArgumentCase {
    const char* command;
    QStringList args;
    const char* wrong;  // nullptr: accepted; else the start of the complaint
};

// Each command's row in the table says what it takes; anything else is a usage error before
// the command runs, so a mistyped option can never pass for no option.
TEST(CommandArguments, OnlyWhatTheCommandTakes) {
    const ArgumentCase cases[] = {
        {"write", {"F.zor", "--bogus"}, "unknown option: --bogus"},
        {"write", {"F.zor", "--dryrun"}, "unknown option: --dryrun"},
        {"show", {"F.zor", "--frobnicate"}, "unknown option: --frobnicate"},
        {"show", {"F.zor", "G.zor"}, "unexpected argument"},
        {"show", {"F.zor", "--json=yes"}, "--json takes no value"},
        {"show", {"--json"}, "missing argument"},
        {"login", {"now"}, "unexpected argument"},
        {"login", {"--port", "COM3"}, "unknown option: --port"},
        {"mem", {"read", "0880"}, "missing argument"},
        {"flash", {"--hex"}, "--hex needs a value"},
        {"flash", {"--hex", "F.hex", "extra"}, "unexpected argument"},
        {"monitor", {"--once", "--interval"}, "--interval needs a value"},
        {"journal", {"convert", "F.zlg", "--xml", "F.xml"}, "unknown option: --xml"},
        {"write",
         {"F.zor", "--dry-run", "--at", "2025-06-08 12:00:00", "--sections", "users"},
         nullptr},
        {"write", {"--sections=users", "F.zor"}, nullptr},
        {"flash",
         {"--hex", "F.hex", "--prefix", "w", "--port", "/dev/ttyUSB0", "-v", "--timing=classic"},
         nullptr},
        {"flash", {"--tcp", "127.0.0.1:7755", "--yes"}, nullptr},
        {"bootloader-version", {"-t", "-p", "COM3"}, nullptr},
        {"journal", {"convert", "F.zlg", "--csv", "F.csv"}, nullptr},
        {"journal", {"-o", "F.zlg", "--categories", "1,2"}, nullptr},
        {"key", {"1", "2", "#", "*"}, nullptr},
        {"detector",
         {"params", "--id", "0A1B2C", "--type", "door", "--sensitivity", "3", "--mode24", "0"},
         nullptr},
        {"new", {"--output=F.zor"}, nullptr},
        {"diff", {"A.zor", "B.zor", "--json"}, nullptr},
        {"sms",
         {"--password", "1234", "--apn", "internet", "--address", "1.2.3.4", "--port", "7755"},
         nullptr},
    };
    for (const ArgumentCase& c : cases) {
        const auto wrong = CheckArguments(Named(c.command), c.args);
        const std::string line = std::string(c.command) + " " + c.args.join(' ').toStdString();
        // The streamed message is built only when the expectation fails, which is exactly when
        // wrong holds a value, so the dereference never touches an empty result. In the other
        // branch the assertion ends the test before startsWith could be called on nothing.
        if (c.wrong == nullptr) {
            EXPECT_FALSE(wrong) << line << ": " << wrong->toStdString();
        } else {
            ASSERT_TRUE(wrong) << line;
            EXPECT_TRUE(wrong->startsWith(QLatin1String(c.wrong))) << wrong->toStdString();
        }
    }
}

// The usage line is built from the command's table row: show lists its file and options, while
// login, which takes nothing, gets the bare command. A --help anywhere among the arguments counts
// as asking for help.
TEST(CommandArguments, TheUsageLineIsTheTablesUsage) {
    EXPECT_EQ(UsageLine(Named("show")),
              "usage: quorin show FILE.zor [--lang uk|en] [--names] [--json]");
    EXPECT_EQ(UsageLine(Named("login")), "usage: quorin login");
    EXPECT_TRUE(AsksForHelp({"F.zor", "--help"}));
    EXPECT_FALSE(AsksForHelp({"F.zor"}));
}

}  // namespace
}  // namespace quorin::cli
