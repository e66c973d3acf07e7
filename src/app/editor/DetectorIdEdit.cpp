#include "DetectorIdEdit.h"

#include <QLineEdit>
#include <QValidator>

#include "app/editor/Form.h"
#include "common/HexText.h"

namespace quorin::app::editor {

namespace {

// A character that is not a hex digit would make the record fail when it is parsed or sent.
class HexDigitsValidator final : public QValidator {
public:
    HexDigitsValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        // toLatin1 keeps one character for one ('?' for the rest), so the length holds.
        return input.size() <= width_ && IsHexText(input.toLatin1().toStdString()) ? Acceptable
                                                                                   : Invalid;
    }

private:
    int width_;
};

}  // namespace

QLineEdit* AddDetectorIdEdit(QWidget* box, const char* name, Bi label, int width) {
    QLineEdit* edit = AddEdit(box, name, label, width);
    edit->setValidator(new HexDigitsValidator(width, edit));
    return edit;
}

}  // namespace quorin::app::editor
