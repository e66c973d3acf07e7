#include "BookImport.h"

#include <map>

#include <QFileInfo>

#include "config/ConfigFile.h"
#include "journal/JournalFile.h"

namespace quorin::book {

namespace {

ImportResult ImportJournal(SiteBook& book, const QString& path) {
    ImportResult r;
    std::string error;
    const auto grid = OpenJournalFile(path.toStdString(), &error);
    if (!grid) {
        r.error = QString::fromStdString(error);
        return r;
    }
    const std::vector<JournalEvent> events = EventsOfGrid(*grid);
    // A journal file names its panel only through the object number of its events.
    std::map<QString, int> objects;
    for (const JournalEvent& e : events)
        ++objects[e.object];
    PanelIdentity panel;
    int most = 0;
    for (const auto& [object, count] : objects) {
        if (count > most) {
            panel.objectNumber = object;
            most = count;
        }
    }
    if (panel.objectNumber.isEmpty()) {
        r.error = QStringLiteral("the journal holds no events to tell its panel");
        return r;
    }
    OperationRecord record;
    record.panel = panel;
    record.operation = Operation::Import;
    record.events = events;
    const QString source = QFileInfo(path).absoluteFilePath();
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
    in.panel = IdentityOf(loaded->document);
    in.operation = Operation::Import;
    in.sections = QStringLiteral("all");
    in.document = loaded->document;
    in.source = QFileInfo(path).absoluteFilePath();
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

ImportResult ImportFile(SiteBook& book, const QString& path) {
    ImportResult r = path.endsWith(QLatin1String(".zlg"), Qt::CaseInsensitive)
                         ? ImportJournal(book, path)
                         : ImportConfiguration(book, path);
    if (!r.ok)
        r.error = path + QStringLiteral(": ") + r.error;
    return r;
}

}  // namespace quorin::book
