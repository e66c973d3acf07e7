/*
 * Turns the runner's busy and idle signals and the link's reports into the label's words. expect()
 * stores the operation to name, begin() starts the words with it and restarts the clock,
 * progress(), count() and lamps() feed them, and end() clears them. Each change re-renders the
 * text, tooltip and accessible description, and emits shown() only when the words actually differ.
 */
#include "ProgressReport.h"

#include <chrono>

namespace quorin::app {

namespace {

bool CountsItself(ProgressOperation operation) {
    // Only the journal read counts for itself: its progress() reports are dropped, which leaves
    // count() as the only source of its value.
    return operation == ProgressOperation::ReadJournal;
}

}  // namespace

ProgressReport::ProgressReport(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("Label_Progress"));
    // Its width comes from the row's layout, not from the words, so that the bar beside it
    // keeps its length as they change.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setLanguage(lang_);
}

void ProgressReport::expect(ProgressOperation operation) {
    expected_ = operation;
}

void ProgressReport::begin() {
    // An operation nobody named falls back to Exchange. The expectation is consumed, so it names
    // this run only.
    words_.start(expected_.value_or(ProgressOperation::Exchange));
    expected_.reset();
    clock_.start();
    render();
}

std::optional<ProgressOperation> ProgressReport::running() const {
    if (!words_.active())
        return std::nullopt;
    return words_.operation();
}

void ProgressReport::end() {
    words_.clear();
    render();
}

void ProgressReport::progress(int value, int maximum) {
    if (!words_.active() || CountsItself(words_.operation()))
        return;
    words_.advance(value, maximum, std::chrono::milliseconds(clock_.elapsed()));
    render();
}

void ProgressReport::lamps(LinkLamps lamps) {
    if (!words_.active())
        return;
    words_.wait(lamps.tcpWait);
    render();
}

void ProgressReport::count(int n) {
    if (!words_.active())
        return;
    // A maximum of 0 marks the end as unknown, so the words show the count alone and no time left.
    words_.advance(n, 0, std::chrono::milliseconds(clock_.elapsed()));
    render();
}

void ProgressReport::setLanguage(Language lang) {
    lang_ = lang;
    setAccessibleName(QString::fromUtf8(Pick(lang, "Хід операції", "Operation progress").data()));
    render();
}

void ProgressReport::render() {
    const QString words = words_.text(lang_);
    if (words == text())
        return;
    setText(words);
    setToolTip(words);
    setAccessibleDescription(words);
    emit shown(words);
}

}  // namespace quorin::app
