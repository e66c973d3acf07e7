#pragma once
// The notification recipient page (`sTabSheet_PHONE`): the recipient's name, type and number, and
// what the panel tells it about: group alarms (voice), arming and disarming of groups, zone alarms
// and service events (text messages). The type decides which of these the page offers. Group and
// zone names caption the check boxes, so the page shows them anew on every fill.

#include <array>

#include <QList>

#include "app/editor/RecordPage.h"

class QLabel;

namespace quorin::app::editor {

class NotificationPage final : public RecordPage {
    Q_OBJECT
public:
    NotificationPage(const EditorContext& context, QObject* parent);

    void retranslate() override;

    // Controls the type shows or hides, in the order of the rules table.
    enum Ruled { Arming, GroupAlarms, ZoneAlarms, ServiceEvents, TextNote, VoiceNote, Number, Bot };
    static constexpr int kRuled = 8;

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    void buildRecipient(QWidget* page);
    void buildNotes(QWidget* page);
    void buildEvents(QWidget* page);
    void showNames();
    void nameUncaptioned();

    QComboBox* type_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLabel* leftHeading_ = nullptr;
    QLabel* rightHeading_ = nullptr;
    std::array<QAbstractButton*, 8> groupAlarms_{};
    std::array<QAbstractButton*, 8> armingLeft_{};
    std::array<QAbstractButton*, 8> armingRight_{};
    std::array<QLabel*, 8> groupNames_{};
    std::array<QAbstractButton*, 64> zones_{};
    std::array<QAbstractButton*, 8> service_{};
    std::array<QList<QWidget*>, kRuled> ruled_{};
};

}  // namespace quorin::app::editor
