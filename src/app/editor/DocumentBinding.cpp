/*
 * Keeps named widgets and configuration settings in step. bind looks a widget's objectName up in
 * the settings catalogue, checks that the widget class suits the setting's kind, remembers the
 * pair and connects the widget's change signal to store. fill walks the bindings and writes
 * document values into the widgets with filling_ set, so the change signals this fires do not
 * store back. store converts one widget's value to the document's form, writes it and emits stored
 * with the setting's name. Texts pass through Windows-1251 conversion in both directions.
 */
#include "DocumentBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QWidget>

#include "app/editor/Bilingual.h"
#include "app/editor/NotReadField.h"
#include "common/Cp1251.h"
#include "config/ConfigDocument.h"

namespace quorin::app {

Q_LOGGING_CATEGORY(lcBinding, "quorin.app.binding")

namespace {

using config::SettingKind;

QString FromDocument(const std::string& cp1251) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToDocument(const QString& text) {
    // Qt's toStdString gives UTF-8, which is converted to the document's Windows-1251.
    return Utf8ToCp1251Lossy(text.toStdString());
}

// Decides which widget classes may carry each kind. A QCheckBox is a checkable QAbstractButton and
// fits Checked; a QPushButton that is not checkable does not.
bool Fits(QWidget* w, SettingKind kind) {
    switch (kind) {
        case SettingKind::Text:
            return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        case SettingKind::Caption:
            return qobject_cast<QLabel*>(w) != nullptr;
        case SettingKind::ItemIndex:
            return qobject_cast<QComboBox*>(w) != nullptr;
        case SettingKind::Checked: {
            auto* b = qobject_cast<QAbstractButton*>(w);
            return b != nullptr && b->isCheckable();
        }
    }
    // Reached only for a kind value outside the enumerators handled above.
    return false;
}

}  // namespace

DocumentBinding::DocumentBinding(config::ConfigDocument& document, QObject* parent)
    : QObject(parent), document_(document) {}

const DocumentBinding::Binding* DocumentBinding::find(QWidget* widget) const {
    // A linear search. An entry whose widget was deleted holds a null QPointer and never matches a
    // live widget.
    for (const Binding& b : bound_) {
        if (b.widget == widget)
            return &b;
    }
    return nullptr;
}

int DocumentBinding::bindAll(QWidget* root) {
    int count = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Unnamed widgets are skipped. Widgets already bound are skipped too, so calling bindAll
        // twice never connects a signal twice.
        if (!w->objectName().isEmpty() && find(w) == nullptr && bind(w))
            ++count;
    }
    return count;
}

bool DocumentBinding::bind(QWidget* w) {
    const QByteArray name = w->objectName().toLatin1();
    const auto id = config::FindSetting(std::string_view(name.constData(), name.size()));
    if (!id)
        return false;
    const config::SettingInfo& info = config::Setting(*id);
    if (!Fits(w, info.kind)) {
        // A widget whose class does not fit its setting is logged and left unbound rather than
        // written with the wrong kind of value.
        qCWarning(lcBinding) << "widget" << w->objectName() << "does not fit its setting's kind";
        return false;
    }
    bound_.push_back({w, *id});
    // The connection's context is this, so the lambda stops running once the binding object is
    // destroyed.
    auto changed = [this, w] { store(w); };
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textChanged, this, changed);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        connect(text, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::toggled, this, changed);
    }
    // Labels change only by fill(): nothing to connect.
    return true;
}

bool DocumentBinding::showNotRead(const Binding& b) {
    // With no callback set, or when the setting was read, any earlier "not read" mark is cleared
    // and the fill goes on as usual.
    if (!notRead_ || !notRead_(b.id)) {
        editor::ClearNotRead(b.widget);
        return false;
    }
    editor::ShowNotRead(b.widget, language_);
    return true;
}

void DocumentBinding::fillOne(const Binding& b) {
    QWidget* w = b.widget;
    // The widget is null once it has been deleted. A widget marked "not read" gets no value
    // written into it.
    if (w == nullptr || showNotRead(b))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(FromDocument(document_.Text(b.id)));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setPlainText(FromDocument(document_.Text(b.id)));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(FromDocument(document_.Text(b.id)));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // When the document holds a panel byte outside the list, that byte is shown as an extra
        // item instead of a position.
        if (const auto byte = document_.PanelByte(b.id)) {
            editor::ShowOutsideByte(combo, *byte, language_);
        } else {
            const int index = document_.Index(b.id);
            // An index past the listed items shows no selection; for example, index 7 in a list of
            // 5 items shows -1.
            editor::ShowPosition(combo, index < editor::ListedCount(combo) ? index : -1, language_);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setChecked(document_.Checked(b.id));
    }
}

void DocumentBinding::fill() {
    filling_ = true;
    for (const Binding& b : bound_)
        fillOne(b);
    filling_ = false;
}

void DocumentBinding::store(QWidget* w) {
    // Blocks the stores that fill's own setText and setChecked calls would trigger.
    if (filling_)
        return;
    const Binding* b = find(w);
    if (b == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        document_.SetText(b->id, ToDocument(edit->text()));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        document_.SetText(b->id, ToDocument(text->toPlainText()));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        document_.SetText(b->id, ToDocument(label->text()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // While the extra outside item is shown, its byte is written back, so the panel's value
        // survives until another item is picked.
        if (const auto byte = editor::OutsideByteShown(combo))
            document_.SetPanelByte(b->id, *byte);
        else
            document_.SetIndex(b->id, combo->currentIndex());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        document_.SetChecked(b->id, button->isChecked());
    }
    const config::SettingInfo& info = config::Setting(b->id);
    // Emitted after every store, even when the value written equals the one already held.
    emit stored(QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size())));
}

}  // namespace quorin::app
