/*
 * Adds "compare with file" and two print entries to the main window's File menu, and turns the
 * open configuration or the journal into HTML reports that are shown in a print preview or saved
 * as PDF. The constructor needs the window's menu bar to exist already: it finds the File menu and
 * the Save action by object name and inserts its entries after Save. It watches the window for
 * LanguageChange through an event filter and re-sets its own action texts. Journal printing takes
 * its rows through the journal page's proxy, so the output matches what the page currently shows.
 */
#include "PaperMenu.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSortFilterProxyModel>

#include "app/dialogs/CompareWindow.h"
#include "app/dialogs/SheetOptionsDialog.h"
#include "app/pages/JournalPage.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Prompter.h"
#include "config/StandardConfiguration.h"
#include "report/ConfigurationSheet.h"
#include "report/JournalReport.h"
#include "report/PanelHeader.h"
#include "report/ReportDocument.h"

namespace quorin::app {

namespace {

// The File menu and its "Зберегти", after which the entries stand.
constexpr const char* kFileMenu = "N4561";
// Must equal the object names buildMenus gives the File menu and its Save action; if the menu is
// not found, the three actions exist but sit in no menu.
constexpr const char* kSaveAction = "N4";

}  // namespace

// Parented to the window, so it is deleted with it. The compare window is created here once and
// reused for every comparison.
PaperMenu::PaperMenu(MainWindow& window, Prompter& prompter)
    : QObject(&window), window_(window), prompter_(prompter) {
    setObjectName(QStringLiteral("PaperMenu"));
    compare_ = new CompareWindow(window.configuration(), window,
                                 window.page(MainWindow::Page::Configuration), &window);
    // The actions are owned by this object and connected to its member slots; their texts are set
    // by retranslate.
    auto make = [this](const char* name, void (PaperMenu::*run)()) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    compareAction_ = make("CompareWithFile", &PaperMenu::compareWithFile);
    printSheetAction_ = make("PrintConfiguration", &PaperMenu::printConfiguration);
    printJournalAction_ = make("PrintJournal", &PaperMenu::printJournal);
    if (auto* file = window.menuBar()->findChild<QMenu*>(QLatin1String(kFileMenu))) {
        const QList<QAction*> actions = file->actions();
        QAction* before = nullptr;
        // Stops one short of the end so that actions[i + 1] always exists; a later match overrides
        // an earlier one. Example: New, Open, Save, separator, Read: before becomes that
        // separator, giving Save, new separator, the three entries, separator, Read. If Save is
        // last or absent, before stays null and both inserts append to the end.
        for (qsizetype i = 0; i + 1 < actions.size(); ++i) {
            if (actions[i]->objectName() == QLatin1String(kSaveAction))
                before = actions[i + 1];
        }
        file->insertSeparator(before);
        file->insertActions(before, {compareAction_, printSheetAction_, printJournalAction_});
    }
    // No texts were given at creation; retranslate sets them now, and the filter repeats it on
    // every later language change.
    window.installEventFilter(this);
    retranslate();
}

void PaperMenu::compareWithFile() {
    FileDialogRequest request;
    request.title = tr("Порівняти з файлом");
    request.filter = QStringLiteral("Settings.zor (*.zor);;Settings.ini (*.ini)");
    const QString file = prompter_.openFileName(&window_, request);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    QString error;
    // On failure the reason comes back in error and the compare window stays hidden.
    if (!compare_->compareWith(file, &error)) {
        window_.showMessage(MessageKind::Error, error);
        return;
    }
    compare_->show();
    compare_->raise();
}

QString PaperMenu::sheetHtml(bool nonDefaultOnly, bool includeCodes) const {
    report::SheetOptions options;
    options.language = window_.language();
    options.nonDefaultOnly = nonDefaultOnly;
    options.includeCodes = includeCodes;
    options.printedAt = QDateTime::currentDateTime();
    options.printedBy = report::PrintingUser();
    // Loaded afresh on each call and passed alongside the window's document.
    const config::StandardConfiguration standard = config::LoadStandardConfiguration();
    return report::ConfigurationSheetHtml(window_.document(), standard.loaded.document, options);
}

std::vector<JournalRow> PaperMenu::journalRows() const {
    std::vector<JournalRow> rows;
    // Without a journal page the list is empty.
    if (const auto* page = window_.findChild<JournalPage*>()) {
        // As the page shows them: its sort order, its search.
        const QSortFilterProxyModel* view = page->view();
        const auto all = page->grid().Rows();
        for (int r = 0; r < view->rowCount(); ++r) {
            const int source = view->mapToSource(view->index(r, 0)).row();
            // A proxy row whose source row lies outside the grid's rows is skipped.
            if (source >= 0 && static_cast<std::size_t>(source) < all.size())
                rows.push_back(all[static_cast<std::size_t>(source)]);
        }
    }
    return rows;
}

QString PaperMenu::journalHtml() const {
    const Language lang = window_.language();
    const std::vector<JournalRow> rows = journalRows();
    // The journal's own panel, which need not be the configuration open in the window.
    QList<report::HeaderLine> header = report::JournalHeader(rows, window_.document(), lang);
    header.append(report::PrintedLine(lang, QDateTime::currentDateTime(), report::PrintingUser()));
    return report::JournalReportHtml(rows, lang, header);
}

void PaperMenu::printConfiguration() {
    SheetOptionsDialog dialog(&window_);
    const SheetOptionsDialog::Output output = dialog.choose();
    // None means the dialog was dismissed, so nothing is built.
    if (output == SheetOptionsDialog::Output::None)
        return;
    const QString html = sheetHtml(dialog.nonDefaultOnly(), dialog.includeCodes());
    if (output == SheetOptionsDialog::Output::Preview)
        preview(html);
    else
        savePdf(html, report::SheetTitle(window_.language()));
}

void PaperMenu::printJournal() {
    // The journal has no PDF path; it always goes to the preview.
    if (!report::JournalHasEvents(journalRows())) {
        window_.showMessage(
            MessageKind::Information,
            window_.language() == Language::English
                ? QStringLiteral("The journal shows no events: there is nothing "
                                 "to print. Read or open a journal first.")
                : QStringLiteral("Журнал не показує жодної події: друкувати "
                                 "нічого. Спершу прочитайте або відкрийте журнал."));
        return;
    }
    preview(journalHtml());
}

void PaperMenu::preview(const QString& html) {
    // Laid out on A4 portrait with 15 mm margins. html is captured by reference, which holds
    // because exec blocks until the dialog closes.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPrintPreviewDialog dialog(&printer, &window_);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&html](QPrinter* p) { report::PrintReport(html, *p); });
    dialog.exec();
}

void PaperMenu::savePdf(const QString& html, const QString& title) {
    FileDialogRequest request;
    request.title = tr("Зберегти PDF");
    request.filter = QStringLiteral("PDF (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    // For example, a title of "Sheet" proposes "Sheet.pdf".
    request.proposedName = title + QStringLiteral(".pdf");
    const QString file = prompter_.saveFileName(&window_, request);
    if (file.isEmpty())
        return;
    QString error;
    if (!report::WritePdf(html, title, file, &error))
        window_.showMessage(MessageKind::Error, error);
}

bool PaperMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::LanguageChange)
        retranslate();
    // Every event is passed on; this filter only watches.
    return QObject::eventFilter(watched, event);
}

void PaperMenu::retranslate() {
    compareAction_->setText(tr("Порівняти з файлом…"));
    printSheetAction_->setText(tr("Друк конфігурації…"));
    printJournalAction_->setText(tr("Друк журналу…"));
}

}  // namespace quorin::app
