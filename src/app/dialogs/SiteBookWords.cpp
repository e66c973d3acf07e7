/*
 * Turns the site book's stored English words into the window's language. Each function checks a
 * stored string against a fixed table or pattern, and anything it does not recognise comes back
 * unchanged, so unknown words still show. Look scans a table of word triples. SectionsWords maps
 * comma-separated group codes to captions through config::GroupInfo, using each code's index in
 * kGroupCodes. DetailWords recognises two sentence shapes with regular expressions and hands the
 * section list to SectionsWords.
 */
#include "SiteBookWords.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "config/Selection.h"

namespace quorin::app {

namespace {

// One stored word with its Ukrainian and English texts, both UTF-8.
struct Word {
    const char* stored;
    const char* uk;
    const char* en;
};

// Linear scan where the first exact match wins; with no match the stored text is returned as is,
// so "erase" stays "erase".
QString Look(const QString& stored, Language lang, std::initializer_list<Word> words) {
    for (const Word& w : words) {
        if (stored == QLatin1String(w.stored))
            return QString::fromUtf8(lang == Language::English ? w.en : w.uk);
    }
    return stored;
}

// Picks one of two UTF-8 literals by language.
QString Text(Language lang, const char* uk, const char* en) {
    return QString::fromUtf8(lang == Language::English ? en : uk);
}

// The codes SectionsText writes, in the groups' order.
constexpr const char* kGroupCodes[config::kDataGroupCount] = {"grzn", "outs",  "users", "commun",
                                                              "gprs", "radio", "ano"};

}  // namespace

QString OperationWords(const QString& stored, Language lang) {
    return Look(stored, lang,
                {{"read", "читання", "read"},
                 {"write", "запис", "write"},
                 {"journal", "журнал", "journal"},
                 {"import", "імпорт", "import"},
                 {"firmware", "прошивка", "firmware"},
                 {"clear-memory", "очищення пам'яті", "memory clear"},
                 {"service", "сервіс", "service"}});
}

QString OutcomeWords(const QString& stored, Language lang) {
    return Look(stored, lang,
                {{"done", "виконано", "done"},
                 {"failed", "не вдалося", "failed"},
                 {"stopped", "зупинено", "stopped"},
                 {"declined", "відмовлено", "declined"},
                 {"bad-input", "неправильні дані", "bad input"}});
}

QString SectionsWords(const QString& stored, Language lang) {
    if (stored == QLatin1String("all"))
        return Text(lang, "усі", "all");
    QStringList captions;
    // Every code must be known; one unknown code returns the whole stored string rather than a
    // partial translation, so "grzn,xyz" stays "grzn,xyz". An empty string splits into one empty
    // code, which is not found, so it also comes back as kept.
    for (const QString& code : stored.split(QLatin1Char(','))) {
        const auto* found = std::find_if(std::begin(kGroupCodes), std::end(kGroupCodes),
                                         [&](const char* c) { return code == QLatin1String(c); });
        if (found == std::end(kGroupCodes))
            return stored;
        // The code's index in kGroupCodes is cast to DataGroup, so the array's order must follow
        // the enum's order.
        const config::DataGroupInfo& info =
            config::GroupInfo(static_cast<config::DataGroup>(found - std::begin(kGroupCodes)));
        const std::string_view caption =
            lang == Language::English ? info.captionEn : info.captionUk;
        captions << QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    }
    return captions.join(QStringLiteral(", "));
}

QString DetailWords(const QString& stored, Language lang) {
    // Static, so the pattern is built once. For example, "300 events read, 0 new (stopped at the
    // archive)" becomes "прочитано подій: 300, нових: 0 (зупинено на архіві)" in Ukrainian.
    static const QRegularExpression events(
        QStringLiteral("^(\\d+) events read, (\\d+) new( \\(stopped at the archive\\))?$"));
    if (const auto m = events.match(stored); m.hasMatch()) {
        QString text = Text(lang, "прочитано подій: %1, нових: %2", "%1 events read, %2 new")
                           .arg(m.captured(1), m.captured(2));
        if (m.hasCaptured(3))
            text += Text(lang, " (зупинено на архіві)", " (stopped at the archive)");
        return text;
    }
    if (stored == QLatin1String("(stopped at the archive)"))
        return Text(lang, "(зупинено на архіві)", "(stopped at the archive)");
    static const QRegularExpression sections(
        QStringLiteral("^([a-z,]+)(?: \\((\\d+) frames written before it ended\\))?$"));
    // The pattern also matches plain words such as "done"; SectionsWords returns those unchanged,
    // and that is how the next check tells them apart from sections.
    if (const auto m = sections.match(stored); m.hasMatch()) {
        const QString words = SectionsWords(m.captured(1), lang);
        // "all" is excluded because in English it translates to itself and would otherwise be
        // taken for a non-section word.
        if (words == m.captured(1) && m.captured(1) != QLatin1String("all"))
            return stored;  // not sections
        if (!m.hasCaptured(2))
            return words;
        // For example, "grzn (12 frames written before it ended)" keeps the number and swaps the
        // caption and the phrase.
        return words + Text(lang, " (записано кадрів до зупинки: %1)",
                            " (%1 frames written before it ended)")
                           .arg(m.captured(2));
    }
    return stored;
}

}  // namespace quorin::app
