#include "GprsTemplates.h"

#include <iterator>

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>

#include "app/editor/Bilingual.h"
#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/GprsTemplateNameDialog.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"

namespace quorin::app::editor {

Q_LOGGING_CATEGORY(lcTemplates, "quorin.app.templates")

namespace {

const QString kPage = QStringLiteral("sTabSheet_GPRS");
const QString kHeading = QStringLiteral("sLabel_FrstGprs");

// The questions and answers exist in Ukrainian only.
const char* const kReplaceQuestion = "Оновити шаблон?";
const char* const kReplaced = "Шаблон оновлено!";
const char* const kDeleteQuestion = "Видалити всі GPRS шаблони?";
const char* const kDeleted = "Всі шаблони GPRS видалено!";

QPushButton* AddLink(QWidget* row, const char* name, Bi caption) {
    QPushButton* link = AddButton(row, name, caption);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(link); text-decoration: "
                       "underline; border: none; padding: 2px 6px; }"));
    return link;
}

// The first of the page's own controls in the focus chain, the heading and `except` aside.
QWidget* FirstOfPage(QWidget* page, const QWidget* heading, const QWidget* except) {
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w != heading && w != except && !except->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

// The last control before `first` in the focus chain that takes the focus: Qt sets a Tab order
// only after such a control.
QWidget* FocusableBefore(QWidget* first) {
    for (QWidget* w = first->previousInFocusChain(); w != first; w = w->previousInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus && !w->isAncestorOf(first))
            return w;
    }
    return nullptr;
}

}  // namespace

GprsTemplates::GprsTemplates(const EditorContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    setObjectName(QStringLiteral("GprsTemplates"));
    QWidget* page = gprsPage();

    QGroupBox* box = AddBox(page, "sGroupBox_ShablGprs", {"Шаблони GPRS", "GPRS templates"});
    list_ = new QComboBox(box);
    list_->setObjectName(QStringLiteral("sComboBox_ShablGprs"));
    list_->setMinimumContentsLength(24);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AddLabelled(box, list_, "sLabel_ShablGprs", {"Шаблон:", "Template:"});
    box->layout()->setAlignment(list_, Qt::AlignLeft);
    QWidget* links = AddRow(box, "sPanel_ShablGprs");
    addLink_ = AddLink(links, "sWebLabel5", {"Додати", "Add"});
    replaceLink_ = AddLink(links, "sWebLabel6", {"Замінити", "Replace"});
    deleteLink_ = AddLink(links, "sWebLabel7", {"Видалити всі", "Delete all"});

    // The templates come first on the page, right under its heading, and first in Tab order:
    // the focus chain follows creation, and the page's fields were made before.
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());
    QLabel* heading = page->findChild<QLabel*>(kHeading);
    if (layout != nullptr) {
        layout->removeWidget(box);
        layout->insertWidget(heading != nullptr ? layout->indexOf(heading) + 1 : 0, box);
    }
    QWidget* first = FirstOfPage(page, heading, box);
    if (QWidget* before = first != nullptr ? FocusableBefore(first) : nullptr) {
        QWidget* chain[] = {before, list_, addLink_, replaceLink_, deleteLink_};
        for (std::size_t i = 1; i < std::size(chain); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }

    dialog_ = new GprsTemplateNameDialog(context_.pages.window());
    settings_ = &context_.settings;

    // `activated`: only the installer's choice applies a template; filling the list does not.
    connect(list_, &QComboBox::activated, this, &GprsTemplates::apply);
    connect(list_, &QComboBox::currentIndexChanged, this, &GprsTemplates::updateButtons);
    connect(addLink_, &QPushButton::clicked, this, &GprsTemplates::add);
    connect(replaceLink_, &QPushButton::clicked, this, &GprsTemplates::replace);
    connect(deleteLink_, &QPushButton::clicked, this, &GprsTemplates::deleteAll);
    fillList();
}

void GprsTemplates::useSettings(QSettings* settings) {
    settings_ = settings;
    fillList();
}

void GprsTemplates::retranslate() {
    dialog_->retranslate(context_.host.language());
}

QWidget* GprsTemplates::gprsPage() const {
    return context_.pages.content(kPage);
}

void GprsTemplates::updateButtons() {
    // Replace needs a template to replace: without one it would write values no entry shows.
    replaceLink_->setEnabled(list_->currentIndex() >= 0);
}

int GprsTemplates::selectedNumber() const {
    return list_->currentIndex() >= 0 ? list_->currentData().toInt() : 0;
}

void GprsTemplates::fillList() {
    const GprsTemplateStore store(settings_);
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const GprsTemplateEntry& entry : store.entries())
        list_->addItem(entry.name, entry.number);
    list_->setCurrentIndex(list_->count() > 0 ? 0 : -1);
    updateButtons();
}

GprsTemplateValues GprsTemplates::pageValues() const {
    GprsTemplateValues values;
    QWidget* page = gprsPage();
    for (const GprsTemplateField& field : GprsTemplateFields()) {
        const QString name = QLatin1String(field.control);
        if (field.kind == GprsFieldKind::Text) {
            if (auto* edit = page->findChild<QLineEdit*>(name))
                values.insert(name, edit->text());
            else
                qCWarning(lcTemplates) << "no field" << name << "on the GPRS page";
        } else {
            if (auto* list = page->findChild<QComboBox*>(name))
                values.insert(name, list->currentIndex());
            else
                qCWarning(lcTemplates) << "no list" << name << "on the GPRS page";
        }
    }
    return values;
}

void GprsTemplates::add() {
    const std::optional<QString> name = dialog_->askName();
    if (name) {
        GprsTemplateStore store(settings_);
        store.add(*name, pageValues(), QDateTime::currentDateTime());
    }
    // Filled again even when the dialog was closed without a name.
    fillList();
    if (list_->count() > 0)
        list_->setCurrentIndex(list_->count() - 1);
}

void GprsTemplates::replace() {
    const int number = selectedNumber();
    if (number <= 0)
        return;
    if (!context_.host.askQuestion(QString::fromUtf8(kReplaceQuestion)))
        return;
    {
        GprsTemplateStore store(settings_);
        store.replace(number, pageValues(), QDateTime::currentDateTime());
    }
    context_.host.showMessage(MessageKind::Information, QString::fromUtf8(kReplaced));
}

void GprsTemplates::deleteAll() {
    if (!context_.host.askQuestion(QString::fromUtf8(kDeleteQuestion)))
        return;
    {
        GprsTemplateStore store(settings_);
        store.deleteAll();
    }
    list_->clear();
    list_->setToolTip(QString());
    updateButtons();
    context_.host.showMessage(MessageKind::Information, QString::fromUtf8(kDeleted));
}

void GprsTemplates::apply() {
    if (list_->currentText().isEmpty())
        return;
    const int number = selectedNumber();
    const GprsTemplateStore store(settings_);
    const GprsTemplateValues values = store.values(number);
    QWidget* page = gprsPage();
    // Each value into its own control; the binding stores it into the document as typing would,
    // and the whole template is one step.
    EditHistory& history = context_.configuration.history();
    history.beginCompound();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (auto* edit = page->findChild<QLineEdit*>(it.key())) {
            edit->setText(it->toString());
        } else if (auto* list = page->findChild<QComboBox*>(it.key())) {
            const int index = it->toInt();
            list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
        } else {
            qCWarning(lcTemplates) << "no control" << it.key() << "on the GPRS page";
        }
    }
    history.endCompound(GprsTemplateStep(list_->currentText()), config::tree::kGprs);
    if (const std::optional<QString> stamp = store.stamp(number))
        list_->setToolTip(*stamp);
}

}  // namespace quorin::app::editor
