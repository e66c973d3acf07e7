#include "GroupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/GroupCaptions.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/ZonePanels.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/GroupRecord.h"
#include "config/records/ZoneRecord.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;

const RecordKind kKind{"sTabSheet_GROUPES",
                       tree::kGroups + 1,
                       8,
                       config::ArrayId::RAM_GROUPES_TEXT,
                       {"Група", "Group"}};

constexpr int kByteValues = 256;
constexpr int kZones = 64;

constexpr const char* kDependencyBoxes[kGroupCount] = {
    "sCheckBox_DEP_GR_1", "sCheckBox_DEP_GR_2", "sCheckBox_DEP_GR_3", "sCheckBox_DEP_GR_4",
    "sCheckBox_DEP_GR_5", "sCheckBox_DEP_GR_6", "sCheckBox_DEP_GR_7", "sCheckBox_DEP_GR_8",
};

const QColor kNormalColour = Qt::white;

}  // namespace

GroupPage::GroupPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();

    QWidget* top = AddRow(page, "sPanel_GroupTop");
    QGroupBox* group = AddBox(top, "sGroupBox16", {"Група", "Group"});
    addNameEdit(group, "EeAdr_TextGroupes", {"Назва групи", "Group name"});
    exit_ = AddList(group, "sComboBox_GR_OUT", {"Час на вихід, с", "Exit time, s"});
    SetNumbers(exit_, 0, kByteValues);
    entry_ = AddList(group, "sComboBox_GR_VHID", {"Час на вхід, с", "Entry time, s"});
    SetNumbers(entry_, 0, kByteValues);

    QGroupBox* options = AddBox(top, "sGroupBox21", {"Опції", "Options"});
    armAfterWrite_ = AddCheck(options, "sCheckBox_GR_OnArm",
                              {"Поставити на охор. після запису", "Arm after the write"});
    entryDelayWhenPartial_ =
        AddCheck(options, "_ee_gr_InStayDel",
                 {"При частковій з затримкою на вхід", "Entry delay in partial arming"});
    imHome_ = AddCheck(options, "_ee_gr_i_home", {"Режим \"Я дома\"", "\"I am home\" mode"});
    dependent_ = AddCheck(options, "_ee_gr_EnDep", {"Залежна група", "Dependent group"});

    // Last in its row, so that showing or hiding it moves no other box.
    dependencies_ = AddBox(top, "sGroupBox_Grdep", {"Залежить від груп", "Depends on groups"});
    dependencyAnd_ = AddCheck(dependencies_, "_ee_gr_DepAND",
                              {"Працює по AND (знято OR)", "Works by AND (cleared: OR)"});
    for (int g = 0; g < kGroupCount; ++g) {
        // One column: the group's own box, left out, leaves no hole.
        auto* box = new QCheckBox(dependencies_);
        box->setObjectName(QLatin1String(kDependencyBoxes[g]));
        AddWide(dependencies_, box);
        dependsOn_[static_cast<std::size_t>(g)] = box;
    }

    QWidget* bottom = AddRow(page, "sPanel_GroupBottom");
    QGroupBox* zones = AddBox(bottom, "sGroupBox_GrZones", {"Зони групи", "Zones of the group"});
    AddNote(zones, "sLabel_GrZonesNote",
            {"Натисніть номер зони, щоб додати її до групи або вилучити з групи.",
             "Click a zone's number to add it to the group or to take it out."});
    zones_ = new ZonePanels("sPanel_GZ_", zones);
    AddWide(zones, zones_);
    connect(zones_, &ZonePanels::clicked, this, &GroupPage::toggleZone);
    for (QWidget* box : {static_cast<QWidget*>(group), static_cast<QWidget*>(options),
                         static_cast<QWidget*>(dependencies_), static_cast<QWidget*>(zones)})
        PackTop(box);

    watch(std::array<QWidget*, 7>{exit_, entry_, armAfterWrite_, entryDelayWhenPartial_, imHome_,
                                  dependent_, dependencyAnd_});
    for (QAbstractButton* box : dependsOn_)
        watch(box);
}

std::vector<config::RecordProblem> GroupPage::fillFields(int index) {
    const auto decoded = config::DecodeGroup(document().Entry(ArrayId::RAM_GROUPES, index));
    const config::GroupRecord& g = decoded.fields;
    armAfterWrite_->setChecked(g.armAfterWrite);
    dependent_->setChecked(g.dependent);
    dependencyAnd_->setChecked(g.dependencyAnd);
    entryDelayWhenPartial_->setChecked(g.entryDelayWhenPartial);
    imHome_->setChecked(g.imHomeMode);
    Show(exit_, g.exitSeconds);
    Show(entry_, g.entrySeconds);
    for (int d = 0; d < kGroupCount; ++d)
        SetGroupCaption(dependsOn_[static_cast<std::size_t>(d)], GroupCaption(document(), d));
    ShowBits(dependsOn_, g.dependsOn);
    // A group cannot depend on itself: its own box is left out.
    for (QAbstractButton* box : dependsOn_)
        box->setVisible(false);
    for (int d = 0; d < kGroupCount; ++d) {
        if (d != index)
            dependsOn_[static_cast<std::size_t>(d)]->setVisible(true);
    }
    paintZones(index);
    return decoded.problems;
}

void GroupPage::storeFields(int index, QWidget*) {
    config::GroupRecord g;
    g.armAfterWrite = armAfterWrite_->isChecked();
    g.dependent = dependent_->isChecked();
    g.dependencyAnd = dependencyAnd_->isChecked();
    g.entryDelayWhenPartial = entryDelayWhenPartial_->isChecked();
    g.imHomeMode = imHome_->isChecked();
    g.exitSeconds = Position(exit_);
    g.entrySeconds = Position(entry_);
    g.dependsOn = static_cast<std::uint8_t>(Bits(dependsOn_));
    document().SetEntry(ArrayId::RAM_GROUPES, index, config::Encode(g));
    applyVisibility();
}

void GroupPage::applyVisibility() {
    dependencies_->setVisible(dependent_->isChecked());
}

void GroupPage::paintZones(int index) {
    zones_->setColours(kNormalColour, host().zoneHighlightColour());
    for (int k = 0; k < kZones; ++k) {
        // A zone a stopped read did not receive is in no group the panel is known to hold.
        const auto zone = config::DecodeZone(document().Entry(ArrayId::RAM_ZONES, k));
        zones_->setHighlighted(k, !context().configuration.entryNotRead(ArrayId::RAM_ZONES, k) &&
                                      ((zone.fields.groups >> index) & 1U) != 0);
    }
}

void GroupPage::toggleZone(int k) {
    // Runs whatever the page-fill guard says: the click is the installer's, never a fill's.
    const int group = shownIndex();
    if (group < 0)
        return;
    const auto toggled = config::ToggleZoneInGroup(document().Entry(ArrayId::RAM_ZONES, k), group);
    if (!toggled)
        return;  // byte 3 is damaged: there is no bit to flip
    document().SetEntry(ArrayId::RAM_ZONES, k, *toggled);
    const auto zone = config::DecodeZone(*toggled);
    const bool added = ((zone.fields.groups >> group) & 1U) != 0;
    zones_->setHighlighted(k, added);
    context().configuration.history().record(ZoneInGroupStep(k + 1, group + 1, added),
                                             kind().firstNode + group);
}

}  // namespace quorin::app::editor
