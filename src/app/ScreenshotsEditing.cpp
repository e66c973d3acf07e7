// quorin-screenshots: the editor's Edit menu open over steps an installer made (a zone renamed,
// a zone taken out of a group, the object number changed, the last one undone), and a list
// showing a value that none of its items stands for; both languages.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "app/editor/ConfigTree.h"
#include "app/editor/ZonePanels.h"
#include "app/shell/MainWindow.h"
#include "config/records/UserRecord.h"

namespace quorin::app {

namespace {

namespace tree = config::tree;

void ShowNode(MainWindow& window, int position) {
    window.pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Configuration));
    QTreeWidgetItem* node = window.tree()->node(position);
    window.tree()->collapseAll();
    window.tree()->scrollToItem(node);
    window.tree()->setCurrentItem(node);
    QCoreApplication::processEvents();
}

template <class Control>
Control* Find(MainWindow& window, const char* name) {
    return window.findChild<Control*>(QLatin1String(name));
}

// The window with its open menu painted where it stands: a menu is a window of its own, which a
// grab of the main window leaves out.
QPixmap WithMenu(MainWindow& window, QMenu& menu) {
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.drawPixmap(menu.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
                       menu.grab());
    return shot;
}

}  // namespace

bool ShootEditing(MainWindow& window, const QDir& dir) {
    // Zone 3 renamed key by key, zone 5 toggled in group 1, the object number changed and undone.
    ShowNode(window, tree::kFirstZone + 2);
    auto* name = Find<QLineEdit>(window, "sEdit_TextZone");
    if (name == nullptr)
        return false;
    name->clear();
    for (const QChar c : QStringLiteral("Комора"))
        name->setText(name->text() + c);
    ShowNode(window, tree::kGroups + 1);
    auto* zone5 = Find<QLabel>(window, "sPanel_GZ_4");
    auto* zones = zone5 ? qobject_cast<editor::ZonePanels*>(zone5->parentWidget()) : nullptr;
    if (zones == nullptr)
        return false;
    emit zones->clicked(4);
    ShowNode(window, tree::kGprs);
    auto* object = Find<QLineEdit>(window, "EeAdr_NomerObject");
    if (object == nullptr)
        return false;
    object->setText(QStringLiteral("4512"));
    auto* menu = Find<QMenu>(window, "EditMenu");
    auto* undo = Find<QAction>(window, "EditUndo");
    if (menu == nullptr || undo == nullptr)
        return false;
    undo->trigger();
    bool ok = true;
    for (const auto& [lang, code] :
         {std::pair{Language::Ukrainian, "uk"}, std::pair{Language::English, "en"}}) {
        window.setLanguage(lang);
        window.menuBar()->setActiveAction(menu->menuAction());
        QCoreApplication::processEvents();
        ok = WithMenu(window, *menu)
                 .save(dir.filePath(QStringLiteral("edit-menu-%1.png").arg(QLatin1String(code)))) &&
             ok;
        menu->hide();
    }
    window.setLanguage(Language::Ukrainian);

    // User 1's type: a byte no item of the list stands for, shown as it is and kept.
    config::ConfigDocument doc = window.document();
    config::UserRecord user = config::DecodeUser(doc.Entry(config::ArrayId::RAM_USERS, 0)).fields;
    user.type = 0x0C;
    doc.SetEntry(config::ArrayId::RAM_USERS, 0, config::Encode(user));
    window.document() = doc;
    ShowNode(window, tree::kUsers + 1);
    auto* type = Find<QComboBox>(window, "sComboBox_UserType");
    if (type == nullptr)
        return false;
    type->setFocus();
    for (const auto& [lang, code] :
         {std::pair{Language::Ukrainian, "uk"}, std::pair{Language::English, "en"}}) {
        window.setLanguage(lang);
        QCoreApplication::processEvents();
        ok = window.grab().save(dir.filePath(
                 QStringLiteral("editor-value-not-in-list-%1.png").arg(QLatin1String(code)))) &&
             ok;
    }
    window.setLanguage(Language::Ukrainian);
    return ok;
}

}  // namespace quorin::app
