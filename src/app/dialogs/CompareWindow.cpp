/*
 * Shows how the open configuration differs from a configuration file as a two-level tree. Each
 * page is a top item, and each differing setting is a child row with the open value and the file's
 * value. compareWith loads the file once and keeps its path and document. fill recomputes the
 * differences against the currently open document on every call, so refresh and a language change
 * rebuild from the stored document without rereading the file. Each row stores its tree node,
 * entity and field, which goTo uses to show the page and focus the matching control.
 */
#include "CompareWindow.h"

#include "app/shell/QtText.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/editor/EditorHost.h"
#include "app/editor/OpenConfiguration.h"
#include "config/ConfigDescription.h"
#include "config/ConfigFile.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app {

namespace {

// Item data roles: kNodeRole holds the editor tree position that goTo shows. kEntityRole and
// kFieldRole hold the strings from which ControlName finds the control to focus.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kEntityRole = Qt::UserRole + 1;
constexpr int kFieldRole = Qt::UserRole + 2;

// The name edits of the record pages, which the descriptions call "name".
struct NameEdit {
    const char* entity;
    const char* control;
};
// Entities are matched by prefix in ControlName. The trailing blank stops "user " from matching an
// entity whose name merely continues past that word.
constexpr NameEdit kNameEdits[] = {
    {"zone ", "sEdit_TextZone"},        {"group ", "EeAdr_TextGroupes"},
    {"user ", "sEdit_User_TEXT"},       {"notification ", "EeAdr_TextPH_U"},
    {"detector ", "sEdit_TextSensors"}, {"expander ", "EeAdr_TextExtenders"},
};

// The control that shows a field: its component name, the first of a family of check boxes
// ("sCheckBox_GR_1..8" is sCheckBox_GR_1), or a record page's name edit.
QString ControlName(const QString& entity, const QString& field) {
    // A "name" field whose entity is not in the table gives an empty name, so goTo then only shows
    // the page.
    if (field == QLatin1String("name")) {
        for (const NameEdit& n : kNameEdits) {
            if (entity.startsWith(QLatin1String(n.entity)))
                return QLatin1String(n.control);
        }
        return {};
    }
    // Example: "sCheckBox_GR_1..8" has ".." at index 14, and left(14) gives "sCheckBox_GR_1". A
    // field without ".." is returned unchanged.
    const qsizetype range = field.indexOf(QLatin1String(".."));
    return range < 0 ? field : field.left(range);
}

}  // namespace

CompareWindow::CompareWindow(const OpenConfiguration& configuration, EditorHost& host,
                             QWidget* configurationPage, QWidget* parent)
    : QDialog(parent),
      configuration_(configuration),
      host_(host),
      configurationPage_(configurationPage) {
    setObjectName(QStringLiteral("CompareWindow"));
    setModal(false);
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("CompareSummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("CompareDifferences"));
    tree_->setColumnCount(3);
    tree_->setAlternatingRowColors(true);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(tree_, 1);
    auto* buttons = new QDialogButtonBox(this);
    // Button texts start empty and are set by retranslate, so one path serves both construction
    // and later language changes.
    refresh_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    refresh_->setObjectName(QStringLiteral("CompareRefresh"));
    close_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("CompareClose"));
    layout->addWidget(buttons);
    connect(refresh_, &QPushButton::clicked, this, &CompareWindow::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { goTo(item); });
    retranslate();
}

// The path goes through UTF-8 into a u8string so that non-ASCII file names reach std::filesystem
// intact. error is written without a null check, so callers must pass a valid pointer.
bool CompareWindow::compareWith(const QString& file, QString* error) {
    const QByteArray utf8 = file.toUtf8();
    std::string why;
    auto loaded = config::LoadConfigurationFile(
        std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), &why);
    if (!loaded) {
        *error = file + QStringLiteral(": ") + QString::fromStdString(why);
        return false;
    }
    file_ = file;
    other_ = std::move(loaded->document);
    fill();
    return true;
}

void CompareWindow::refresh() {
    // Before the first successful compareWith there is no file document, so refresh does nothing.
    if (!file_.isEmpty())
        fill();
}

void CompareWindow::fill() {
    const Language lang = host_.language();
    // Labels and values come in the host's current language, with values in words rather than raw
    // numbers.
    const auto differences =
        config::DiffDocuments(configuration_.document(), other_, lang, config::ValueStyle::Words);
    tree_->clear();
    const QString absent = tr("(немає)");
    // Grouped by page in the order the pages first come; a page's settings stay together even
    // where the file's order puts another page's between them.
    QHash<QString, QTreeWidgetItem*> pages;
    for (const config::Difference& d : differences) {
        // What a file does not keep (the panel's identity that a read shows) is no difference
        // from a file.
        if (d.entity == "settings") {
            const auto id = config::FindSetting(d.field);
            // A setting whose FileKey is empty is not stored in files, so a value read from the
            // panel would always differ from the file. Such rows are skipped. A field that
            // FindSetting does not know is still shown.
            if (id && config::FileKey(config::Setting(*id)).empty())
                continue;
        }
        const QString pageName = Utf8(d.place.page);
        QTreeWidgetItem*& page = pages[pageName];
        if (page == nullptr) {
            page = new QTreeWidgetItem(tree_, {pageName});
            page->setFirstColumnSpanned(true);
            page->setData(0, kNodeRole, d.place.treeNode);
        }
        // The row's label leaves out the page, because the parent item already names it.
        config::Place within = d.place;
        within.page.clear();
        // Column 1 is the open configuration and column 2 the file. An Added difference has no
        // open value, and a Removed one has no file value; that side shows "(немає)".
        auto* item = new QTreeWidgetItem(
            page, {Utf8(config::PlaceText(within)),
                   d.change == config::Change::Added ? absent : Utf8(d.before),
                   d.change == config::Change::Removed ? absent : Utf8(d.after)});
        item->setData(0, kNodeRole, d.place.treeNode);
        item->setData(0, kEntityRole, Utf8(d.entity));
        item->setData(0, kFieldRole, Utf8(d.field));
        // The whole path, for a row whose page is scrolled out of sight; component names are
        // the program's, not the installer's.
        item->setToolTip(0, Utf8(config::PlaceText(d.place)));
    }
    tree_->expandAll();
    tree_->resizeColumnToContents(1);
    tree_->resizeColumnToContents(2);
    // retranslate counts the rows just created, so the summary's number matches the tree.
    retranslate();
}

void CompareWindow::goTo(const QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    const int node = item->data(0, kNodeRole).toInt();
    if (node < 0)
        return;
    host_.showNodeByPosition(node);
    // Bringing the main window forward after showing the page lets the control focused below
    // receive keyboard input instead of this non-modal window.
    if (parentWidget() != nullptr)
        parentWidget()->activateWindow();
    const QString name =
        ControlName(item->data(0, kEntityRole).toString(), item->data(0, kFieldRole).toString());
    if (name.isEmpty())
        return;
    QWidget* pages = configurationPage_;
    // findChildren searches recursively, and several record pages may share a control name. Only
    // the first one visible within the configuration page gets focus, which is the one on the page
    // just shown.
    for (QWidget* control : pages->findChildren<QWidget*>(name)) {
        if (control->isVisibleTo(pages)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CompareWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // With no file compared yet there is nothing to recompute, only labels to translate.
        if (file_.isEmpty())
            retranslate();
        else
            fill();  // the labels and values are in the window's language
    }
    QDialog::changeEvent(event);
}

void CompareWindow::retranslate() {
    setWindowTitle(tr("Порівняння з файлом"));
    const QString name = QFileInfo(file_).fileName();
    int count = 0;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        count += tree_->topLevelItem(i)->childCount();
    // count adds the children of every page item: two pages with 3 and 1 rows give 4.
    summary_->setText(file_.isEmpty() ? QString()
                      : count == 0 ? tr("Відкрита конфігурація і файл %1 однакові.").arg(name)
                                   : tr("Відмінностей між відкритою конфігурацією і файлом %1: %2. "
                                        "Двічі клацніть рядок, щоб перейти до налаштування.")
                                         .arg(name)
                                         .arg(count));
    tree_->setHeaderLabels(
        {tr("Налаштування"), tr("Відкрита конфігурація"), name.isEmpty() ? tr("Файл") : name});
    tree_->setAccessibleName(tr("Відмінності"));
    summary_->setAccessibleName(summary_->text());
    refresh_->setText(tr("Оновити"));
    refresh_->setAccessibleName(refresh_->text());
    close_->setText(tr("Закрити"));
    close_->setAccessibleName(close_->text());
}

}  // namespace quorin::app
