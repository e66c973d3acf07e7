#pragma once
// The interface language. Texts are Ukrainian in the source; English comes from the compiled-in
// translation (translations/quorin_en.ts). Switching installs or removes the translators, and
// every widget lays its texts again on QEvent::LanguageChange, in both directions. Qt's own
// texts (the Yes/No buttons of a message box) follow: Ukrainian from Qt's translations.

#include <memory>

#include <QTranslator>

#include "common/Language.h"

namespace quorin::app {

class Localisation {
public:
    Localisation() = default;
    ~Localisation();
    Localisation(const Localisation&) = delete;
    Localisation& operator=(const Localisation&) = delete;

    // Installs the translators of lang (removing those of the other language).
    void apply(Language lang);
    Language language() const { return language_; }
    bool applied() const { return applied_; }

private:
    void removeTranslators();

    Language language_ = Language::Ukrainian;
    bool applied_ = false;
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
};

}  // namespace quorin::app
