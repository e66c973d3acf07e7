// The labels show, diff, the compare window and the sheet give record fields are the ones the
// record pages put beside their controls: each control's accessible name (its visible label, a
// check box's own caption, or the caption of the box a lone list stands in), in both languages.

#include <QLabel>

#include "../AppTestSupport.h"
#include "config/FieldLabels.h"

namespace quorin::app::test {
namespace {

TEST_F(WindowTest, RecordFieldLabelsAreThoseOfTheRecordPages) {
    start();
    QWidget* pages = window->page(MainWindow::Page::Configuration);
    int compared = 0;
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        for (const config::FieldLabel& f : config::AllFieldLabels()) {
            if (f.field.find("..") != std::string_view::npos)
                continue;  // a family of boxes captioned by their numbers
            QWidget* control = pages->findChild<QWidget*>(
                QString::fromUtf8(f.field.data(), static_cast<qsizetype>(f.field.size())));
            if (control == nullptr || qobject_cast<QLabel*>(control) != nullptr)
                continue;  // a text shown, not a control (the output's caption, the ADC norm)
            const config::TextPair text = f.label.empty() ? f.box : f.label;
            EXPECT_EQ(control->accessibleName().toStdString(), Pick(lang, text.uk, text.en))
                << f.field;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
    window->setLanguage(Language::Ukrainian);
}

}  // namespace
}  // namespace quorin::app::test
