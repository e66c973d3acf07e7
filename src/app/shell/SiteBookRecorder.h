#pragma once
// The window's side of the site book: after every operation on a panel the window hands its
// result here, on the window's thread, and it is recorded (panel, snapshot, journal events,
// activity). A book that cannot be opened or written never touches the operation: the window
// says why the book was not updated (once a run, not after every operation).
//
// Settings: "SiteBook" (record at all, default yes), "SiteBookLocation" (a file or a
// postgresql:// address; empty for the file in the user's data folder), "SiteBookNewOnly" (a
// journal read stops at the first event the book holds).

#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "book/SiteBook.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "journal/ReadJournal.h"

namespace quorin {
class LinkSession;
}

namespace quorin::app {

class MainWindow;

class SiteBookRecorder final : public QObject {
    Q_OBJECT
public:
    explicit SiteBookRecorder(MainWindow& window);
    ~SiteBookRecorder() override;
    static SiteBookRecorder* Of(const MainWindow& window);

    bool enabled() const;
    void setEnabled(bool on);
    bool newOnly() const;
    void setNewOnly(bool on);
    book::BookLocation location() const;
    void setLocation(const QString& text);

    // The book, opened on first use; nullptr with reason() when it cannot be used.
    book::SiteBook* book();
    const QString& reason() const { return reason_; }

    // ---- after an operation (window thread) ----
    void recordRead(const config::ReadResult& result, const config::Selection& selection);
    void recordWrite(const config::ConfigDocument& written, const config::Selection& selection,
                     const config::WriteHead& head, const config::WriteResult& result);
    void recordJournal(const std::optional<book::PanelIdentity>& panel,
                       const JournalReadResult& result);
    void recordActivity(book::Operation operation, OperationStatus status,
                        const QString& detail = {});

    // ---- on the link thread, before a journal read ----
    // The panel's header labels (7 reads), so the journal is filed under the right panel.
    // withinOperation: called inside a running operation, which goes on afterwards.
    static std::optional<book::PanelIdentity> ReadPanel(LinkSession& session,
                                                        bool withinOperation = false);
    // What the read stops at when only new events are wanted: opened on the link thread with a
    // connection of its own (a connection belongs to the thread that opened it).
    static std::function<bool(const JournalRecord&)> ArchiveCheck(
        const book::BookLocation& location, const book::PanelIdentity& panel);

signals:
    // Something was recorded: the site book window refreshes what it shows.
    void recorded();

private:
    void notUpdated(const QString& why);

    MainWindow& window_;
    std::unique_ptr<book::SiteBook> book_;
    QString reason_;
    bool tried_ = false;
    bool failureShown_ = false;
    // The panel the last read or write was filed under: a clear or a service command that learns
    // nothing of the panel is filed there.
    std::optional<book::PanelIdentity> lastPanel_;
};

}  // namespace quorin::app
