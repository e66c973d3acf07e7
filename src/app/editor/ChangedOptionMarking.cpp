#include "ChangedOptionMarking.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "app/editor/ZonePanels.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app {

namespace {

// Highlighted when ticked or selected.
const char* const kOptionBoxes[] = {
    "_eee_VerZnBefPass",    "_eee_TkVkluchen",      "_eee_JurnalSaveTstMess",
    "_eee_GSMJumming",      "_eee_SaveEvResetBeep", "_eee_ChaimeOnAllChan",
    "_eee_RotetaSims",      "_eee_WiFiDHCP",        "_eee_EnETH",
    "_eee_EnWiFi",          "_eee_ContrlTampInt",   "_eee_CntrlEarth",
    "_eee_NotVerPznBefVz",  "_eee_GroupesFrom_0",   "_eee_DisBee_Alarm",
    "_eee_DisBee_Fault",    "_eee_DisBee_Input",    "_eee_DisBee_Output",
    "_eee_EnabZonTogle",    "_eee_EnableAlarmKey",  "_eee_FastPass",
    "_eee_OptionBeepWenTm", "_eee_NeadFilterBus",   "_eee_EnBlockPassInst",
    "_eee_ControlSzo",
};

// Highlighted when the text differs from the usual value: the setting's factory value, or the
// value every new configuration starts from where that is another (the standard file sets the
// remote configuration password to "1111", so a new configuration is not marked changed).
struct UsualText {
    const char* name;
    const char* text;  // nullptr: the factory value
};
constexpr UsualText kUsualTexts[] = {
    {"EeAdr_PassInstalator", nullptr},
    {"EEADR_PASS_INST_1", "1111"},
    {"EeAdr_COD_VHOD", nullptr},
};

// Lists: the position that counts as usual; any other position is highlighted.
struct UsualPosition {
    const char* name;
    int position;
};
constexpr UsualPosition kLists[] = {
    {"EeAdr_TypeKeybord", 1},
    {"EeAdr_TimeOut220V", 3},
    {"EeAdr_TimeOutBuzzer", 0},
    {"EeAdr_QtyLinds", 0},
};

constexpr const char* kSimPin = "AdvEdit_SIM_PIN";

// Every control the marking colours.
QStringList ListedNames() {
    QStringList names;
    for (const char* name : kOptionBoxes)
        names << QLatin1String(name);
    for (const UsualText& usual : kUsualTexts)
        names << QLatin1String(usual.name);
    names << QLatin1String(kSimPin);
    for (const UsualPosition& list : kLists)
        names << QLatin1String(list.name);
    return names;
}

void Colour(QWidget* w, bool highlighted, const QColor& normal, const QColor& highlight) {
    const QColor c = highlighted ? highlight : normal;
    QPalette p = w->palette();
    // A button paints its background from Window; an edit its field from Base; a list its face
    // from Button (most styles) or Base (the rest).
    QList<QPalette::ColorRole> roles;
    if (qobject_cast<QAbstractButton*>(w) != nullptr)
        roles = {QPalette::Window};
    else if (qobject_cast<QComboBox*>(w) != nullptr)
        roles = {QPalette::Button, QPalette::Base};
    else
        roles = {QPalette::Base};
    bool same = true;
    for (QPalette::ColorRole role : roles)
        same = same && p.color(role) == c;
    if (same)
        return;
    for (QPalette::ColorRole role : roles)
        p.setColor(role, c);
    if (roles.contains(QPalette::Window))
        w->setAutoFillBackground(true);
    w->setPalette(p);
    w->update();
}

QString FactoryText(const char* name) {
    const auto id = config::FindSetting(name);
    if (!id)
        return {};
    const std::string def(config::Setting(*id).defaultValue);
    return QString::fromUtf8(def.data(), static_cast<qsizetype>(def.size()));
}

}  // namespace

int MarkChangedOptions(QWidget* root, const QColor& normal, const QColor& highlight) {
    // One walk over the window, then lookups by name.
    QHash<QString, QWidget*> byName;
    QList<editor::ZonePanels*> panels;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* z = qobject_cast<editor::ZonePanels*>(w))
            panels << z;
        else if (!w->objectName().isEmpty())
            byName.insert(w->objectName(), w);
    }
    int count = 0;
    for (const char* name : kOptionBoxes) {
        if (auto* b = qobject_cast<QAbstractButton*>(byName.value(QLatin1String(name)))) {
            Colour(b, b->isChecked(), normal, highlight);
            ++count;
        }
    }
    for (const UsualText& usual : kUsualTexts) {
        if (auto* e = qobject_cast<QLineEdit*>(byName.value(QLatin1String(usual.name)))) {
            const QString text =
                usual.text != nullptr ? QLatin1String(usual.text) : FactoryText(usual.name);
            Colour(e, e->text() != text, normal, highlight);
            ++count;
        }
    }
    if (auto* pin = qobject_cast<QLineEdit*>(byName.value(QLatin1String(kSimPin)))) {
        Colour(pin, !pin->text().isEmpty(), normal, highlight);
        ++count;
    }
    for (const UsualPosition& list : kLists) {
        if (auto* c = qobject_cast<QComboBox*>(byName.value(QLatin1String(list.name)))) {
            Colour(c, c->currentIndex() != list.position, normal, highlight);
            ++count;
        }
    }
    // The zone panels (group page, AND mask) keep their states and take the colours.
    for (editor::ZonePanels* z : panels)
        z->setColours(normal, highlight);
    return count;
}

ChangedOptionMarker::ChangedOptionMarker(QWidget* root, Colours colours)
    : QObject(root), root_(root), colours_(std::move(colours)) {
    setObjectName(QStringLiteral("ChangedOptionMarker"));
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &ChangedOptionMarker::mark);
    root_->installEventFilter(this);
}

void ChangedOptionMarker::watchControls() {
    static constexpr const char* kWatched = "quorinChangedOptionWatched";
    for (const QString& name : ListedNames()) {
        QWidget* w = root_->findChild<QWidget*>(name);
        if (w == nullptr || w->property(kWatched).toBool())
            continue;
        w->setProperty(kWatched, true);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            connect(b, &QAbstractButton::toggled, this, &ChangedOptionMarker::markSoon);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textChanged, this, &ChangedOptionMarker::markSoon);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::currentIndexChanged, this, &ChangedOptionMarker::markSoon);
    }
    mark();
}

void ChangedOptionMarker::markSoon() {
    if (!pending_.isActive())
        pending_.start();
}

bool ChangedOptionMarker::eventFilter(QObject* watched, QEvent* event) {
    // A list's items may be set again, signals blocked, by a language switch; a skin brings its
    // own palette. Either may change what a control shows, so both mark again.
    if (watched == root_) {
        switch (event->type()) {
            case QEvent::LanguageChange:
            case QEvent::StyleChange:
            case QEvent::ApplicationPaletteChange:
                markSoon();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChangedOptionMarker::mark() {
    pending_.stop();
    const auto [normal, highlight] = colours_();
    MarkChangedOptions(root_, normal, highlight);
    ++marks_;
}

}  // namespace quorin::app
