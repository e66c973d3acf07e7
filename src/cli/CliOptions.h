#pragma once
// The link options shared by every command, and the command with its own arguments.

#include <optional>

#include <QString>
#include <QStringList>

#include "common/Language.h"
#include "link/Timing.h"

namespace quorin::cli {

inline constexpr int kDefaultServerPort = 7755;
inline constexpr int kDefaultConnectTimeoutSec = 300;
inline constexpr char kDefaultInstallerPassword[] = "580417";

struct CliOptions {
    QString port;      // --port
    bool tcp = false;  // --tcp
    QString tcpAddress = QStringLiteral("0.0.0.0");
    QString tcpPort = QString::number(kDefaultServerPort);
    int connectTimeoutSec = kDefaultConnectTimeoutSec;
    std::optional<QString> password;
    TimingProfile timing = TimingProfile::Fast;
    bool yes = false;
    // Messages and texts for people (show, diff, print, journal): Ukrainian unless --lang says
    // otherwise, whatever the locale.
    Language language = Language::Ukrainian;
    bool verbose = false;
    bool help = false;
    QString book;  // --book FILE | postgresql://…; else $QUORIN_BOOK, else the default file
    bool noBook = false;  // --no-book: record nothing

    QString command;        // "login", "mem", ...
    QStringList arguments;  // what follows the command
};

// Parses argv (without the program name). On a usage error returns nullopt and sets error.
std::optional<CliOptions> ParseCliOptions(const QStringList& args, QString* error);

// Value of "--name VALUE" or "--name=VALUE" among a command's arguments.
std::optional<QString> OptionValue(const QStringList& args, const QString& name);
bool HasFlag(const QStringList& args, const QString& name);

// Whether an argument after --tcp is its [ADDR:]PORT value rather than what follows it.
bool LooksLikeEndpoint(const QString& text);

// The link options by form, as ParseCliOptions reads them: followed by a value ("--port NAME"),
// a flag ("--yes"), or --tcp, which an [ADDR:]PORT may follow. The commands that take the link
// options after their own arguments as well tell them apart with these.
bool IsLinkValueOption(const QString& name);
bool IsLinkFlag(const QString& name);
bool IsTcpOption(const QString& name);

}  // namespace quorin::cli
