/*
 * Builds the fixed configuration tree and maps between its items and their absolute positions.
 * build adds the items depth-first and stores each item's position both in nodes_ and in its
 * UserRole data, so node and position are inverse lookups. retranslate then sets the container
 * captions, while refreshCaptions and setEntityCaption set the entity captions from the document.
 * Every change of the current item is reported as nodeShown with the new position.
 */
#include "ConfigTree.h"

#include <QEvent>

#include "app/shell/Prompter.h"
#include "config/ConfigDocument.h"
#include "config/records/NameSlot.h"

namespace quorin::app {

namespace {

using config::ArrayId;
namespace tree = config::tree;

// Counts for each entity kind; together with the containers they make up the 263 nodes that build
// checks against kNodeCount.
constexpr int kZones = 64;
constexpr int kGroups = 8;
constexpr int kUsers = 64;
constexpr int kNotifications = 8;
constexpr int kDetectors = 64;
constexpr int kExpanders = 7;
constexpr int kSchedules = 24;
// By build order the communicator is at 150, GPRS at 151 and the notification container at 152, so
// the recipients start at 153.
constexpr int kFirstNotification = 153;

const char* const kOutputCaptions[] = {
    "1 - BELL (S1)",   "2 - PG1 (S2)",   "3 - PG2 (DET)",  "4 - PG3 (FLT)",
    "5 - RELAY (PG1)", "6 - PGM6 (PG2)", "7 - PGM7 (LED)", "8 - PGM8",
};

// The nodes whose captions are names, with the array that holds the names.
struct NamedNodes {
    // Position of the first node in the range.
    int first;
    int count;
    ArrayId names;
};

// These ranges also let setEntityCaption turn a position back into an entity number.
constexpr NamedNodes kNamedNodes[] = {
    {tree::kFirstZone, kZones, ArrayId::RAM_ZONES_TEXT},
    {tree::kGroups + 1, kGroups, ArrayId::RAM_GROUPES_TEXT},
    {tree::kUsers + 1, kUsers, ArrayId::RAM_USERS_TEXT},
    {kFirstNotification, kNotifications, ArrayId::RAM_PHONES_TEXT},
    {tree::kWireless + 1, kDetectors, ArrayId::RAM_SENSORS_TEXT},
    {tree::kExpanders + 1, kExpanders, ArrayId::RAM_EXTENDERS_TEXT},
};

}  // namespace

ConfigTree::ConfigTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("sTreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click acts on node 0 alone; branches open with their arrow or the keys.
    setExpandsOnDoubleClick(false);
    build();
    retranslate();
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // When the selection is cleared to no item, nothing is emitted.
                if (current != nullptr)
                    emit nodeShown(position(current));
            });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Double-clicking node 0 collapses the whole tree; double clicks on other nodes do
        // nothing.
        if (position(item) == tree::kConfiguration)
            collapseAll();
    });
}

void ConfigTree::build() {
    nodes_.reserve(kNodeCount);
    // The position stored is the item's index in nodes_, so positions follow the order of the add
    // calls.
    auto add = [this](QTreeWidgetItem* parent, const QString& caption) {
        auto* item = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
        item->setText(0, caption);
        item->setData(0, Qt::UserRole, static_cast<int>(nodes_.size()));
        nodes_.push_back(item);
        return item;
    };
    auto numbered = [&](QTreeWidgetItem* parent, const QString& pattern, int count) {
        for (int n = 1; n <= count; ++n)
            add(parent, pattern.arg(n));
    };

    // Containers are added with empty captions, which retranslate fills in afterwards.
    add(nullptr, {});  // 0 Конфігурація
    numbered(add(nullptr, {}), QStringLiteral("Зона %1"), kZones);
    numbered(add(nullptr, {}), QStringLiteral("Група %1"), kGroups);
    QTreeWidgetItem* outputs = add(nullptr, {});
    for (const char* caption : kOutputCaptions)
        add(outputs, QString::fromLatin1(caption));
    add(nullptr, {});  // 84 Доступ
    numbered(add(nullptr, {}), QStringLiteral("Користувач %1"), kUsers);
    QTreeWidgetItem* communicator = add(nullptr, {});
    add(communicator, QStringLiteral("GPRS"));
    numbered(add(communicator, {}), QStringLiteral("Оповіщення %1"), kNotifications);
    add(communicator, {});  // 161 Додатково
    numbered(add(nullptr, {}), QStringLiteral("Сповіщувач %1"), kDetectors);
    numbered(add(nullptr, {}), QStringLiteral("%1"), kExpanders);
    numbered(add(nullptr, {}), QStringLiteral("%1"), kSchedules);
    QTreeWidgetItem* other = add(nullptr, {});
    add(other, {});  // 261 КНС
    add(other, QStringLiteral("CID in CH"));
    // Any change to the counts or to the layout above shifts every later position and breaks this
    // check.
    Q_ASSERT(static_cast<int>(nodes_.size()) == kNodeCount);
}

void ConfigTree::retranslate() {
    const struct {
        int position;
        QString caption;
    } containers[] = {
        {tree::kConfiguration, tr("Конфігурація")},
        {tree::kZones, tr("Зони")},
        {tree::kGroups, tr("Групи")},
        {tree::kOutputs, tr("Виходи")},
        {tree::kAccess, tr("Доступ")},
        {tree::kUsers, tr("Користувачі")},
        {tree::kCommunicator, tr("Комунікатор")},
        {tree::kNotification, tr("Автономний")},
        {tree::kAdditional, tr("Додатково")},
        {tree::kWireless, tr("Безпровідка")},
        {tree::kExpanders, tr("Розширювачі")},
        {tree::kSchedules, tr("Розклади")},
        {tree::kOther, tr("Інше")},
        {tree::kGuardTour, tr("КНС")},
    };
    // Only container nodes are touched here, so entity names set from the document survive a
    // language change.
    for (const auto& c : containers)
        nodes_[static_cast<std::size_t>(c.position)]->setText(0, c.caption);
}

void ConfigTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QTreeWidget::changeEvent(event);
}

QTreeWidgetItem* ConfigTree::node(int position) const {
    // An out-of-range position gives nullptr, which level, showNodeByPosition and setEntityCaption
    // treat as nothing to do.
    if (position < 0 || position >= kNodeCount)
        return nullptr;
    return nodes_[static_cast<std::size_t>(position)];
}

int ConfigTree::position(const QTreeWidgetItem* item) const {
    // Items of another tree are refused, so their stored data is not mistaken for a position in
    // this one.
    if (item == nullptr || item->treeWidget() != this)
        return -1;
    return item->data(0, Qt::UserRole).toInt();
}

int ConfigTree::selectedPosition() const {
    return position(currentItem());
}

int ConfigTree::level(int position) const {
    int depth = 0;
    // Counts parents up to the top level; an unknown position gives 0.
    for (const QTreeWidgetItem* item = node(position); item && item->parent();
         item = item->parent())
        ++depth;
    return depth;
}

void ConfigTree::showNodeByPosition(int position) {
    QTreeWidgetItem* item = node(position);
    if (item == nullptr)
        return;
    // Selecting the item that is already current raises no currentItemChanged, so the signal is
    // emitted directly to show the page again.
    if (currentItem() == item)
        emit nodeShown(position);
    else
        setCurrentItem(item);
    scrollToItem(item);
    setFocus();
    SystemBeep(Beep::Default);
}

void ConfigTree::resetView() {
    // As in showNodeByPosition, the page is shown again even when node 0 is already current.
    if (currentItem() == nodes_.front())
        emit nodeShown(tree::kConfiguration);
    else
        setCurrentItem(nodes_.front());
    collapseAll();
    setFocus();
}

void ConfigTree::refreshCaptions(const config::ConfigDocument& doc,
                                 const std::function<bool(int)>& notRead,
                                 const QString& notReadText) {
    for (const NamedNodes& named : kNamedNodes) {
        for (int i = 0; i < named.count; ++i) {
            const int node = named.first + i;
            // A node that the stopped read did not reach shows notReadText rather than the name
            // left over in the document.
            if (notRead && notRead(node)) {
                nodes_[static_cast<std::size_t>(node)]->setText(0, notReadText);
                continue;
            }
            const std::string name = config::NameTextUtf8(doc.Entry(named.names, i));
            setEntityCaption(node,
                             QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
    }
}

void ConfigTree::setEntityCaption(int position, const QString& name) {
    QTreeWidgetItem* item = node(position);
    if (item == nullptr)
        return;
    // A nameless entity is still a row to find and click: it shows its number.
    QString caption = name;
    // Example: a blank name at position 155, in the recipient range that starts at 153, becomes
    // the caption "3".
    if (caption.trimmed().isEmpty()) {
        for (const NamedNodes& named : kNamedNodes) {
            if (position >= named.first && position < named.first + named.count)
                caption = QString::number(position - named.first + 1);
        }
    }
    item->setText(0, caption);
}

}  // namespace quorin::app
