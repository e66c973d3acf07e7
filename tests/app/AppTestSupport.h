#pragma once
// What the window tests share: a prompter that answers from a script and records what the window
// showed, and a fixture that builds the real main window over a settings file of its own, an
// in-memory secret store and a fixed port list.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialogs/SelectionDialog.h"
#include "app/shell/LinkControls.h"
#include "app/shell/MainWindow.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/Prompter.h"
#include "app/shell/SecretStore.h"

// Readable QStrings in gtest's messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace quorin::app::test {

// Bound of a wait for something the link thread does (generous: the tests run under sanitizers).
inline constexpr int kOperationTimeoutMs = 60000;

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class ScriptedPrompter final : public Prompter {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };

    void message(QWidget*, MessageKind kind, const QString& text) override {
        messages.push_back({kind, text});
        order << QStringLiteral("message: ") + text;
    }
    bool question(QWidget*, const QString& text) override {
        questions << text;
        order << QStringLiteral("question: ") + text;
        if (answers.empty())
            return defaultAnswer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    SaveChoice askToSave(QWidget*, const SaveQuestion& question) override {
        saveQuestions.push_back(question);
        order << QStringLiteral("save: ") + question.text;
        if (saveChoices.empty())
            return defaultSaveChoice;
        const SaveChoice c = saveChoices.front();
        saveChoices.pop_front();
        return c;
    }
    QString openFileName(QWidget*, const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        return openFile;
    }
    QString saveFileName(QWidget*, const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        return saveFile;
    }
    // Shows the real dialog, lets the script change the ticks, then presses "Так" or "Ні".
    std::optional<config::Selection> selectData(SelectionDialog& dialog,
                                                const QString& caption) override {
        selectionCaptions << caption;
        dialog.setWindowTitle(caption);
        dialog.open();
        if (beforeAnswer)
            beforeAnswer(dialog);
        (answerYes ? dialog.yesButton() : dialog.noButton())->click();
        if (!dialog.started())
            return std::nullopt;
        return dialog.selection();
    }

    QStringList texts() const {
        QStringList list;
        for (const Message& m : messages)
            list << m.text;
        return list;
    }
    bool shown(const QString& text) const { return texts().contains(text); }
    void clear() {
        messages.clear();
        questions.clear();
        saveQuestions.clear();
        selectionCaptions.clear();
        fileRequests.clear();
        order.clear();
    }

    std::vector<Message> messages;
    QStringList questions;
    // Messages, questions and save questions as they came, each with its kind in front.
    QStringList order;
    std::deque<bool> answers;
    bool defaultAnswer = true;
    std::vector<SaveQuestion> saveQuestions;
    std::deque<SaveChoice> saveChoices;
    SaveChoice defaultSaveChoice = SaveChoice::Discard;
    QString openFile;
    QString saveFile;
    std::vector<FileDialogRequest> fileRequests;
    bool answerYes = true;
    std::function<void(SelectionDialog&)> beforeAnswer;
    QStringList selectionCaptions;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
        // Operations record into a site book of the test's own, not the user's.
        settings->setValue(QStringLiteral("SiteBookLocation"),
                           dir.filePath(QStringLiteral("site-book.sqlite")));
    }
    void TearDown() override { window.reset(); }

    QString settingsFile() const { return dir.filePath(QStringLiteral("settings.ini")); }

    WindowOptions options(bool demo) {
        WindowOptions o;
        o.demo = demo;
        o.settings = settings.get();
        o.secrets = &secrets;
        o.prompter = &prompter;
        o.keyboardLayout = [this] { return layout; };
        o.portEntries = [] {
            return QStringList{QStringLiteral("/dev/ttyQ0 (Test adapter)"),
                               QStringLiteral("/dev/ttyQ1")};
        };
        o.standardLocations = QList<config::StandardLocation>{
            {QStringLiteral(QUORIN_RESOURCES_DIR), config::StandardSource::ProgramFolder}};
        return o;
    }

    void start(bool demo = false) {
        window = std::make_unique<MainWindow>(options(demo));
        window->show();
        // The credential store answers with a queued call.
        QCoreApplication::processEvents();
    }

    template <class T>
    T* child(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }

    // Waits (bounded) until the running operation's result has been applied.
    bool waitForIdle() {
        return QTest::qWaitFor([&] { return !window->operations().busy(); }, kOperationTimeoutMs);
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kOperationTimeoutMs);
    }

    // Opens the "DEMO" port of demo mode.
    void openDemoPort();

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    MemorySecretStore secrets;
    ScriptedPrompter prompter;
    QString layout = QStringLiteral("00020422");
    std::unique_ptr<MainWindow> window;
};

inline void WindowTest::openDemoPort() {
    ASSERT_EQ(child<QComboBox>("cbPort")->currentText(), QStringLiteral("DEMO"));
    child<QPushButton>("sButton_OpenPort")->click();
    ASSERT_TRUE(waitFor([&] { return window->linkControls()->portOpen(); }));
}

}  // namespace quorin::app::test
