#pragma once
// The label beside the window's progress bar (`Label_Progress`) that says in words what the bar
// shows: the operation, how far it is, the time left and the TCP wait count (ProgressWords).
// It speaks only while an operation runs; the bar of the live monitor, which polls without end,
// gets no words.
//
// Whoever starts an operation names it just before: expect(op), then operations().run(...).
// An operation that nobody named is "an exchange with the panel".

#include <optional>

#include <QElapsedTimer>
#include <QLabel>

#include "app/shell/ProgressWords.h"
#include "common/Language.h"
#include "link/OperationHost.h"

namespace quorin::app {

class ProgressReport final : public QLabel {
    Q_OBJECT
public:
    explicit ProgressReport(QWidget* parent = nullptr);

    // The next operation to begin is this one.
    void expect(ProgressOperation operation);

    // The window's operation runner became busy, or idle again.
    void begin();
    void end();

    // What the link reports while the operation runs.
    void progress(int value, int maximum);
    void lamps(LinkLamps lamps);
    // Operations whose end is not known count for themselves (the journal's records).
    void count(int n);

    void setLanguage(Language lang);

    // The operation under way; nullopt when none runs.
    std::optional<ProgressOperation> running() const;

signals:
    // Every change of the words, an empty text when they are cleared.
    void shown(const QString& text);

private:
    void render();

    ProgressWords words_;
    std::optional<ProgressOperation> expected_;
    QElapsedTimer clock_;
    Language lang_ = Language::Ukrainian;
};

}  // namespace quorin::app
