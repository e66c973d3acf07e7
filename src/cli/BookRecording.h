#pragma once
// The CLI records every operation on a panel into the site book after it has ended: the panel,
// a snapshot of what was read or written, the journal's new events and the activity. The command
// gathers what it would keep (BookRead, BookWrite, BookJournal) and RecordActivity, once its exit
// code is known, keeps all of it in one transaction. A book that cannot be opened or written
// never changes the command's outcome or exit code: the command says on stderr why the book was
// not updated, once.

#include <optional>

#include <QString>

#include "book/SiteBook.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "journal/ReadJournal.h"

namespace quorin::cli {

struct BookRun {
    std::unique_ptr<book::SiteBook> book;
    bool tried = false;
    QString openError;  // why the book could not be opened
    bool failureSaid = false;
    // Who the panel of this run is, once an operation learnt it.
    std::optional<book::PanelIdentity> panel;
    QString detail;  // what the activity row says besides the outcome
    // What the operation keeps beside its activity row.
    std::optional<book::SnapshotInput> snapshot;
    std::optional<std::vector<book::JournalEvent>> events;
    bool reachedArchive = false;
    bool journalComplete = false;
};

// Whether this run records (not --no-book).
bool BookWanted(const CliContext& ctx);
// The book of this run, opened on first use; nullptr (said once) when it cannot be used.
book::SiteBook* RecordingBook(CliContext& ctx);
// The book for the `book` commands: nullptr with the reason printed.
book::SiteBook* QueriedBook(CliContext& ctx);

// The panel's header blocks (IMEI, MAC), read before an operation that does not read them
// itself, so its result can be filed under the right panel. Only when the book is kept.
std::optional<book::PanelIdentity> ReadPanelIdentity(CliContext& ctx);
// The same on the link thread, inside an operation (7 exchanges).
// withinOperation: called inside a running operation, which goes on afterwards.
std::optional<book::PanelIdentity> ReadPanelOnLink(LinkSession& session,
                                                   bool withinOperation = false);
// The panel an operation learnt: its activity is filed under it.
void RememberPanel(CliContext& ctx, const book::PanelIdentity& panel);
// Where this run's book is; nullopt when the address given is not one.
std::optional<book::BookLocation> BookLocationOf(const CliContext& ctx);
// The same with the reason (password masked) when the address is not one.
std::optional<book::BookLocation> BookLocationOf(const CliContext& ctx, QString* error);

// A configuration taken from the book has its secrets blank. Before it is written back, the
// groups of the write's selection that hold secrets are read from the panel and every blank
// secret takes the panel's own value, so the write gives the panel its own secrets back and
// changes only those the installer typed. False (said) when that read failed.
bool KeepPanelSecrets(CliContext& ctx, config::ConfigDocument& document,
                      const config::Selection& selection);

void BookRead(CliContext& ctx, const config::ReadResult& result,
              const config::Selection& selection);
void BookWrite(CliContext& ctx, const config::ConfigDocument& written,
               const config::Selection& selection, const config::WriteHead& head,
               const config::WriteResult& result);
void BookJournal(CliContext& ctx, const JournalReadResult& result);

// After every command that talked to a panel: what BookRead, BookWrite or BookJournal gathered
// and the activity row (failures too), all or nothing.
void RecordActivity(CliContext& ctx, const Command& command, int exitCode);

}  // namespace quorin::cli
