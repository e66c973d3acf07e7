#include <gtest/gtest.h>

#include "cli/CliOptions.h"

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
        ASSERT_TRUE(o) << error.toStdString();
        EXPECT_TRUE(o->tcp);
        EXPECT_EQ(o->tcpAddress, c.address);
        EXPECT_EQ(o->tcpPort, c.port);
        EXPECT_EQ(o->command, c.command);
    }
}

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

TEST(CliOptions, Refusals) {
    for (const QStringList& args :
         {QStringList{"--lang", "de", "login"}, QStringList{"--connect-timeout", "x", "login"},
          QStringList{"--bogus", "login"}, QStringList{"--port"}}) {
        QString error;
        EXPECT_FALSE(ParseCliOptions(args, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
}  // namespace quorin::cli
