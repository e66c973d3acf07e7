/*
 * Recolours settings controls, found by object name under a root widget, so that those set away
 * from their usual value stand out. Check boxes and radio buttons count as changed when checked.
 * Three line edits count as changed when their text differs from the catalogue's default, and the
 * SIM PIN edit when it is not empty. Four lists count as changed when their index differs from a
 * fixed position. Each control found is coloured through Colour and counted, and a name with no
 * matching child is skipped without a word; the returned count says how many were found.
 */
#include "ChangedOptionMarking.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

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

// Highlighted when the text differs from the setting's factory value.
const char* const kFactoryTexts[] = {"EeAdr_PassInstalator", "EEADR_PASS_INST_1", "EeAdr_COD_VHOD"};

// Lists: the position that counts as usual; -1 = position 0 usual for "any other position".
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

// Buttons are coloured through the Window role with auto-fill switched on, because a button's
// background is otherwise not painted; line edits and lists use the Base role. When the role
// already holds the wanted colour the function returns early, so the periodic call from the
// housekeeping timer neither resets the palette nor repaints an unchanged control.
void Colour(QWidget* w, bool highlighted, const QColor& normal, const QColor& highlight) {
    const QColor c = highlighted ? highlight : normal;
    QPalette p = w->palette();
    const QPalette::ColorRole role =
        qobject_cast<QAbstractButton*>(w) != nullptr ? QPalette::Window : QPalette::Base;
    if (p.color(role) == c)
        return;
    p.setColor(role, c);
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
    w->setPalette(p);
    w->update();
}

// Returns an empty string when the catalogue has no such setting, so any non-empty text in that
// edit then counts as changed.
QString FactoryText(const char* name) {
    const auto id = config::FindSetting(name);
    if (!id)
        return {};
    const std::string def(config::Setting(*id).defaultValue);
    return QString::fromUtf8(def.data(), static_cast<qsizetype>(def.size()));
}

}  // namespace

int MarkChangedOptions(QWidget* root, const QColor& normal, const QColor& highlight) {
    int count = 0;
    for (const char* name : kOptionBoxes) {
        if (auto* b = root->findChild<QAbstractButton*>(QLatin1String(name))) {
            Colour(b, b->isChecked(), normal, highlight);
            ++count;
        }
    }
    for (const char* name : kFactoryTexts) {
        if (auto* e = root->findChild<QLineEdit*>(QLatin1String(name))) {
            Colour(e, e->text() != FactoryText(name), normal, highlight);
            ++count;
        }
    }
    if (auto* pin = root->findChild<QLineEdit*>(QStringLiteral("AdvEdit_SIM_PIN"))) {
        Colour(pin, !pin->text().isEmpty(), normal, highlight);
        ++count;
    }
    for (const UsualPosition& list : kLists) {
        if (auto* c = root->findChild<QComboBox*>(QLatin1String(list.name))) {
            Colour(c, c->currentIndex() != list.position, normal, highlight);
            ++count;
        }
    }
    return count;
}

}  // namespace quorin::app
