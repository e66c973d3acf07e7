// quorin-screenshots: the compare window, in both languages, over the configuration in service
// and a copy of it with a zone renamed, a GPRS port set and a user given another code.

#include <QCoreApplication>
#include <QDir>
#include <QTreeWidget>

#include "app/dialogs/CompareWindow.h"
#include "app/shell/MainWindow.h"
#include "app/shell/PaperMenu.h"
#include "config/ConfigFile.h"
#include "config/records/NameSlot.h"
#include "config/records/UserRecord.h"

namespace quorin::app {

bool ShootPaper(MainWindow& window, const QDir& dir, const QString& otherFile) {
    config::ConfigDocument other = window.document();
    other.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 2, *config::NameSlotFromEditorUtf8("Комора"));
    other.SetText("AdvEdit_LocalPortSim1Serv1", "5001");
    config::UserRecord owner =
        config::DecodeUser(other.Entry(config::ArrayId::RAM_USERS, 0)).fields;
    owner.type = 3;
    owner.keyCode = "0A1B2C3D";
    other.SetEntry(config::ArrayId::RAM_USERS, 0, config::Encode(owner));
    if (!config::SaveConfigurationFile(other, otherFile.toStdString(), "13.12.2026", "11:00:00"))
        return false;
    CompareWindow* compare = window.findChild<PaperMenu*>()->compareWindow();
    QString error;
    if (!compare->compareWith(otherFile, &error))
        return false;
    compare->show();
    bool ok = true;
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        window.setLanguage(lang);
        QCoreApplication::processEvents();
        const QString file = dir.filePath(
            QStringLiteral("compare-%1.png").arg(lang == Language::English ? "en" : "uk"));
        ok = compare->grab().save(file) && ok;
    }
    window.setLanguage(Language::Ukrainian);
    compare->close();
    return ok;
}

}  // namespace quorin::app
