#pragma once
// The site book window's "Черга" page: work queued for the chosen panel's next call-in, carried
// out by quorin-server (read the configuration, read the journal, write a configuration: the
// snapshot chosen in the history or the one open in the editor), and that panel's jobs with their
// states, attempts, not-before time, who queued them and how they ended. A queued job can be
// cancelled. Everything goes through the book's queue, as `quorin job` does.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quorin::app {

class SiteBookRecorder;

class SiteBookJobs final : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        // The snapshot chosen in the history (.zor bytes); nullopt: none chosen.
        std::function<std::optional<QByteArray>()> chosenSnapshot;
        // The configuration open in the editor (.zor bytes); nullopt: none to give.
        std::function<std::optional<QByteArray>()> openConfiguration;
    };
    SiteBookJobs(SiteBookRecorder& recorder, Sources sources, QWidget* parent);

    // The panel whose jobs are shown and queued (0: none).
    void setPanel(qint64 panelId);
    void refresh();
    void retranslate();

    QTableWidget* jobs() const { return jobs_; }

signals:
    // What came of a command, for the window's result line.
    void said(const QString& text);

private:
    enum class Queued { Read, Journal, WriteSnapshot, WriteOpen };
    void queue(Queued what);
    void cancelChosen();
    qint64 chosenJob() const;

    SiteBookRecorder& recorder_;
    Sources sources_;
    qint64 panelId_ = 0;
    QLabel* queueLabel_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* journal_ = nullptr;
    QPushButton* writeSnapshot_ = nullptr;
    QPushButton* writeOpen_ = nullptr;
    QTableWidget* jobs_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quorin::app
