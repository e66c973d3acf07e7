#pragma once
// The link's own texts, in both languages where they exist in both.

#include <QString>

#include "common/Language.h"

namespace quorin {

enum class LinkText {
    ReadFailure,
    WriteFailure,
    OpenPort,
    StoppedByUser,
    ReadSucceeded,
    WriteSucceeded,
    // Login refusals: Ukrainian only.
    LoginTryAgain,
    LoginOtherSoftware,
    LoginWrongPassword,
    LoginLeftMessage,
    LoginWrongVersion,
    // Remote programming server.
    ServerOff,
    ServerEnterAddress,
    ServerWaiting,
    ServerConnected,
    ServerDisconnected,
    DefinedIp,
    TcpNote,
    ImeiCopied,
    BadServerPort,
    BadServerAddress,
    ServerBindFailed,
};

QString LinkMessage(LinkText text, Language lang);

}  // namespace quorin
