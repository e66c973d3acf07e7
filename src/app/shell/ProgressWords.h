#pragma once
// The words beside the progress bar: which operation runs and how far it is, "Читання
// конфігурації: 212 / 753 · залишилось ≈ 0:41", with the TCP wait count appended while an answer
// is awaited, so that a slow panel or a long retry never looks like a frozen window.
//
// Pure logic, fed with what the link reports and the time since the operation began:
//
//   words.start(ProgressOperation::ReadConfiguration);
//   words.advance(value, maximum, elapsed);   // each progress report
//   words.wait(polls);                        // each lamp report over TCP
//   label->setText(words.text(lang));
//   words.clear();                            // the operation has ended
//
// The time left is an estimate from the average rate since the first report, shown only once
// a few seconds and a few steps give it some footing, and eased towards each new figure, so
// that one slow exchange does not make it leap.

#include <chrono>
#include <optional>

#include <QString>

#include "common/Language.h"

namespace quorin::app {

enum class ProgressOperation {
    Exchange,  // any other exchange with the panel
    ReadConfiguration,
    WriteConfiguration,
    ClearMemory,
    ReadJournal,  // counts records; how many there are is known only at the end
    UpdateFirmware,
};

class ProgressWords {
public:
    using Milliseconds = std::chrono::milliseconds;

    // No estimate before the operation has run this long and advanced this many steps since its
    // first report.
    static constexpr Milliseconds kEstimateAfter{3000};
    static constexpr int kEstimateSteps = 3;
    // The share of a new figure taken into the estimate shown.
    static constexpr double kEasing = 0.25;

    void start(ProgressOperation operation);
    // value of maximum steps, elapsed since start(). A maximum of 0 or less, or one the value has
    // passed, says the end is not known: the words then carry the count alone.
    void advance(int value, int maximum, Milliseconds elapsed);
    // Polls of the TCP answer under way; 0 once it has come.
    void wait(int polls);
    void clear();

    bool active() const { return active_; }
    ProgressOperation operation() const { return operation_; }
    // Whole seconds left, once they can be estimated.
    std::optional<int> secondsLeft() const;
    // Empty when no operation runs or before its first report.
    QString text(Language lang) const;

    // "0:41", "12:05", "1:02:03".
    static QString Duration(int seconds);

private:
    bool bounded() const { return maximum_ > 0 && value_ <= maximum_; }

    bool active_ = false;
    bool reported_ = false;
    ProgressOperation operation_ = ProgressOperation::Exchange;
    int value_ = 0;
    int maximum_ = 0;
    int polls_ = 0;
    // Where the rate is measured from: the first report (which follows the login and the set-up).
    int originValue_ = 0;
    Milliseconds originTime_{0};
    Milliseconds lastTime_{0};
    std::optional<double> left_;  // seconds, as shown at lastTime_
};

}  // namespace quorin::app
