#include "GroupCaptions.h"

#include <QAbstractButton>

#include "config/ConfigDocument.h"
#include "config/records/NameSlot.h"

namespace quorin::app::editor {

QString GroupCaption(const config::ConfigDocument& document, int g) {
    const std::string name =
        config::NameTextUtf8(document.Entry(config::ArrayId::RAM_GROUPES_TEXT, g));
    if (name.empty())
        return QString::number(g + 1);
    return QString::fromStdString(name);
}

void SetGroupCaption(QAbstractButton* box, const QString& caption) {
    // A name is shown as typed: "&" in it is not a mnemonic marker.
    QString shown = caption;
    box->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setAccessibleName(caption);
}

}  // namespace quorin::app::editor
