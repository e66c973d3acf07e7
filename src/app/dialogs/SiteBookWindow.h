#pragma once
// "Книга об`єктів": the site book in the window. A panels list with search (object number, IMEI,
// name, address); for the chosen panel its configuration history (who, when, what) with the
// comparison of two snapshots and opening one in the editor, its journal archive (from a date,
// exported as a .zlg file), the installer's own name, address and note, what was done to it, and
// the work queued for its next call-in (SiteBookJobs).
// Files (.zor, .zlg) come in by "Імпорт" or by dropping them on the window. Opened from the
// "Інструменти" menu; it owns the window's SiteBookRecorder.

#include <functional>
#include <optional>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace quorin::app {

class EditorHost;
class SiteBookJobs;
class SiteBookRecorder;

class SiteBookWindow final : public QDialog {
    Q_OBJECT
public:
    // Records through recorder; its menu item goes into the tools menu (when there is one).
    SiteBookWindow(SiteBookRecorder& recorder, EditorHost& host, QMenu* tools, QWidget* parent);

    SiteBookRecorder& recorder() { return *recorder_; }
    // Fills the lists again from the book.
    void refresh();
    // Into the book; a line per file in the result text.
    void importFiles(const QStringList& files);
    // The two snapshots chosen in the history compared in the tree below it.
    void compareSelected();
    // The chosen panel's journal (from the date given) into a .zlg file, the extension added
    // when the name has none; the file written, or empty with the reason shown.
    QString exportJournalTo(QString file);

    QTableWidget* panels() const { return panels_; }
    QTableWidget* history() const { return history_; }
    QTreeWidget* differences() const { return diff_; }
    QTableWidget* journal() const { return journal_; }
    QTableWidget* activity() const { return activity_; }
    SiteBookJobs* jobs() const { return jobs_; }
    // The configuration open in the editor, as a file holds it: what "write the open
    // configuration" queues.
    void setOpenConfiguration(std::function<std::optional<QByteArray>()> source);

signals:
    // A snapshot to open as a file is opened; the file lasts only while the signal is handled.
    void openRequested(const QString& file);

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void retranslate();
    void showPanel();
    void showJournal();
    void openSnapshot();
    void exportJournal();
    void saveDetails();
    qint64 currentPanel() const;

    EditorHost& host_;
    SiteBookRecorder* recorder_ = nullptr;
    QAction* menuAction_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* import_ = nullptr;
    QCheckBox* record_ = nullptr;
    QCheckBox* newOnly_ = nullptr;
    QLabel* where_ = nullptr;
    QTableWidget* panels_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* history_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* open_ = nullptr;
    QTreeWidget* diff_ = nullptr;
    QLabel* sinceLabel_ = nullptr;
    QLineEdit* since_ = nullptr;
    QPushButton* exportJournal_ = nullptr;
    QTableWidget* journal_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QPushButton* saveDetails_ = nullptr;
    QTableWidget* activity_ = nullptr;
    SiteBookJobs* jobs_ = nullptr;
    std::function<std::optional<QByteArray>()> openConfiguration_;
    QLabel* result_ = nullptr;
};

}  // namespace quorin::app
