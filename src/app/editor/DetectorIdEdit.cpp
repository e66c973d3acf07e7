#include "DetectorIdEdit.h"

#include <QLineEdit>
#include <QValidator>

#include "app/editor/Form.h"

namespace quorin::app::editor {

namespace {

// A character that is not a hex digit would make the record fail when it is parsed or sent.
class HexDigitsValidator final : public QValidator {
public:
    HexDigitsValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (input.size() > width_)
            return Invalid;
        for (QChar c : input) {
            const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
            if (!hex)
                return Invalid;
        }
        return Acceptable;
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
