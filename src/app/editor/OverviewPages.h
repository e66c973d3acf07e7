#pragma once
// The overview pages of single settings, built from the settings catalogue's presentation tables
// (config::PageBoxes, config::SettingViews): every setting shown in the tree becomes the control
// its kind calls for, named by its component name, in its box on the page of its tree node. The
// window's DocumentBinding binds them by name at start-up; these pages add only the rules that
// tie controls together (wireless system, network choice, address enabling, the AND panels) and
// the texts that follow the language.

#include <QObject>

#include "app/editor/EditorContext.h"
#include "common/Language.h"

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QWidget;

namespace quorin::app::editor {

class ZonePanels;

class OverviewPages final : public QObject {
    Q_OBJECT
public:
    OverviewPages(const EditorContext& context, QObject* parent);

    // Before the page of a container node is shown (the wireless system change, the AND panels,
    // the connection visibility).
    void beforeShown(int position);
    // Texts that depend on the language beyond the controls' own two texts: the features the
    // English interface does not offer, and the names of fields that share one label.
    void retranslate();

    // The rules, also run when their controls change.
    void applyWirelessSystem();
    void applyNetworkChoice();
    void applyAddressing();
    // The 64 AND panels from the zone AND mask.
    void paintAndPanels();

    ZonePanels* andPanels() const { return andPanels_; }

private:
    void build();
    void addExtras();
    void toggleAndZone(int k);
    template <class T>
    T* find(const char* name) const;

    EditorContext context_;
    ZonePanels* andPanels_ = nullptr;
};

}  // namespace quorin::app::editor
