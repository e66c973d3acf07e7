/*
 * Turns a snapshot's bytes into a configuration sheet as PDF. The bytes are loaded as a
 * configuration and laid out as HTML next to the standard configuration. The result is written as
 * a PDF into a temporary directory and read back. SheetPdf runs that work on a fresh QThread, one
 * call at a time under a process-wide mutex, and waits up to 60 seconds; Made carries either the
 * bytes or the reason back from the thread.
 */
#include "SheetPdf.h"

#include <memory>
#include <mutex>

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include "config/ConfigFile.h"
#include "config/StandardConfiguration.h"
#include "report/ConfigurationSheet.h"
#include "report/ReportDocument.h"

namespace quorin::console {

namespace {

// The longest a sheet may take; it is a few hundred milliseconds.
constexpr int kSheetDeadlineMs = 60000;

// pdf is set only on success; otherwise why holds the error from the PDF writer or from the file.
struct Made {
    std::optional<QByteArray> pdf;
    QString why;
};

Made MakeSheet(const QByteArray& zor, Language lang, const QString& printedBy) {
    Made made;
    // The standard configuration is loaded once per process, on the first sheet, and reused by
    // later ones.
    static const config::StandardConfiguration standard = config::LoadStandardConfiguration();
    report::SheetOptions options;
    options.language = lang;
    options.includeCodes = false;
    options.printedAt = QDateTime::currentDateTime();
    options.printedBy = printedBy;
    const config::LoadedConfiguration loaded = config::LoadConfigurationBytes(zor.toStdString());
    const QString html =
        report::ConfigurationSheetHtml(loaded.document, standard.loaded.document, options);
    // The directory and the PDF inside it are removed when dir goes out of scope, after the bytes
    // have been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    if (!dir.isValid() || !report::WritePdf(html, report::SheetTitle(lang), path, &made.why))
        return made;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        made.why = file.errorString();
        return made;
    }
    made.pdf = file.readAll();
    return made;
}

}  // namespace

std::optional<QByteArray> SheetPdf(const QByteArray& zor, Language lang, const QString& printedBy,
                                   QString* why) {
    // Text layout needs a QGuiApplication; with only a QCoreApplication, or no application at all,
    // the call returns at once.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        *why = QStringLiteral("no text layout in this process");
        return std::nullopt;
    }
    // The lock is held until the thread finishes or the deadline passes.
    static std::mutex one;
    std::lock_guard lock(one);
    // The text engine's timers want a QThread; the console's workers are plain threads.
    auto made = std::make_shared<Made>();
    // The lambda copies the shared Made and the arguments, so a thread that outlives the wait
    // still writes into memory it owns.
    QThread* thread =
        QThread::create([made, zor, lang, printedBy] { *made = MakeSheet(zor, lang, printedBy); });
    thread->start();
    if (!thread->wait(QDeadlineTimer(kSheetDeadlineMs))) {
        // Left to finish on its own; it owns what it uses.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        *why = QStringLiteral("the sheet took too long");
        return std::nullopt;
    }
    // The thread has finished by this point, so it can be deleted directly.
    delete thread;
    if (!made->pdf)
        *why = made->why;
    return made->pdf;
}

}  // namespace quorin::console
