/*
 * Holds the state of one running operation and turns it into the label's words. start() resets
 * everything, and advance() records each report and keeps an estimate of the seconds left. wait()
 * records the TCP poll count, and text() assembles the name, count, time left and wait from the
 * per-operation table in the chosen language. clear() returns to the inactive state, in which
 * text() is empty.
 */
#include "ProgressWords.h"

#include <algorithm>
#include <cmath>

namespace quorin::app {

namespace {

struct OperationWords {
    ProgressOperation operation;
    const char* uk;
    const char* en;
    // The count when the end is known and when it is not; %1 the value, %2 the maximum.
    const char* boundedUk;
    const char* boundedEn;
    const char* openUk;
    const char* openEn;
};

// clang-format off
constexpr OperationWords kWords[] = {
    {ProgressOperation::Exchange, "Обмін з ППК", "Exchange with the panel",
     "%1 / %2", "%1 / %2", "%1", "%1"},
    {ProgressOperation::ReadConfiguration, "Читання конфігурації", "Reading configuration",
     "%1 / %2", "%1 / %2", "%1", "%1"},
    {ProgressOperation::WriteConfiguration, "Запис", "Writing",
     "%1 / %2", "%1 / %2", "%1", "%1"},
    {ProgressOperation::ClearMemory, "Очищення пам`яті", "Clearing memory",
     "%1 / %2", "%1 / %2", "%1", "%1"},
    {ProgressOperation::ReadJournal, "Читання журналу", "Reading the journal",
     "записів %1 / %2", "%1 / %2 records", "записів %1", "%1 records"},
    {ProgressOperation::UpdateFirmware, "Оновлення прошивки", "Firmware update",
     "блок %1 / %2", "block %1 / %2", "блок %1", "block %1"},
};
// clang-format on

const OperationWords& WordsOf(ProgressOperation operation) {
    for (const OperationWords& w : kWords) {
        if (w.operation == operation)
            return w;
    }
    // An operation missing from the table is worded as an exchange.
    return kWords[0];
}

QString Say(Language lang, const char* uk, const char* en) {
    // Any language other than English gets the Ukrainian text.
    return QString::fromUtf8(lang == Language::English ? en : uk);
}

double Seconds(ProgressWords::Milliseconds t) {
    return std::chrono::duration<double>(t).count();
}

}  // namespace

void ProgressWords::start(ProgressOperation operation) {
    *this = ProgressWords();
    active_ = true;
    operation_ = operation;
}

void ProgressWords::advance(int value, int maximum, Milliseconds elapsed) {
    if (!active_)
        return;
    // The first report, or a count that went back (a failed exchange sets it to 0, an update
    // starts each stage again): the rate is measured afresh from here.
    if (!reported_ || value < value_) {
        originValue_ = value;
        originTime_ = elapsed;
        left_.reset();
    }
    reported_ = true;
    value_ = value;
    maximum_ = maximum;
    // since is the time from the previous report; it counts down the shown estimate below.
    const Milliseconds since = elapsed - lastTime_;
    lastTime_ = elapsed;
    // When the end is unknown or the count has reached it, there is no time left to estimate.
    if (!bounded() || value_ >= maximum_) {
        left_.reset();
        return;
    }
    const int steps = value_ - originValue_;
    const Milliseconds span = elapsed - originTime_;
    if (span < kEstimateAfter || steps < kEstimateSteps)
        return;
    // Remaining steps times the seconds per step since the origin. For example, 212 of 753 reached
    // 40 steps after the origin in 4 s gives (753 − 212) × 4 / 40 ≈ 54.1 s.
    const double figure = (maximum_ - value_) * Seconds(span) / steps;
    if (!left_) {
        left_ = figure;
        return;
    }
    // What was shown, counted down by the time since, eased towards the new figure.
    const double countedDown = std::max(0.0, *left_ - Seconds(since));
    // For example, 50 s shown and 2 s since gives 48; a new figure of 40 then gives 48 + 0.25 ×
    // (40 − 48) = 46.
    left_ = countedDown + kEasing * (figure - countedDown);
}

void ProgressWords::wait(int polls) {
    // A negative count is held as 0, which leaves the wait out of the words.
    polls_ = std::max(polls, 0);
}

void ProgressWords::clear() {
    *this = ProgressWords();
}

std::optional<int> ProgressWords::secondsLeft() const {
    if (!left_)
        return std::nullopt;
    // Never "0:00" while steps remain.
    return std::max(1, static_cast<int>(std::ceil(*left_)));
}

QString ProgressWords::text(Language lang) const {
    if (!active_ || !reported_)
        return {};
    const OperationWords& w = WordsOf(operation_);
    // bounded() fails when the maximum is 0 or less or the value has passed it; the open wording
    // with the value alone is used then.
    QString count = bounded() ? Say(lang, w.boundedUk, w.boundedEn).arg(value_).arg(maximum_)
                              : Say(lang, w.openUk, w.openEn).arg(value_);
    QString text = Say(lang, w.uk, w.en) + QStringLiteral(": ") + count;
    if (const auto left = secondsLeft()) {
        text += Say(lang, " · залишилось ≈ %1", " · about %1 left").arg(Duration(*left));
    }
    if (polls_ > 0)
        text += Say(lang, " · Очікування: %1", " · Wait: %1").arg(polls_);
    return text;
}

QString ProgressWords::Duration(int seconds) {
    seconds = std::max(seconds, 0);
    const int h = seconds / 3600;
    // For example, 3723 s gives h 1, m 2, s 3, which reads "1:02:03". Minutes are zero-padded only
    // when hours are shown.
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

}  // namespace quorin::app
