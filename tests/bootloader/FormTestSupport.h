/*
 * Builds the bootloader window for tests with its message, sound and external-open hooks replaced:
 * messages and opened targets are appended to a shared Recorder in call order, and sounds are
 * dropped. The accessors find the window's controls by objectName and give null when no child has
 * that name, so a renamed control turns into a null-pointer failure in the test that uses it.
 */
#pragma once
// The window as the tests build it: messages, sounds and external openings recorded instead of
// shown, and its controls by objectName.

#include <memory>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "bootloader/MainForm.h"

namespace quorin::bootloader::test {

struct Recorder {
    std::vector<std::pair<MessageKind, QString>> messages;
    std::vector<QString> opened;

    QStringList texts() const {
        QStringList list;
        for (const auto& m : messages)
            list << m.second;
        return list;
    }
};

struct Form {
    // Each hook captures its own copy of the shared_ptr, so the Recorder stays alive as long as
    // the window's hooks, whatever order the members are destroyed in.
    explicit Form(MainFormOptions options = {}) : recorder(std::make_shared<Recorder>()) {
        auto r = recorder;
        options.messages = [r](MessageKind kind, const QString& text) {
            r->messages.emplace_back(kind, text);
        };
        options.sounds = [](const firmware::BootSound&) {};
        options.openExternal = [r](const QString& target) { r->opened.push_back(target); };
        window = std::make_unique<MainForm>(std::move(options));
    }

    template <class W>
    W* child(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QString status() const { return child<QLabel>("LabelNameOfHex")->text(); }
    QProgressBar* gauge() const { return child<QProgressBar>("ProgressbarReadWrite"); }
    QComboBox* ports() const { return child<QComboBox>("cbPort"); }

    std::shared_ptr<Recorder> recorder;
    std::unique_ptr<MainForm> window;
};

}  // namespace quorin::bootloader::test
