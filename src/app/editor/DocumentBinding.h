#pragma once
// Widgets bound to the configuration document by objectName = setting name: the widget is a view,
// the document is the truth. fill() writes the document into every bound widget; a change made in
// a widget is stored into the document at once. Edits (QLineEdit, QPlainTextEdit) carry Text
// settings, labels Caption settings, lists (QComboBox) ItemIndex settings and check boxes and
// radio buttons Checked settings. Texts are converted between the document's Windows-1251 and the
// widgets' Unicode here. A list setting holding the panel's byte outside its items shows that
// byte as one more item ("value 0x50 (not in the list)"); it stays in the document until another
// item is picked.

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>

#include "common/Language.h"
#include "config/SettingsCatalogue.h"

class QWidget;

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app {

class DocumentBinding final : public QObject {
    Q_OBJECT
public:
    DocumentBinding(config::ConfigDocument& document, QObject* parent = nullptr);

    // Binds every widget under root whose objectName is a setting of the catalogue (and whose
    // kind suits the setting); widgets already bound are skipped. Returns how many were bound.
    int bindAll(QWidget* root);
    // Binds one widget; false when its objectName is not a setting or its kind does not fit.
    bool bind(QWidget* widget);

    // The document into every bound widget (no store runs meanwhile).
    void fill();
    // One widget's value into the document.
    void store(QWidget* widget);

    // The language of the extra item a list shows for a panel byte outside it.
    void setLanguage(Language lang) { language_ = lang; }
    // Settings a stopped read did not receive: fill shows them empty, "не прочитано", and takes
    // no input there, so no earlier value passes for the panel's.
    void setNotRead(std::function<bool(config::SettingId)> notRead) {
        notRead_ = std::move(notRead);
    }

    int boundCount() const { return static_cast<int>(bound_.size()); }
    bool filling() const { return filling_; }

signals:
    // A widget's change reached the document.
    void stored(const QString& setting);

private:
    struct Binding {
        QPointer<QWidget> widget;
        config::SettingId id;
    };

    void fillOne(const Binding& b);
    // Shows the widget as not read (or again as usual); true when it is not read.
    bool showNotRead(const Binding& b);
    const Binding* find(QWidget* widget) const;

    config::ConfigDocument& document_;
    QList<Binding> bound_;
    bool filling_ = false;
    Language language_ = Language::Ukrainian;
    std::function<bool(config::SettingId)> notRead_;
};

}  // namespace quorin::app
