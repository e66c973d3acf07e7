#pragma once
// The installer login that opens every configuration read, write and module operation, and the
// identity blocks of the panel's header.

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "link/LinkSession.h"

namespace quorin {

enum class LoginMode : std::uint8_t { Module = 0x03, Panel = 0x04 };

enum class LoginResult {
    Accepted,
    ExchangeFailed,  // no accepted answer; the exchange has reported it
    NotALogin,  // the answer did not echo 39: "Спробуйте ще раз", serial port closed
    OtherSoftware,  // FF: another software version or the wrong connector
    WrongPassword,  // AA: the comment left for the installer has been shown
    WrongVersion,   // any other result
};

struct LoginOutcome {
    LoginResult result = LoginResult::ExchangeFailed;
    // Wrong password: the configuration comment read from the panel (the window shows it in the
    // comment edit and puts the focus back into the password field).
    QString comment;
    bool commentRead = false;
};

// "0039" + mode + password length + each character as "0" + the character.
std::string LoginPayload(LoginMode mode, std::string_view password);

// Runs after the operation's prologue. On acceptance the session's device code is set; every
// refusal has been reported once and LinkBusy is clear.
LoginOutcome LoginToDevice(LinkSession& link, LoginMode mode);

// Shows the wrong-password message, reads the comment at 0x0880 and shows it.
LoginOutcome ReportWrongPassword(LinkSession& link);

// The IMEI of an "IMEI: ..." label (characters 7 to 21), or empty when there is none.
QString ImeiFromLabel(const QString& label);

}  // namespace quorin
