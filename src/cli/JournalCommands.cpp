// journal, journal convert: the event journal read from the panel, kept in a .zlg file and
// exported as CSV or JSON.

#include <set>

#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>

#include "cli/BookRecording.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "journal/JournalExport.h"
#include "journal/JournalFile.h"
#include "journal/ReadJournal.h"
#include "link/LinkMessages.h"
#include "report/JournalReport.h"
#include "report/PanelHeader.h"

namespace quorin::cli {

namespace {

struct JournalOutputs {
    QString zlg;        // -o
    QString csv;        // --csv
    QString separator;  // --csv-separator; comma when not given
    QString json;       // --json
    QString pdf;        // --pdf: the report, as the journal page prints it
    bool any() const {
        return !zlg.isEmpty() || !csv.isEmpty() || !json.isEmpty() || !pdf.isEmpty();
    }
};

// Reads "-o FILE", "--csv FILE", "--csv-separator comma|semicolon", "--json FILE", "--pdf FILE"
// and, for a
// read, "--categories LIST" from args; false with the offending argument in *bad for anything
// else, a separator of another name included.
bool ParseOutputs(const QStringList& args, JournalOutputs& out, QString* categories, QString* bad) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString* target = nullptr;
        if (arg == QLatin1String("-o")) {
            target = &out.zlg;
        } else if (arg == QLatin1String("--csv")) {
            target = &out.csv;
        } else if (arg == QLatin1String("--csv-separator")) {
            target = &out.separator;
        } else if (arg == QLatin1String("--json")) {
            target = &out.json;
        } else if (arg == QLatin1String("--pdf")) {
            target = &out.pdf;
        } else if (categories != nullptr && arg == QLatin1String("--categories")) {
            target = categories;
        }
        if (target == nullptr || i + 1 >= args.size() || args[i + 1].isEmpty()) {
            *bad = arg;
            return false;
        }
        *target = args[++i];
    }
    if (!out.separator.isEmpty() && !ParseCsvSeparator(out.separator.toStdString())) {
        *bad = out.separator;
        return false;
    }
    return true;
}

bool WriteBytes(const QString& path, const std::string& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// source: where the rows came from (the file converted, or the panel's port).
bool SaveOutputs(CliContext& ctx, const JournalGrid& grid, const JournalOutputs& out,
                 const QString& source) {
    QString error;
    if (!out.zlg.isEmpty()) {
        std::string why;
        if (!SaveJournalFile(grid, out.zlg.toStdString(), &why)) {
            ctx.host.inform(MessageKind::Error, QString::fromStdString(why));
            return false;
        }
    }
    const CsvSeparator separator =
        ParseCsvSeparator(out.separator.toStdString()).value_or(CsvSeparator::Comma);
    if (!out.csv.isEmpty() &&
        !WriteBytes(out.csv, JournalToCsv(grid, ctx.options.language, separator), &error)) {
        ctx.host.inform(MessageKind::Error, error);
        return false;
    }
    if (!out.json.isEmpty() && !WriteBytes(out.json, JournalToJson(grid), &error)) {
        ctx.host.inform(MessageKind::Error, error);
        return false;
    }
    if (!out.pdf.isEmpty()) {
        const Language lang = ctx.options.language;
        const QList<report::HeaderLine> header{
            {QString::fromUtf8(Pick(lang, "Джерело", "Source")), source},
            report::PrintedLine(lang, QDateTime::currentDateTime(), report::PrintingUser())};
        if (!report::WritePdf(report::JournalReportHtml(grid.Rows(), lang, header),
                              report::JournalReportTitle(lang), out.pdf, &error)) {
            ctx.host.inform(MessageKind::Error, error);
            return false;
        }
    }
    return true;
}

// The rows read, one a line, the cells of columns 0-5 separated by tabs.
void PrintRows(const JournalGrid& grid) {
    for (const JournalRow& row : grid.Rows()) {
        if (row[0].empty())
            continue;
        QStringList cells;
        for (int c = 0; c < kJournalColumnCount - 1; ++c)
            cells << QString::fromStdString(row[static_cast<std::size_t>(c)]);
        CliContext::Print(cells.join(QLatin1Char('\t')));
    }
}

int Convert(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    JournalOutputs out;
    QString bad;
    if (a.size() < 2 || !ParseOutputs(a.mid(2), out, nullptr, &bad) || !out.zlg.isEmpty() ||
        !out.any()) {
        ctx.Say(
            QStringLiteral("usage: journal convert FILE.zlg (--csv FILE [--csv-separator "
                           "comma|semicolon] | --json FILE | --pdf FILE)"));
        return kExitBadInput;
    }
    std::string error;
    const auto grid = OpenJournalFile(a[1].toStdString(), &error);
    if (!grid) {
        ctx.host.inform(MessageKind::Error, QString::fromStdString(error));
        return kExitBadInput;
    }
    return SaveOutputs(ctx, *grid, out, a[1]) ? kExitDone : kExitBadInput;
}

}  // namespace

int RunJournal(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    if (a.value(0) == QLatin1String("convert"))
        return Convert(ctx);

    JournalOutputs out;
    QString categories = QStringLiteral("1,2,3,4,5,6");
    QString bad;
    static const QRegularExpression kCategoryList(QStringLiteral("^[1-6](,[1-6])*$"));
    const bool newOnly = a.contains(QStringLiteral("--new-only"));
    if (!ParseOutputs(QStringList(a).filter(QRegularExpression(QStringLiteral("^(?!--new-only$)"))),
                      out, &categories, &bad) ||
        !kCategoryList.match(categories).hasMatch()) {
        ctx.Say(
            QStringLiteral("usage: journal [-o FILE.zlg] [--csv FILE [--csv-separator "
                           "comma|semicolon]] [--json FILE] [--pdf FILE] [--categories "
                           "1,2,3,4,5,6] [--new-only]"));
        return kExitBadInput;
    }
    // The categories listed are shown; the others are left out as with a cleared check box.
    JournalFilter filter;
    for (int c = 1; c <= 6; ++c)
        filter.SetShown(c, categories.contains(QString::number(c)));

    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    // The journal is filed under the panel its header names, read once there is a journal;
    // --new-only stops the read at the first event the book already holds (a connection of its
    // own on the link thread: a connection belongs to the thread that opened it).
    JournalReadEvents events;
    std::optional<book::PanelIdentity> panel;
    std::set<std::string> kept;
    const auto where = BookLocationOf(ctx);
    const JournalReadResult r = ctx.link->call([&](LinkSession& s) {
        if (BookWanted(ctx)) {
            events.beforeRecords = [&] {
                panel = ReadPanelOnLink(s, true);
                if (panel && newOnly && where) {
                    QString error;
                    if (const auto b = book::SiteBook::Open(*where, &error))
                        kept = b->JournalIdentities(*panel);
                }
                return panel.has_value();
            };
            events.alreadyKept = [&](const JournalRecord& record) {
                return kept.count(book::EventOf(record).Identity()) > 0;
            };
        }
        return ReadJournal(s, filter, events);
    });
    if (panel)
        RememberPanel(ctx, *panel);
    BookJournal(ctx, r);
    ctx.host.finishProgress();
    switch (r.status) {
        case OperationStatus::Done:
        case OperationStatus::Stopped:
            // A stopped read ended normally with the rows read until then; the read has said so.
            if (!SaveOutputs(ctx, r.grid, out,
                             ctx.options.tcp ? QStringLiteral("GPRS") : ctx.options.port))
                return kExitBadInput;
            if (!out.any())
                PrintRows(r.grid);
            return r.status == OperationStatus::Done ? kExitDone : kExitStopped;
        default:
            return FinishOperation(ctx, r.status);
    }
}

}  // namespace quorin::cli
