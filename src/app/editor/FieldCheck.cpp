#include "FieldCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace quorin::app::editor {

namespace {

constexpr char kProblemProperty[] = "fieldProblem";
constexpr char kOwnHintProperty[] = "fieldOwnHint";
constexpr char kKeptProperty[] = "fieldKept";
constexpr char kContext[] = "quorin::app::editor::FieldCheck";

struct RuleInfo {
    FieldRule rule;
    bool hex;          // hexadecimal digits, else decimal
    int largest;       // decimal: the largest number the panel holds
    unsigned lengths;  // bit n set: n digits make a whole value
    const char* hint;  // Ukrainian; English in the translation
    // A number above the largest stays in the field, unfinished, instead of being refused: a
    // refused last digit would leave another whole value (7000 of 70000), easy to take as meant.
    // Only where what takes the value refuses it too (the write's number check, the server).
    bool keepsTooLarge = false;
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
     QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Порт: число від 0 до 65535"), true},
    // A GPRS slot's local port goes to the panel as text, which the write does not bound: there a
    // refusal keeps the panel from a port above the range, and says what the field kept.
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

    const RuleInfo& rule() const { return rule_; }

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
            return rule_.keepsTooLarge ? Intermediate : Invalid;
        return (rule_.lengths & (1U << input.size())) != 0 ? Acceptable : Intermediate;
    }

private:
    const RuleInfo& rule_;
};

QString Hint(const RuleInfo& rule) {
    return QCoreApplication::translate(kContext, rule.hint);
}

// After a refused key the field holds what it held before, which may be whole: it says so.
constexpr const char* kKept =
    QT_TRANSLATE_NOOP("quorin::app::editor::FieldCheck", "Символ не прийнято, у полі лишилось: %1");

// The tool tip: the problem while there is one; otherwise the field's own hint, if its owner
// gave one, above the rule, so that the rule is known before anything is refused.
void ShowToolTip(QLineEdit* edit, const RuleInfo& rule) {
    const QString problem = edit->property(kProblemProperty).toString();
    const QString own = edit->property(kOwnHintProperty).toString();
    edit->setToolTip(!problem.isEmpty() ? problem
                     : own.isEmpty()    ? Hint(rule)
                                        : own + QLatin1Char('\n') + Hint(rule));
}

void Show(QLineEdit* edit, const QString& problem, const RuleInfo& rule) {
    edit->setProperty(kProblemProperty, problem);
    ShowToolTip(edit, rule);
    // A frame of the error colour, whatever the skin.
    edit->setStyleSheet(
        problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid #d01818; }"));
}

void Mark(QLineEdit* edit, const RuleInfo& rule) {
    Show(edit, edit->hasAcceptableInput() ? QString() : Hint(rule), rule);
}

// Lays the hint and a mark in the language shown again after a switch.
class LanguageWatch final : public QObject {
public:
    LanguageWatch(QLineEdit* edit, const RuleInfo& rule) : QObject(edit), edit_(edit), rule_(rule) {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::LanguageChange)
            Mark(edit_, rule_);
        return false;
    }

private:
    QLineEdit* edit_;
    const RuleInfo& rule_;
};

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
    // Refused at the keystroke: said beside the field at once, with what the field kept.
    // What the field held before the refused key: Qt reports the refusal with the refused text
    // still in place.
    edit->setProperty(kKeptProperty, edit->text());
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, &info] {
        const QString kept = QCoreApplication::translate(kContext, kKept)
                                 .arg(edit->property(kKeptProperty).toString());
        const QString problem = Hint(info) + QLatin1Char('\n') + kept;
        Show(edit, problem, info);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), problem, edit);
    });
    // Marked while the value is not whole, however it came (typed, read, loaded).
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, &info](const QString& text) {
        edit->setProperty(kKeptProperty, text);
        Mark(edit, info);
    });
    new LanguageWatch(edit, info);
    Mark(edit, info);
}

void SetOwnHint(QLineEdit* edit, const QString& hint) {
    edit->setProperty(kOwnHintProperty, hint);
    edit->setToolTip(hint);
    if (const auto* validator = dynamic_cast<const RuleValidator*>(edit->validator()))
        ShowToolTip(edit, validator->rule());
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
