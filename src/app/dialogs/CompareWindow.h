#pragma once
// "Порівняння з файлом": the differences between the configuration open in the window and a
// configuration file, page by page, each setting labelled as the editor labels it. A double
// click goes to the setting's page with its control focused. The window is not modal: the
// installer edits while it stays open, and "Оновити" compares again.

#include <QDialog>

#include "config/ConfigDocument.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorin::app {

class EditorHost;
class OpenConfiguration;

class CompareWindow final : public QDialog {
    Q_OBJECT
public:
    // configurationPage: the window's configuration page, where a difference's control is found.
    CompareWindow(const OpenConfiguration& configuration, EditorHost& host,
                  QWidget* configurationPage, QWidget* parent);

    // Compares the open configuration with the file; false with the reason when the file
    // cannot be read (the window keeps what it showed).
    bool compareWith(const QString& file, QString* error);
    // Compares again, after edits in the window.
    void refresh();

    QTreeWidget* differences() const { return tree_; }
    // Shows the page of the difference's setting and focuses its control.
    void goTo(const QTreeWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fill();

    const OpenConfiguration& configuration_;
    EditorHost& host_;
    QWidget* configurationPage_ = nullptr;
    QString file_;
    config::ConfigDocument other_;
    QLabel* summary_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quorin::app
