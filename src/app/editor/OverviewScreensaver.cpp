/*
 * Turns hex texts into screensaver images and shows them in a group box. ScreensaverImage paints
 * one text as a 128 × 8 black-on-white image. ScreensaverView fills the box's grid with four
 * numbered, framed labels and redraws all of them from the document on the box's show events. It
 * also redraws when the binding reports a stored EeAdr_Zastavka_ setting while the box is visible.
 * On a language change it renames the labels for screen readers.
 */
#include "OverviewScreensaver.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include "app/editor/Bilingual.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/OpenConfiguration.h"
#include "common/HexText.h"
#include "config/ConfigDocument.h"

namespace quorin::app::editor {

namespace {

// Three screen pixels per display dot: the 128-dot line fits beside the tree at 1280 pixels.
constexpr int kScale = 3;

// The name carries the prefix the stored handler filters on, so a write to any picture redraws all
// four.
QString PictureSetting(int p) {
    return QStringLiteral("EeAdr_Zastavka_%1").arg(p);
}

}  // namespace

QImage ScreensaverImage(const QString& hex) {
    // Only set bits are painted on the white fill, so a column whose byte cannot be read stays
    // blank.
    QImage image(kScreensaverColumns, kScreensaverRows, QImage::Format_RGB32);
    image.fill(Qt::white);
    // One character for one: a character outside Latin-1 becomes '?', which is no hex digit.
    const QByteArray text = hex.toLatin1();
    const std::string_view digits(text.constData(), static_cast<std::size_t>(text.size()));
    for (int c = 0; c < kScreensaverColumns; ++c) {
        const std::optional<std::uint8_t> byte =
            ParseHexByte(digits, 2 * static_cast<std::size_t>(c) + 1);
        // A pair that does not parse leaves only its own column white; the other columns still
        // draw.
        if (!byte)
            continue;
        // Each of the byte's eight bits gives one dot; for example, byte 0x81 sets dots 0 and 7,
        // the column's two ends.
        for (int dot = 0; dot < kScreensaverRows; ++dot) {
            if ((*byte >> dot) & 1)
                image.setPixel(c, dot, qRgb(0, 0, 0));
        }
    }
    return image;
}

ScreensaverView::ScreensaverView(const OpenConfiguration& configuration, DocumentBinding& binding,
                                 QGroupBox* box)
    : QObject(box), configuration_(configuration), box_(box) {
    setObjectName(QStringLiteral("ScreensaverView"));
    SetTexts(box, {"Картинки заставки дисплея", "Display screensaver pictures"});
    // Uses a grid the box already has; a box with no layout gets a new one.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr)
        grid = new QGridLayout(box);
    for (int p = 0; p < kScreensaverPictures; ++p) {
        auto* number = new QLabel(QString::number(p + 1), box);
        auto* picture = new QLabel(box);
        picture->setObjectName(QStringLiteral("ImageScreensaver_%1").arg(p));
        picture->setFrameShape(QFrame::Box);
        // That is 128 × 3 + 2 = 386 by 8 × 3 + 2 = 26 pixels: the scaled image plus room for the
        // frame.
        picture->setFixedSize(kScreensaverColumns * kScale + 2, kScreensaverRows * kScale + 2);
        grid->addWidget(number, p, 0);
        grid->addWidget(picture, p, 1, Qt::AlignLeft);
        pictures_[static_cast<std::size_t>(p)] = picture;
    }
    // Column 2 takes the spare width, so the fixed-size pictures stay against the left edge.
    grid->setColumnStretch(2, 1);
    namePictures();
    box->installEventFilter(this);
    // Writes made while the box is hidden are skipped; the next show event redraws from the
    // document.
    connect(&binding, &DocumentBinding::stored, this, [this](const QString& setting) {
        if (setting.startsWith(QLatin1String("EeAdr_Zastavka_")) && !box_->isHidden())
            refresh();
    });
}

void ScreensaverView::namePictures() {
    for (std::size_t p = 0; p < pictures_.size(); ++p)
        pictures_[p]->setAccessibleName(QStringLiteral("%1 %2").arg(box_->title()).arg(p + 1));
}

void ScreensaverView::refresh() {
    const config::ConfigDocument& doc = configuration_.document();
    for (int p = 0; p < kScreensaverPictures; ++p) {
        const QByteArray name = PictureSetting(p).toLatin1();
        // A setting the document lacks becomes an empty text, drawn as a blank picture.
        const std::string hex =
            doc.Text(std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
                .value_or(std::string());
        const QImage image =
            ScreensaverImage(QString::fromLatin1(hex.data(), static_cast<qsizetype>(hex.size())));
        // The fast transformation does no smoothing, so each dot becomes a sharp 3 × 3 block.
        pictures_[static_cast<std::size_t>(p)]->setPixmap(QPixmap::fromImage(
            image.scaled(image.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
}

bool ScreensaverView::eventFilter(QObject* watched, QEvent* event) {
    // ShowToParent too: Ctrl+M shows the box while another page may be in front.
    if (watched == box_ && (event->type() == QEvent::Show || event->type() == QEvent::ShowToParent))
        refresh();
    // The pictures are named after the box, whose caption a switch has laid by now.
    if (watched == box_ && event->type() == QEvent::LanguageChange)
        namePictures();
    // Every event is passed on; the filter only watches.
    return QObject::eventFilter(watched, event);
}

}  // namespace quorin::app::editor
