/*
 * Builds the editor's pages and maps tree node positions to them. kNodePages names the page of
 * each container node by exact position, and kRecordRanges names the page shared by a run of
 * record nodes. The constructor builds every page through addPage into pages_, keyed by the scroll
 * box's object name. Headings keep their untranslated source text, and retranslate turns it into
 * the current language at start-up and on each LanguageChange. showNode resolves a position to its
 * page, writes the entity's number on record pages and makes that page current.
 */
#include "PageStack.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/SettingsCatalogue.h"
#include "config/records/ExpanderRecord.h"
#include "config/records/OutputRecord.h"

namespace quorin::app {

namespace {

namespace tree = config::tree;

// Node ranges of the record pages: first node, last node, page.
struct RecordRange {
    // Both bounds are inclusive: the zone range covers kFirstZone through kFirstZone + 63, which
    // is 64 nodes.
    int first;
    int last;
    const char* page;
};

// Most record nodes start one past their section node, which kNodePages maps to the section's
// overview page. For example, kGroups itself shows sTabSheet_FirstGR, while kGroups + 1 through
// kGroups + 8 show sTabSheet_GROUPES.
constexpr RecordRange kRecordRanges[] = {
    {tree::kFirstZone, tree::kFirstZone + 63, "sTabSheet_Zones"},
    {tree::kGroups + 1, tree::kGroups + 8, "sTabSheet_GROUPES"},
    {tree::kOutputs + 1, tree::kOutputs + 8, "sTabSheet_Outputs"},
    {tree::kUsers + 1, tree::kUsers + 64, "sTabSheet_USERS"},
    {tree::kNotification + 1, tree::kNotification + 8, "sTabSheet_PHONE"},
    {tree::kWireless + 1, tree::kWireless + 64, "sTabSheet_Wireless"},
    {tree::kExpanders + 1, tree::kExpanders + 7, "sTabSheet_Extendet"},
    {tree::kSchedules + 1, tree::kSchedules + 24, "sTabSheet_Sheduls"},
};

struct NodePage {
    int position;
    const char* page;
};

// Matched by exact position only; each entry is the page of one container node.
constexpr NodePage kNodePages[] = {
    {tree::kConfiguration, "sTabSheet_FirstConfiguration"},
    {tree::kZones, "sTabSheet_FirstZones"},
    {tree::kGroups, "sTabSheet_FirstGR"},
    {tree::kOutputs, "sTabSheet_FirstOutputs"},
    {tree::kAccess, "sTabSheet_FirstDostup"},
    {tree::kUsers, "sTabSheet_FirstUSERS"},
    {tree::kCommunicator, "sTabSheet_FirstKomm"},
    {tree::kGprs, "sTabSheet_GPRS"},
    {tree::kNotification, "sTabSheet_AVTONOM"},
    {tree::kAdditional, "sTabSheet_Ethernet"},
    {tree::kWireless, "sTabSheet_FirstWireless"},
    {tree::kExpanders, "sTabSheet_FirstExtendet"},
    {tree::kSchedules, "sTabSheet_FirstSheduls"},
    {tree::kOther, "sTabSheet_FirstAnother"},
    {tree::kGuardTour, "sTabSheet_KNS"},
    {tree::kCidInChannels, "sTabSheet_EV_TO_CH"},
};

// Returns the first range that holds the position, or null when none does.
const RecordRange* RangeOf(int position) {
    for (const RecordRange& range : kRecordRanges) {
        if (position >= range.first && position <= range.last)
            return &range;
    }
    return nullptr;
}

}  // namespace

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("sPageControl"));
    // Overview pages with their headings.
    addPage("sTabSheet_FirstConfiguration", "sLabelConfigStart", QT_TR_NOOP("КОНФІГУРАЦІЯ"));
    addPage("sTabSheet_FirstZones", "sLabel_FrstZn", QT_TR_NOOP("ЗОНИ"));
    addPage("sTabSheet_FirstGR", "sLabel_FrsGr", QT_TR_NOOP("ГРУПИ ОХОРОНИ"));
    addPage("sTabSheet_FirstOutputs", "sLabel_FrstOutputs", QT_TR_NOOP("ВИХОДИ"));
    addPage("sTabSheet_FirstDostup", "sLabel_FrstAccess",
            QT_TR_NOOP("ДОСТУП ТА ПРИСТРОЇ КЕРУВАННЯ"));
    addPage("sTabSheet_FirstUSERS", "sLabel_FrstUser",
            QT_TR_NOOP("КОРИСТУВАЧІ (паролі, брелоки, таймери і т.п.)"));
    addPage("sTabSheet_FirstKomm", "sLabel_FrstComm", QT_TR_NOOP("КОМУНІКАТОР"));
    addPage("sTabSheet_GPRS", "sLabel_FrstGprs", QT_TR_NOOP("Налаштування передачі на ПЦН"));
    addPage("sTabSheet_AVTONOM", "sLabel_FrstAvtonom", QT_TR_NOOP("ОПОВІЩЕННЯ КОРИСТУВАЧІВ"));
    addPage("sTabSheet_Ethernet", "sLabel_FrstEthernet", QT_TR_NOOP("ДОДАТКОВО"));
    addPage("sTabSheet_FirstWireless", "sLabel_FrstWireless", QT_TR_NOOP("БЕЗПРОВІДКА"));
    addPage("sTabSheet_FirstExtendet", "sLabel_FrstExtenders",
            QT_TR_NOOP("РОЗШИРЕННЯ ПРОВІДНИХ КАНАЛІВ"));
    addPage("sTabSheet_FirstSheduls", "sLabel_FrstShedulsls", QT_TR_NOOP("РОЗКЛАДИ"));
    addPage("sTabSheet_FirstAnother", "sLabel_FrstAnoth", QT_TR_NOOP("ІНШЕ"));
    addPage("sTabSheet_KNS", "sLabel_FrstKns", QT_TR_NOOP("КОНТРОЛЬ НЕСЕННЯ СЛУЖБИ"));
    addPage("sTabSheet_EV_TO_CH", "sLabel_FrstChane", QT_TR_NOOP("ПОДІЇ ЯКІ СТВОРЮЮТЬ КАНАЛИ"));
    // Record pages: their section's heading and the entity's number.
    addPage("sTabSheet_Zones", nullptr, QT_TR_NOOP("ЗОНИ"), "sLabel1_ZonNomer");
    addPage("sTabSheet_GROUPES", nullptr, QT_TR_NOOP("ГРУПИ ОХОРОНИ"), "sLabel_GR_TEXT");
    addPage("sTabSheet_Outputs", nullptr, QT_TR_NOOP("ВИХОДИ"), "sLabel_NameOut");
    addPage("sTabSheet_USERS", nullptr, QT_TR_NOOP("КОРИСТУВАЧІ (паролі, брелоки, таймери і т.п.)"),
            "sLabel_Users");
    addPage("sTabSheet_PHONE", nullptr, QT_TR_NOOP("ОПОВІЩЕННЯ КОРИСТУВАЧІВ"), "sLabel_PHONE");
    addPage("sTabSheet_Wireless", nullptr, QT_TR_NOOP("БЕЗПРОВІДКА"), "sLabelSnsNum");
    addPage("sTabSheet_Extendet", nullptr, QT_TR_NOOP("РОЗШИРЕННЯ ПРОВІДНИХ КАНАЛІВ"),
            "sLabel_Extendet");
    addPage("sTabSheet_Sheduls", nullptr, QT_TR_NOOP("РОЗКЛАДИ"), "sLabel_Sheduls");
    // Headings are empty until this first retranslate.
    retranslate();
    // The configuration overview is current until the tree selects another node.
    setCurrentWidget(page(QStringLiteral("sTabSheet_FirstConfiguration")));
}

void PageStack::addPage(const char* name, const char* headingName, const char* headingText,
                        const char* numberName) {
    Page p;
    p.scroll = new QScrollArea(this);
    p.scroll->setObjectName(QLatin1String(name));
    // The content follows the viewport's width, so the word-wrapped heading wraps instead of
    // scrolling sideways.
    p.scroll->setWidgetResizable(true);
    p.scroll->setFrameShape(QFrame::NoFrame);
    p.scroll->setFocusPolicy(Qt::NoFocus);  // no invisible stop for Tab
    // The content has no parent here; setWidget below hands it to the scroll box.
    p.content = new QWidget;
    p.content->setObjectName(QLatin1String(name) + QLatin1String("_Content"));
    auto* layout = new QVBoxLayout(p.content);
    p.heading = new QLabel(p.content);
    p.heading->setObjectName(headingName != nullptr
                                 ? QString::fromLatin1(headingName)
                                 : QLatin1String(name) + QLatin1String("_Heading"));
    QFont font = p.heading->font();
    font.setBold(true);
    // The heading is 1.4 times the default size, e.g. 9 points becomes 12.6.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    p.heading->setFont(font);
    p.heading->setWordWrap(true);
    // Only the pointer is kept; the callers pass string literals, which live for the whole
    // program.
    p.headingText = headingText;
    layout->addWidget(p.heading);
    if (numberName != nullptr) {
        p.number = new QLabel(p.content);
        p.number->setObjectName(QLatin1String(numberName));
        layout->addWidget(p.number);
    }
    // The stretch after the heading and number keeps them at the top of the page.
    layout->addStretch();
    p.scroll->setWidget(p.content);
    addWidget(p.scroll);
    pages_.insert(QLatin1String(name), p);
}

void PageStack::setContentsEnabled(bool enabled) {
    for (Page& p : pages_)
        p.content->setEnabled(enabled);
}

void PageStack::retranslate() {
    // tr runs in PageStack's context, which is where the QT_TR_NOOP texts above were marked.
    for (Page& p : pages_)
        p.heading->setText(tr(p.headingText));
}

void PageStack::changeEvent(QEvent* event) {
    // Catching the event here keeps every heading in step with the installed translator.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QStackedWidget::changeEvent(event);
}

// Exact container positions are checked before the record ranges.
QString PageStack::PageName(int position) {
    for (const NodePage& np : kNodePages) {
        if (np.position == position)
            return QLatin1String(np.page);
    }
    if (const RecordRange* range = RangeOf(position))
        return QLatin1String(range->page);
    // The empty name matches no page, so showNode ignores positions outside the tree.
    return {};
}

QScrollArea* PageStack::page(const QString& name) const {
    const auto it = pages_.constFind(name);
    return it == pages_.constEnd() ? nullptr : it->scroll;
}

QWidget* PageStack::content(const QString& name) const {
    const auto it = pages_.constFind(name);
    return it == pages_.constEnd() ? nullptr : it->content;
}

QString PageStack::currentPageName() const {
    // The current widget is a scroll box, whose object name is the page name.
    return currentWidget() != nullptr ? currentWidget()->objectName() : QString();
}

void PageStack::showNode(int position) {
    const QString name = PageName(position);
    const auto it = pages_.constFind(name);
    // An unknown position leaves the current page as it is.
    if (it == pages_.constEnd())
        return;
    if (const RecordRange* range = RangeOf(position); range != nullptr && it->number != nullptr) {
        // For example, node kFirstZone + 5 gives index 5, and the label reads "6".
        const int index = position - range->first;  // the entity's index among its siblings
        // The output and expander labels come from their records' own tables.
        std::string number = std::to_string(index + 1);
        // Outputs and expanders take their label from their record tables instead of index + 1.
        if (name == QLatin1String("sTabSheet_Outputs"))
            number = config::OutputCaption(index);
        else if (name == QLatin1String("sTabSheet_Extendet"))
            number = config::ExpanderNumberLabel(index);
        it->number->setText(QString::fromStdString(number));
    }
    // The number is written before the page is made current, so the page never shows the previous
    // entity's number.
    setCurrentWidget(it->scroll);
}

}  // namespace quorin::app
