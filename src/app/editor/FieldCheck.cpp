#include "FieldCheck.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace quorin::app::editor {

namespace {

constexpr char kProblemProperty[] = "fieldProblem";
constexpr char kContext[] = "quorin::app::editor::FieldCheck";

struct RuleInfo {
    FieldRule rule;
    bool hex;          // hexadecimal digits, else decimal
    int largest;       // decimal: the largest number the panel holds
    unsigned lengths;  // bit n set: n digits make a whole value
    const char* hint;  // Ukrainian; English in the translation
};

constexpr unsigned Lengths(std::initializer_list<int> counts) {
    unsigned bits = 0;
    for (int n : counts)
        bits |= 1U << n;
    return bits;
}

// A port is two bytes; the object number three, shown as 4 or 6 digits; the schedule's time two
// decimal digits; event codes two bytes of hex digits.
const RuleInfo kRules[] = {
    {FieldRule::Port, false, 65535, Lengths({1, 2, 3, 4, 5}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Порт: число від 0 до 65535")},
    {FieldRule::PortOrEmpty, false, 65535, Lengths({0, 1, 2, 3, 4, 5}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Порт: число від 0 до 65535 або нічого")},
    {FieldRule::ObjectNumber, true, 0, Lengths({4, 6}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck",
                       "Номер об'єкта: 4 або 6 шістнадцяткових цифр (0-9, A-F)")},
    {FieldRule::Hour, false, 23, Lengths({2}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Година: дві цифри, від 00 до 23")},
    {FieldRule::Minute, false, 59, Lengths({2}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Хвилина: дві цифри, від 00 до 59")},
    {FieldRule::EventCode, true, 0, Lengths({0, 4}),
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck",
                       "Код події Contact ID: 4 шістнадцяткові цифри (0-9, A-F)")},
};

const RuleInfo& Info(FieldRule rule) {
    for (const RuleInfo& r : kRules) {
        if (r.rule == rule)
            return r;
    }
    return kRules[0];
}

int LongestLength(unsigned lengths) {
    int n = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if ((lengths & (1U << bit)) != 0)
            n = bit;
    }
    return n;
}

class RuleValidator final : public QValidator {
public:
    RuleValidator(const RuleInfo& rule, QObject* parent) : QValidator(parent), rule_(rule) {}

    State validate(QString& input, int&) const override {
        if (rule_.hex)
            input = input.toUpper();
        if (input.size() > LongestLength(rule_.lengths))
            return Invalid;
        for (QChar c : input) {
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool letter = rule_.hex && c >= QLatin1Char('A') && c <= QLatin1Char('F');
            if (!digit && !letter)
                return Invalid;
        }
        if (!rule_.hex && !input.isEmpty() && input.toInt() > rule_.largest)
            return Invalid;
        return (rule_.lengths & (1U << input.size())) != 0 ? Acceptable : Intermediate;
    }

private:
    const RuleInfo& rule_;
};

QString Hint(const RuleInfo& rule) {
    return QCoreApplication::translate(kContext, rule.hint);
}

void Show(QLineEdit* edit, const QString& problem, const QString& ownToolTip) {
    if (edit->property(kProblemProperty).toString() == problem)
        return;
    edit->setProperty(kProblemProperty, problem);
    edit->setToolTip(problem.isEmpty() ? ownToolTip : problem);
    // A frame of the error colour, whatever the skin.
    edit->setStyleSheet(
        problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid #d01818; }"));
}

}  // namespace

std::optional<FieldRule> RuleOf(const QString& name) {
    if (name.startsWith(QLatin1String("AdvEdit_LocalPortSim")))
        return FieldRule::PortOrEmpty;
    if (name.startsWith(QLatin1String("ETH_PORT_")) || name == QLatin1String("AdvEdit_PortServer"))
        return FieldRule::Port;
    if (name == QLatin1String("EeAdr_NomerObject") || name == QLatin1String("EeAdr_WiFiObject"))
        return FieldRule::ObjectNumber;
    if (name == QLatin1String("AdvEdit_SHE_HOU"))
        return FieldRule::Hour;
    if (name == QLatin1String("AdvEdit_SHE_MIN"))
        return FieldRule::Minute;
    if (name == QLatin1String("sEdit_EvShedul"))
        return FieldRule::EventCode;
    return std::nullopt;
}

void CheckField(QLineEdit* edit, FieldRule rule) {
    const RuleInfo& info = Info(rule);
    edit->setValidator(new RuleValidator(info, edit));
    const QString ownToolTip = edit->toolTip();
    // Refused at the keystroke: said beside the field at once.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, &info, ownToolTip] {
        Show(edit, Hint(info), ownToolTip);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), Hint(info), edit);
    });
    // Marked while the value is not whole, however it came (typed, read, loaded).
    const auto mark = [edit, &info, ownToolTip] {
        Show(edit, edit->hasAcceptableInput() ? QString() : Hint(info), ownToolTip);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, mark);
    mark();
}

bool CheckNamedField(QLineEdit* edit) {
    const auto rule = RuleOf(edit->objectName());
    if (rule)
        CheckField(edit, *rule);
    return rule.has_value();
}

QString FieldProblem(const QLineEdit* edit) {
    return edit->property(kProblemProperty).toString();
}

}  // namespace quorin::app::editor
