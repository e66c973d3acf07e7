#pragma once
// What the site book keeps, as values: who a panel is, what was done to it, the configuration
// it had, the events it logged.

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "config/ConfigDocument.h"
#include "config/Selection.h"
#include "config/WritePlan.h"
#include "journal/JournalGrid.h"

namespace quorin::book {

// Who a panel is, from the login and the header blocks (or a configuration file, which keeps
// the IMEI and the MAC address). The book tells panels apart by the IMEI, else the MAC address,
// each only when it is a well-formed value (15 decimal digits; 12 hex digits): the modem's IMEI
// stays with the board, and erased memory (FF bytes) or a module that never reported is no
// identity, or every such panel would be one. The object number is whatever the installer typed
// (two sites may use 1234): an attribute, never an identity. A record with neither is filed as
// "unidentified" under its source (the file, or the computer and time of the operation), so it
// never merges with anything.
struct PanelIdentity {
    QString imei;  // well-formed or empty
    QString mac;   // "A1:B2:C3:D4:E5:F6", well-formed or empty
    QString objectNumber;
    QString deviceCode;  // two hex digits of the login answer; empty when there was no login
    QString versions;    // the program version and firmware date a configuration names
    // Where a record without IMEI or MAC came from: its unidentified key.
    QString source;
    // When these facts were true (ISO 8601, UTC): the time of a file's save for an import;
    // empty for now. Older facts never replace newer ones.
    QString observedAt;

    // "imei:…", "mac:…", "unidentified:SOURCE"; empty when nothing tells the panel apart and
    // there is no source.
    QString Key() const;
};

// 15 decimal digits.
bool WellFormedImei(const QString& imei);
// 12 hex digits, with or without separators; the canonical "A1:B2:C3:D4:E5:F6", or empty.
QString WellFormedMac(const QString& mac);

// From a document a read filled (or a file keeps) and the device code of the login.
PanelIdentity IdentityOf(const config::ConfigDocument& doc, const QString& deviceCode = {});
// From the header labels alone ("IMEI: …", "MAC: …"), as a journal read or a write learns them.
PanelIdentity IdentityOfLabels(const QString& imeiLabel, const QString& macLabel,
                               const QString& objectNumber = {}, const QString& deviceCode = {});

enum class Operation { Read, Write, Journal, Import, Firmware, ClearMemory, Service };
QString OperationName(Operation operation);  // "read", "write", …, as the book stores them

enum class Outcome { Done, Failed, Stopped, Declined, BadInput };
QString OutcomeName(Outcome outcome);

// The computer and the user doing the work.
struct Actor {
    QString computer;
    QString user;
};
Actor CurrentActor();

// "grzn,outs,users,commun,gprs,radio,ano", or "all".
QString SectionsText(const config::Selection& selection);

// A configuration the panel had: read from it, written into it, or imported from a file.
struct SnapshotInput {
    PanelIdentity panel;
    Operation operation = Operation::Read;
    QString sections;
    config::ConfigDocument document;
    // The bytes the panel sent (a read) or was sent (a write), kept as received. Opaque here:
    // the book stores and returns them and never looks inside.
    QByteArray raw;
    QString source;  // the file of an import
};

// A write as the book keeps it: the document as the panel now holds it (this write's stamp and
// author in the header) and the frames sent, one a line.
SnapshotInput WriteSnapshot(const PanelIdentity& panel, const QString& sections,
                            const config::ConfigDocument& written, const config::WriteHead& head,
                            const std::vector<config::WriteFrame>& frames);

// One event of the panel's journal. The book keeps an event once, however often it is read:
// its identity is the panel, the moment and what happened (object, code, group, zone). The
// ring's address is no identity, since the ring wraps and a new event takes an old one's place;
// the raw record is none either, because a journal file keeps only the decoded columns and an
// imported file must meet the same events read from the panel.
struct JournalEvent {
    QString dateTime;  // "05.03.25  14:07:31" as the panel logged it
    QString object;
    QString code;  // four characters
    QString group;
    QString zone;
    int ringAddress = -1;  // where it was read; -1 when not known (an imported file)
    QString raw;           // the 32 hex digits of the record; empty when not known

    // "2025-03-05 14:07:31": sortable; empty when the date is not one.
    QString OccurredAt() const;
    // What tells two events apart (see above).
    std::string Identity() const;
};

// A --since as installers write it: the journal's own "17.03.25" (day, month, two-digit year;
// "17.03.25 14:07" or "17.03.25 14:07:31" with a time) or ISO "2025-03-17" ("2025-03-17 14:07",
// "2025-03-17T14:07:31"); the panel-clock form the book compares ("2025-03-17[ 14:07[:31]]"), or
// nullopt for anything else, which is refused rather than taken as no bound.
std::optional<QString> SinceBound(const QString& text);

// The events of a journal grid (a read or an opened .zlg), newest first as the grid holds them.
std::vector<JournalEvent> EventsOfGrid(const JournalGrid& grid);
// The same with where each was read and its bytes: records[i] belongs to the grid's row i.
struct RawJournalRecord {
    int address;
    QString hex;
};
std::vector<JournalEvent> EventsOfRead(const JournalGrid& grid,
                                       const std::vector<RawJournalRecord>& records);
// A record as the read decoded it.
JournalEvent EventOf(const JournalRecord& record);

// ---- what the queries give back ----

struct PanelRow {
    qint64 id = 0;
    QString key;
    PanelIdentity identity;
    QString name;
    QString address;
    QString note;
    QString firstSeen;  // ISO 8601, UTC
    QString lastSeen;
    int snapshots = 0;
    int events = 0;
};

struct SnapshotRow {
    qint64 id = 0;
    qint64 panelId = 0;
    QString takenAt;
    QString computer;
    QString user;
    QString operation;
    QString sections;
    QString writeStamp;  // the panel's stamp of its last write ("Дата/Час: …")
    QString author;      // who wrote it, as the panel keeps it
    QString source;
    QByteArray zor;  // the .zor file's bytes (filled by Snapshot(), not by History())
    QByteArray raw;
};

struct JournalEventRow {
    qint64 id = 0;
    JournalEvent event;
    QString occurredAt;
    QString firstReadAt;
};

struct ActivityRow {
    qint64 id = 0;
    qint64 panelId = 0;  // 0: no panel known (the attempt failed before it said who it is)
    QString at;
    QString computer;
    QString user;
    QString operation;
    QString outcome;
    QString detail;
};

}  // namespace quorin::book
