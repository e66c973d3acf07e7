// user: the office console's users in the site book, for the first administrator and for
// scripts. Passwords come from standard input and are kept only as Argon2id hashes.

#include <algorithm>
#include <cstdio>
#include <string>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "book/SiteBook.h"
#include "cli/BookRecording.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "console/Secrets.h"
#include "console/UserStore.h"

namespace quorin::cli {

namespace {

using console::UserStore;

// Add and Passwd refuse any shorter password; the length is counted in bytes of the string read,
// not in characters.
constexpr int kLeastPasswordLength = 10;

// Everything a sub-command needs: the options and host, the store opened on the queried book, and
// the user name. RunUserCommand builds it once per run.
struct UserCall {
    CliContext& ctx;
    UserStore& users;
    QString name;  // the positional argument after the sub-command

    // Reports the reason on the host as an error and yields the bad-input exit code, so callers
    // can return it directly.
    int Refuse(const QString& why) {
        ctx.host.inform(MessageKind::Error, why);
        return kExitBadInput;
    }
    std::optional<QString> Option(const char* option) const {
        return OptionValue(ctx.options.arguments, QLatin1String(option));
    }
};

// The new password from standard input, hashed; empty when it is not one (said why).
std::string NewPasswordHash(UserCall& c) {
    std::string password;
    if (!ReadSecretLine(password, "New password: ") ||
        static_cast<int>(password.size()) < kLeastPasswordLength) {
        c.Refuse(QStringLiteral("the password (at least %1 characters) is read from standard input")
                     .arg(kLeastPasswordLength));
        return {};
    }
    // The plain text is overwritten once hashing has been tried, whether or not it worked.
    std::string hash = console::HashPassword(password);
    std::fill(password.begin(), password.end(), '\0');
    // Callers test the hash for emptiness, so the refusal is reported here and the empty string is
    // passed on.
    if (hash.empty())
        c.Refuse(QStringLiteral("the password could not be hashed"));
    return hash;
}

int Add(UserCall& c) {
    // Name, role and language are all checked before the password is read, so a rejected call
    // consumes nothing from standard input.
    if (!console::PlainName(c.name))
        return c.Refuse(QStringLiteral("a user name is 1 to 64 of A-Z a-z 0-9 . _ -"));
    const auto role = console::RoleOf(c.Option("--role").value_or(QString()));
    if (!role)
        return c.Refuse(QStringLiteral("--role administrator, installer or viewer"));
    // --language defaults to uk, and only uk and en are accepted.
    const QString language = c.Option("--language").value_or(QStringLiteral("uk"));
    if (language != QLatin1String("uk") && language != QLatin1String("en"))
        return c.Refuse(QStringLiteral("--language uk or en"));
    const std::string hash = NewPasswordHash(c);
    if (hash.empty())
        return kExitBadInput;
    if (!c.users.AddUser(c.name, *role, hash, language))
        return c.Refuse(c.users.lastError());
    // The audit entry is written only after the store accepted the user; the actor carries a cli:
    // prefix and the role is the detail.
    c.users.Audit(QStringLiteral("cli:") + book::CurrentActor().user, QStringLiteral("local"),
                  QStringLiteral("user_add"), c.name, console::RoleName(*role));
    CliContext::Print(QStringLiteral("user %1 added (%2)").arg(c.name, console::RoleName(*role)));
    return kExitDone;
}

int List(UserCall& c) {
    const auto users = c.users.Users();
    if (!users)
        return c.Refuse(c.users.lastError());
    const bool json = HasFlag(c.ctx.options.arguments, QStringLiteral("--json"));
    QJsonArray array;
    for (const console::ConsoleUser& u : *users) {
        if (json) {
            array.append(QJsonObject{{"name", u.name},
                                     {"role", console::RoleName(u.role)},
                                     {"language", u.language},
                                     {"disabled", u.disabled},
                                     {"groups", QJsonArray::fromStringList(u.groups)}});
            continue;
        }
        // One tab-separated row per user: name, role, language, a disabled column only for
        // disabled users, then the groups joined by commas. Rows therefore differ in column count.
        CliContext::Print(QStringLiteral("%1\t%2\t%3%4\t%5")
                              .arg(u.name, console::RoleName(u.role), u.language,
                                   u.disabled ? QStringLiteral("\tdisabled") : QString(),
                                   u.groups.join(QLatin1Char(','))));
    }
    // The JSON array is written once after the loop, so an empty list still prints an empty array.
    if (json)
        std::fputs(QJsonDocument(array).toJson().constData(), stdout);
    return kExitDone;
}

// A failed look-up keeps the store's own error; only when the store reports none is the user taken
// as absent.
std::optional<console::ConsoleUser> Existing(UserCall& c) {
    auto user = c.users.FindUser(c.name);
    if (!user)
        c.Refuse(c.users.lastError().isEmpty() ? QStringLiteral("no such user: ") + c.name
                                               : c.users.lastError());
    return user;
}

int Passwd(UserCall& c) {
    // The user is resolved before the password is read, so an unknown name never prompts.
    const auto user = Existing(c);
    if (!user)
        return kExitBadInput;
    const std::string hash = NewPasswordHash(c);
    if (hash.empty())
        return kExitBadInput;
    if (!c.users.SetPassword(user->id, hash))
        return c.Refuse(c.users.lastError());
    c.users.Audit(QStringLiteral("cli:") + book::CurrentActor().user, QStringLiteral("local"),
                  QStringLiteral("user_change"), c.name, QStringLiteral("password"));
    return kExitDone;
}

int Disable(UserCall& c) {
    const auto user = Existing(c);
    if (!user)
        return kExitBadInput;
    if (!c.users.SetDisabled(user->id, true))
        return c.Refuse(c.users.lastError());
    c.users.Audit(QStringLiteral("cli:") + book::CurrentActor().user, QStringLiteral("local"),
                  QStringLiteral("user_change"), c.name, QStringLiteral("disabled"));
    return kExitDone;
}

// takesName makes RunUserCommand demand a second positional argument before dispatching.
struct UserSubCommand {
    const char* name;
    bool takesName;
    int (*run)(UserCall&);
};
constexpr UserSubCommand kUserCommands[] = {{"add", true, Add},
                                            {"list", false, List},
                                            {"passwd", true, Passwd},
                                            {"disable", true, Disable}};

}  // namespace

int RunUserCommand(CliContext& ctx) {
    const Command* command = FindCommand(ctx.options.command);
    const QStringList positional = PositionalArguments(*command, ctx.options.arguments);
    const auto it = std::find_if(
        std::begin(kUserCommands), std::end(kUserCommands),
        [&](const UserSubCommand& s) { return positional.value(0) == QLatin1String(s.name); });
    // An unknown or missing sub-command, or add, passwd or disable without a name, gets the usage
    // line and bad input.
    if (it == std::end(kUserCommands) || (it->takesName && positional.size() < 2)) {
        ctx.Say(UsageLine(*command));
        return kExitBadInput;
    }
    // Checked before any book is opened, so a missing random source fails early.
    if (!console::SecretsReady()) {
        ctx.host.inform(MessageKind::Error, QStringLiteral("no random source for the passwords"));
        return kExitBadInput;
    }
    book::SiteBook* book = QueriedBook(ctx);
    if (book == nullptr)
        return kExitBadInput;
    UserStore users(*book);
    // list gets an empty name, since value(1) is empty when there is no second argument.
    UserCall call{ctx, users, positional.value(1)};
    return it->run(call);
}

}  // namespace quorin::cli
