#include "OverviewPages.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/editor/Bilingual.h"
#include "app/editor/EditorHost.h"
#include "app/editor/FieldCheck.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/OverviewScreensaver.h"
#include "app/editor/PageStack.h"
#include "app/editor/ZonePanels.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/ZoneAndMask.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;
using config::SettingKind;

const QColor kNormalColour = Qt::white;

// A field without a label of its own on a line that has one: the line's label names it too.
constexpr const char* kLineLabel = "quorinLineLabel";

// The systems' boxes of the wireless overview, for systems 1 to 4.
constexpr const char* kSystemBoxes[] = {"sGroupBox_XRX", "sGroupBox_Ajax", "sGroupBox_RL1",
                                        "sGroupBox_aSMOKE"};

// The twelve address edits that "Local" unlocks.
constexpr const char* kAddressParts[] = {"INT", "GW", "MS"};

// Controls of the English-hidden X4 box that are not settings.
constexpr const char* kHiddenExtras[] = {"sLabel318", "sComboBox1"};
// The boxes of the two SIM cards hold the same fields under the same labels.
constexpr const char* kSimBoxes[] = {"sGroupBox_Sim1", "sGroupBox_Sim2"};

// What the X4 connector carries, as the settings say (display only).
constexpr Bi kX4Items[] = {
    {"нічого", "nothing"},
    {"модуль WiFi", "WiFi module"},
    {"модуль Ethernet", "Ethernet module"},
    {"RS-485 (MODBUS)", "RS-485 (MODBUS)"},
};

// Password edits with their "Показати" button on the same line.
struct Reveal {
    const char* setting;
    const char* button;
};
constexpr Reveal kReveals[] = {
    {"EeAdr_PassInstalator", "BitBtn_PassWiev"},
    {"AdvEdit_SIM_PIN", "PNGButtonPinCode"},
};

// "CID in CH": three code edits (event, group, zone) before each event's channel list. They are a
// reminder for the installer; no record and no operation holds them.
constexpr int kEventRows = 8;
constexpr int kFirstEventEdit = 2;  // sEdit2 … sEdit25
struct CodePart {
    Bi heading;
    const char* headingName;
    int length;
};
constexpr CodePart kCodeParts[] = {
    {{"Код події", "Event code"}, "sLabel61", 4},
    {{"Група", "Group"}, "sLabel62", 2},
    {{"Зона", "Zone"}, "sLabel63", 3},
};

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

Bi Texts(const std::string& uk, const std::string& en) {
    return {uk, en};
}

Bi Texts(config::TextPair pair) {
    return {pair.uk, pair.en};
}

// A width that shows `chars` characters of the widget's font, so that short codes get short
// edits and long texts stay within a 1280-pixel window.
int WidthFor(const QWidget* w, int chars) {
    return w->fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::clamp(chars, 3, 40) + 14;
}

QHBoxLayout* LineLayout(QWidget* line) {
    return static_cast<QHBoxLayout*>(line->layout());
}

// Puts w on the line, before its closing stretch.
void AddToLine(QWidget* line, QWidget* w) {
    QHBoxLayout* layout = LineLayout(line);
    layout->insertWidget(layout->count() - 1, w);
}

QLabel* NewLabel(QWidget* parent, std::string_view name, Bi text) {
    auto* label = new QLabel(parent);
    if (!name.empty())
        label->setObjectName(Name(name));
    SetTexts(label, text);
    return label;
}

// The control a setting's kind calls for, named by the setting, with its limit or items.
QWidget* NewField(const config::SettingInfo& info, QWidget* parent) {
    QWidget* field = nullptr;
    switch (info.kind) {
        case SettingKind::Text: {
            auto* edit = new QLineEdit(parent);
            if (info.textLimit > 0)
                edit->setMaxLength(info.textLimit);
            edit->setFixedWidth(WidthFor(edit, info.textLimit > 0 ? info.textLimit : 40));
            field = edit;
            break;
        }
        case SettingKind::ItemIndex: {
            auto* list = new QComboBox(parent);
            list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            if (info.list != nullptr)
                SetItems(list, *info.list);
            field = list;
            break;
        }
        case SettingKind::Caption:
            field = new QLabel(parent);
            break;
        case SettingKind::Checked:
            break;  // buttons carry their caption; see the builder
    }
    if (field != nullptr)
        field->setObjectName(Name(info.name));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        CheckNamedField(edit);
    return field;
}

// A new line of a box's grid: the label (when there is one) in the first column, the line's
// fields in the second.
QWidget* NewLine(QGroupBox* box, QLabel* label) {
    auto* line = new QWidget(box);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = NextRow(box);
    if (label != nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(line, row, 1);
    } else {
        grid->addWidget(line, row, 0, 1, 2);
    }
    return line;
}

// A code column of "CID in CH" is as wide as its edit needs and as its heading is in either
// language, so that a heading never runs into the next; heading and edits share the width.
int PartWidth(const QWidget* w, const CodePart& part) {
    const QFontMetrics metrics = w->fontMetrics();
    const int heading = std::max(metrics.horizontalAdvance(Utf8(part.heading.uk)),
                                 metrics.horizontalAdvance(Utf8(part.heading.en)));
    return std::max(WidthFor(w, part.length), heading + metrics.averageCharWidth());
}

// The headings over the code edits and the channel lists of "CID in CH".
void AddEventHeadings(QGroupBox* box) {
    auto* headings = new QWidget(box);
    headings->setObjectName(QStringLiteral("sPanel_EvToChHeadings"));
    auto* layout = new QHBoxLayout(headings);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const CodePart& part : kCodeParts) {
        QLabel* heading = NewLabel(headings, part.headingName, part.heading);
        heading->setFixedWidth(PartWidth(heading, part));
        layout->addWidget(heading);
    }
    layout->addWidget(NewLabel(headings, "sLabel27", {"Канал", "Channel"}));
    layout->addStretch();
    static_cast<QGridLayout*>(box->layout())->addWidget(headings, NextRow(box), 1);
}

// Before an event's channel list: its three code edits, named by the line's label.
void AddEventCodes(std::string_view setting, QWidget* line, QLabel* lineLabel) {
    constexpr std::string_view kPrefix = "sComboBox_EV_CID_CH_";
    if (setting.substr(0, kPrefix.size()) != kPrefix)
        return;
    const int k = Name(setting.substr(kPrefix.size())).toInt();
    if (k < 1 || k > kEventRows)
        return;
    for (std::size_t p = 0; p < std::size(kCodeParts); ++p) {
        auto* edit = new QLineEdit(line);
        edit->setObjectName(
            QStringLiteral("sEdit%1").arg(kFirstEventEdit + 3 * (k - 1) + static_cast<int>(p)));
        edit->setMaxLength(kCodeParts[p].length);
        edit->setFixedWidth(PartWidth(edit, kCodeParts[p]));
        AddToLine(line, edit);
        if (lineLabel != nullptr)
            edit->setProperty(kLineLabel, QVariant::fromValue<QObject*>(lineLabel));
    }
}

}  // namespace

OverviewPages::OverviewPages(const EditorContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    setObjectName(QStringLiteral("OverviewPages"));
    build();
    addExtras();

    if (auto* system = find<QComboBox>("EeAdr_TypeWireless"))
        connect(system, &QComboBox::currentIndexChanged, this, &OverviewPages::applyWirelessSystem);
    for (const char* name : {"_fff_SC_none", "_eee_EnWiFi", "_eee_EnETH", "_eee_EnChRS485"}) {
        if (auto* b = find<QAbstractButton>(name))
            connect(b, &QAbstractButton::toggled, this, &OverviewPages::applyNetworkChoice);
    }
    // "Local" and "Включити Х4" share the handler that unlocks the addresses.
    if (auto* local = find<QAbstractButton>("_eee_WiFiDHCP"))
        connect(local, &QAbstractButton::toggled, this, &OverviewPages::applyAddressing);
    if (auto* x4 = find<QAbstractButton>("_eee_X4_SG"))
        connect(x4, &QAbstractButton::clicked, this, &OverviewPages::applyAddressing);

    applyWirelessSystem();
    applyNetworkChoice();
    applyAddressing();
}

template <class T>
T* OverviewPages::find(const char* name) const {
    return context_.pages.findChild<T*>(QLatin1String(name));
}

void OverviewPages::build() {
    PageStack* pages = &context_.pages;
    const auto views = config::SettingViews();
    for (const config::PageBox& pageBox : config::PageBoxes()) {
        QWidget* page = pages->content(PageStack::PageName(pageBox.treeNode));
        if (page == nullptr)
            continue;
        if (pageBox.name.empty()) {
            // An explanation standing on the page itself.
            auto* note = new QLabel(page);
            note->setObjectName(Name(pageBox.noteName));
            note->setWordWrap(true);
            SetTexts(note, Texts(pageBox.note));
            auto* layout = static_cast<QBoxLayout*>(page->layout());
            layout->insertWidget(layout->count() - 1, note);
            continue;
        }
        const QByteArray boxName = Name(pageBox.name).toLatin1();
        QGroupBox* box = AddBox(page, boxName.constData(), Texts(pageBox.caption));
        if (pageBox.name == "sGroupBox3")
            AddEventHeadings(box);

        QWidget* line = nullptr;
        QLabel* lineLabel = nullptr;
        for (const config::SettingView& view : views) {
            if (view.box != pageBox.name)
                continue;
            const config::SettingInfo& info = config::Setting(view.id);
            const Bi label = Texts(view.labelUk, view.labelEn);
            if (info.kind == SettingKind::Checked) {
                const QByteArray name = Name(info.name).toLatin1();
                if (info.radioGroup.empty())
                    AddCheck(box, name.constData(), label);
                else
                    AddRadio(box, name.constData(), label);
                line = nullptr;
                continue;
            }
            QLabel* ownLabel = nullptr;
            if (!view.sameLine || line == nullptr) {
                lineLabel = view.labelUk.empty() ? nullptr : NewLabel(box, view.labelName, label);
                line = NewLine(box, lineLabel);
                line->setObjectName(Name(info.name) + QLatin1String("_Line"));
                ownLabel = lineLabel;
            } else if (!view.labelUk.empty()) {
                ownLabel = NewLabel(line, view.labelName, label);
                AddToLine(line, ownLabel);
            }
            AddEventCodes(info.name, line, ownLabel);
            QWidget* field = NewField(info, line);
            AddToLine(line, field);
            if (ownLabel != nullptr)
                ownLabel->setBuddy(field);
            else if (lineLabel != nullptr)
                field->setProperty(kLineLabel, QVariant::fromValue<QObject*>(lineLabel));
            else
                NameAfterBox(field);
            if (!view.unitUk.empty())
                AddToLine(line, NewLabel(line, {}, Texts(view.unitUk, view.unitEn)));
            for (const Reveal& reveal : kReveals) {
                if (info.name == reveal.setting) {
                    auto* button = new QPushButton(line);
                    button->setObjectName(QLatin1String(reveal.button));
                    SetTexts(button, {"Показати", "Show"});
                    AddToLine(line, button);
                }
            }
        }
        if (pageBox.name == "sGroupBox_ZN_AND") {
            andPanels_ = new ZonePanels("sPanel_AD_", box);
            andPanels_->setObjectName(QStringLiteral("sPanel_ZonesAnd"));
            static_cast<QGridLayout*>(box->layout())
                ->addWidget(andPanels_, NextRow(box), 0, 1, 2, Qt::AlignLeft);
            connect(andPanels_, &ZonePanels::clicked, this, &OverviewPages::toggleAndZone);
        }
        if (!pageBox.note.empty()) {
            const QByteArray noteName = Name(pageBox.noteName).toLatin1();
            AddNote(box, noteName.isEmpty() ? nullptr : noteName.constData(), Texts(pageBox.note));
        }
        if (pageBox.hiddenInEnglish)
            box->setProperty("quorinHiddenInEnglish", true);
    }
}

void OverviewPages::addExtras() {
    // What the X4 connector carries, beside the switch that enables it.
    if (auto* x4 = find<QGroupBox>("sGroupBox52")) {
        auto* carried = new QComboBox(x4);
        carried->setObjectName(QStringLiteral("sComboBox1"));
        SetItems(carried, kX4Items);
        carried->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        carried->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        carried->setEnabled(false);  // it follows the settings; nothing of its own is stored
        AddLabelled(x4, carried, "sLabel318", {"До Х4 підключено:", "Connected to X4:"});
    }

    // The screensaver pictures that Ctrl+M shows.
    if (context_.screensaver != nullptr)
        new ScreensaverView(context_.configuration, context_.binding, context_.screensaver);
}

void OverviewPages::beforeShown(int position) {
    switch (position) {
        case tree::kWireless:
            applyWirelessSystem();
            break;
        case tree::kAdditional:
            applyNetworkChoice();
            applyAddressing();
            break;
        case tree::kOther:
            paintAndPanels();
            break;
        default:
            break;
    }
}

void OverviewPages::applyWirelessSystem() {
    const auto* system = find<QComboBox>("EeAdr_TypeWireless");
    const int current = system != nullptr ? system->currentIndex() : 0;
    for (int s = 1; s <= static_cast<int>(std::size(kSystemBoxes)); ++s) {
        if (auto* box = find<QGroupBox>(kSystemBoxes[s - 1]))
            box->setVisible(current == s);
    }
}

void OverviewPages::applyNetworkChoice() {
    auto checked = [this](const char* name) {
        const auto* b = find<QAbstractButton>(name);
        return b != nullptr && b->isChecked();
    };
    const bool wifi = checked("_eee_EnWiFi");
    const bool ethernet = checked("_eee_EnETH") && !wifi;
    if (auto* box = find<QGroupBox>("sPNL_WiFi"))
        box->setVisible(wifi);
    if (auto* box = find<QGroupBox>("sPNL_Ether"))
        box->setVisible(ethernet);
    if (auto* carried = find<QComboBox>("sComboBox1")) {
        const int item = checked("_eee_EnChRS485") ? 3 : wifi ? 1 : ethernet ? 2 : 0;
        carried->setCurrentIndex(item);
    }
}

void OverviewPages::applyAddressing() {
    const auto* local = find<QAbstractButton>("_eee_WiFiDHCP");
    const bool enabled = local != nullptr && local->isChecked();
    for (const char* part : kAddressParts) {
        for (int b = 1; b <= 4; ++b) {
            const QString name = QStringLiteral("EeAdr_IP_%1_p%2").arg(QLatin1String(part)).arg(b);
            if (auto* edit = context_.pages.findChild<QLineEdit*>(name))
                edit->setEnabled(enabled);
        }
    }
}

void OverviewPages::paintAndPanels() {
    if (andPanels_ == nullptr)
        return;
    andPanels_->setColours(kNormalColour, context_.host.zoneHighlightColour());
    const auto mask =
        config::DecodeZoneAndMask(context_.configuration.document().Entry(ArrayId::RAM_ZN_AND, 0));
    // A mask a stopped read did not receive shows no zone of it.
    const bool notRead = context_.configuration.entryNotRead(ArrayId::RAM_ZN_AND, 0);
    for (int k = 0; k < ZonePanels::kPanels; ++k)
        andPanels_->setHighlighted(k, !notRead && ((mask.fields >> k) & 1U) != 0);
}

void OverviewPages::toggleAndZone(int k) {
    config::ConfigDocument& doc = context_.configuration.document();
    const auto toggled = config::ToggleZoneInAndMask(doc.Entry(ArrayId::RAM_ZN_AND, 0), k);
    if (!toggled)
        return;  // the mask's byte is damaged: there is no bit to flip
    doc.SetEntry(ArrayId::RAM_ZN_AND, 0, *toggled);
    const auto mask = config::DecodeZoneAndMask(*toggled);
    const bool added = ((mask.fields >> k) & 1U) != 0;
    andPanels_->setHighlighted(k, added);
    context_.configuration.history().record(ZoneInAndConditionStep(k + 1, added),
                                            config::tree::kOther);
}

void OverviewPages::retranslate() {
    const bool english = context_.host.language() == Language::English;
    QWidget* root = &context_.pages;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->property("quorinHiddenInEnglish").toBool())
            w->setVisible(!english);
        // Fields that share their line's label are announced by it.
        const QVariant label = w->property(kLineLabel);
        if (label.isValid()) {
            if (auto* l = qobject_cast<QLabel*>(label.value<QObject*>()))
                w->setAccessibleName(l->text().remove(QLatin1Char('&')).simplified());
        }
    }
    for (const char* name : kHiddenExtras) {
        if (auto* w = find<QWidget>(name))
            w->setVisible(!english);
    }
    // A screen reader tells the two cards' fields apart: each is announced with its card.
    for (const char* name : kSimBoxes) {
        auto* box = find<QGroupBox>(name);
        if (box == nullptr)
            continue;
        const QString card =
            box->title().remove(QLatin1Char('&')).simplified() + QStringLiteral(": ");
        for (QWidget* w : box->findChildren<QWidget*>()) {
            const bool field =
                qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr;
            if (field && !w->accessibleName().isEmpty() && !w->accessibleName().startsWith(card))
                w->setAccessibleName(card + w->accessibleName());
        }
    }
}

}  // namespace quorin::app::editor
