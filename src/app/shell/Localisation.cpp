/*
 * Swaps the application's translators when the language changes. English installs the program's
 * compiled-in translation; Ukrainian installs only Qt's own base translation, taken from the Qt
 * installation. Each apply first removes whatever was installed, so at most one of the two
 * translators is present at a time. The destructor removes what is left while the owned objects
 * still exist.
 */
#include "Localisation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace quorin::app {

Q_LOGGING_CATEGORY(lcLanguage, "quorin.app.language")

Localisation::~Localisation() {
    removeTranslators();
}

void Localisation::removeTranslators() {
    // The application holds a raw pointer to each installed translator, so it is removed there
    // before the unique_ptr frees it.
    if (program_)
        QCoreApplication::removeTranslator(program_.get());
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
    program_.reset();
    qt_.reset();
}

void Localisation::apply(Language lang) {
    removeTranslators();
    language_ = lang;
    // Set even when the load below fails, so applied() reports an attempt rather than a success.
    applied_ = true;
    if (lang == Language::English) {
        program_ = std::make_unique<QTranslator>();
        if (program_->load(QStringLiteral(":/i18n/quorin_en.qm"))) {
            QCoreApplication::installTranslator(program_.get());
        } else {
            qCWarning(lcLanguage) << "the English translation is missing from the program";
            program_.reset();
        }
    } else {
        qt_ = std::make_unique<QTranslator>();
        // The file is looked up by prefix "qtbase", separator "_" and the locale's names in Qt's
        // translations folder; when no file is found, Qt's texts stay untranslated.
        if (qt_->load(QLocale(QLocale::Ukrainian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt_.get());
        } else {
            qt_.reset();
        }
    }
    // Removing a translator alone sends no LanguageChange when none is installed afterwards.
    if (!program_ && !qt_) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
}

}  // namespace quorin::app
