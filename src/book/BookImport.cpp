/*
 * Turns a file on disk into one recorded book operation: ImportFile picks the journal or the
 * configuration path by extension, each reads its file, builds an OperationRecord with a
 * PanelIdentity and either the journal's events or a snapshot, and hands it to
 * SiteBook::RecordOperation in a single call. A journal file lands on a panel found with
 * FindPanel, with its configuration facts cleared, or else on a panel whose source is the file's
 * absolute path. A configuration file names its own panel. Every failure comes back as an
 * ImportResult with ok false and its error prefixed by the path.
 */
#include "BookImport.h"

#include <map>

#include <QDateTime>
#include <QFileInfo>

#include "config/ConfigFile.h"
#include "journal/JournalFile.h"

namespace quorin::book {

namespace {

// The identity of a panel the book holds.
PanelIdentity IdentityOfRow(const PanelRow& row) {
    PanelIdentity id = row.identity;
    const QLatin1String unidentified("unidentified:");
    // A key of "unidentified:" followed by a path puts that path back into source, so the identity
    // rebuilt from the row agrees with the schema's rule that such a key is "unidentified:" plus
    // source.
    if (row.key.startsWith(unidentified))
        id.source = row.key.mid(unidentified.size());
    return id;
}

// The file's save ("13.12.26", "10:00:00", the computer's local time) in the book's time form;
// empty when the file has none.
QString SavedAt(const std::string& date, const std::string& time) {
    QDateTime when = QDateTime::fromString(QString::fromStdString(date + ' ' + time),
                                           QStringLiteral("dd.MM.yy HH:mm:ss"));
    if (!when.isValid())
        return {};
    // Qt reads a two-digit yy into the 1900s, so a year 26 first becomes 1926 and is moved forward
    // a century; the time is read as local and written as UTC with milliseconds.
    if (when.date().year() < 2000)
        when = when.addYears(100);
    return when.toUTC().toString(Qt::ISODateWithMs);
}

ImportResult ImportJournal(SiteBook& book, const QString& path, const QString& panelReference) {
    ImportResult r;
    std::string error;
    const auto grid = OpenJournalFile(path.toStdString(), &error);
    if (!grid) {
        r.error = QString::fromStdString(error);
        return r;
    }
    const std::vector<JournalEvent> events = EventsOfGrid(*grid);
    if (events.empty()) {
        r.error = QStringLiteral("the journal holds no events");
        return r;
    }
    const QString source = QFileInfo(path).absoluteFilePath();
    PanelIdentity panel;
    if (!panelReference.isEmpty()) {
        const auto row = book.FindPanel(panelReference);
        if (!row) {
            r.error = book.lastError().isEmpty()
                          ? QStringLiteral("no such panel in the site book: ") + panelReference
                          : book.lastError();
            return r;
        }
        panel = IdentityOfRow(*row);
        // The journal's own number is no fact about the panel's configuration.
        panel.objectNumber.clear();
        panel.deviceCode.clear();
        panel.versions.clear();
    } else {
        // Its events' object number, kept as an attribute of a panel of its own.
        std::map<QString, int> objects;
        // The most frequent object number wins. std::map visits numbers in ascending order and
        // only a strictly larger count replaces the choice, so with two numbers of three events
        // each the smaller one is kept.
        for (const JournalEvent& e : events)
            ++objects[e.object];
        int most = 0;
        for (const auto& [object, count] : objects) {
            if (count > most) {
                panel.objectNumber = object;
                most = count;
            }
        }
        panel.source = source;
    }
    // A file's facts are older than anything the book may know.
    panel.observedAt = QStringLiteral("0");
    OperationRecord record;
    record.panel = panel;
    record.operation = Operation::Import;
    record.events = events;
    // The lambda holds source and events by reference, so it can only be used while this call
    // runs; RecordOperation passes it the count of events that were new, giving for example "12 of
    // 40 events new".
    record.describe = [&](const RecordedOperation& done) {
        return QStringLiteral("%1: %2 of %3 events new")
            .arg(source)
            .arg(done.eventsAdded)
            .arg(events.size());
    };
    const auto recorded = book.RecordOperation(record);
    if (!recorded) {
        r.error = book.lastError();
        return r;
    }
    r.ok = true;
    r.panelKey = panel.Key();
    r.eventsAdded = recorded->eventsAdded;
    r.eventsInFile = static_cast<int>(events.size());
    return r;
}

ImportResult ImportConfiguration(SiteBook& book, const QString& path) {
    ImportResult r;
    std::string error;
    if (!QFileInfo(path).isFile()) {
        r.error = QStringLiteral("no such file");
        return r;
    }
    const auto loaded = config::LoadConfigurationFile(path.toStdString(), &error);
    if (!loaded) {
        r.error = QString::fromStdString(error);
        return r;
    }
    SnapshotInput in;
    in.source = QFileInfo(path).absoluteFilePath();
    in.panel = IdentityOf(loaded->document);
    in.panel.source = in.source;
    // As old as its save; of unknown age (older than anything) without one.
    in.panel.observedAt = SavedAt(loaded->fileDate, loaded->fileTime);
    if (in.panel.observedAt.isEmpty())
        in.panel.observedAt = QStringLiteral("0");
    in.operation = Operation::Import;
    in.sections = QStringLiteral("all");
    in.document = loaded->document;
    OperationRecord record;
    record.panel = in.panel;
    record.operation = Operation::Import;
    record.detail = in.source;
    record.snapshot = in;
    const auto recorded = book.RecordOperation(record);
    if (!recorded) {
        r.error = book.lastError();
        return r;
    }
    r.ok = true;
    r.panelKey = in.panel.Key();
    r.snapshotId = recorded->snapshotId;
    return r;
}

}  // namespace

ImportResult ImportFile(SiteBook& book, const QString& path, const QString& panel) {
    // The panel argument only reaches journal imports; a configuration file is always filed under
    // the panel its own document names.
    ImportResult r = path.endsWith(QLatin1String(".zlg"), Qt::CaseInsensitive)
                         ? ImportJournal(book, path, panel)
                         : ImportConfiguration(book, path);
    if (!r.ok)
        r.error = path + QStringLiteral(": ") + r.error;
    return r;
}

}  // namespace quorin::book
