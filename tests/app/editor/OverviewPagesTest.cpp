// The overview pages built from the catalogue: every setting of the tree as one bound control on
// its node's page, the rules between controls, the AND panels, the round trip through a file,
// the English texts and accessible names, wheel scrolling and the screensaver pictures.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "EditorTestSupport.h"
#include "app/editor/Bilingual.h"
#include "app/editor/ChangedOptionMarking.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/OverviewPages.h"
#include "app/editor/OverviewScreensaver.h"
#include "app/editor/ZonePanels.h"
#include "app/pages/MainPage.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::test {
namespace {

namespace tree = config::tree;
using config::SettingKind;

// Checks the overview pages that the editor builds from the settings catalogue, working on the
// shared window through the fixture's document and tree selection. OverviewTest finds a control by
// its catalogue name on the page of the setting's tree node. ChangeFor derives a value for each
// setting from a running counter, so the save-and-reopen test can compare every control with what
// was entered. The other tests drive clicks, keys, wheel events and language switches, then read
// the document, widget visibility, palettes or the marker's count. ScreensaverImage is also
// checked on its own, outside the window.
QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Helpers that scope every lookup to one node's page, so a control with the same name elsewhere is
// not found by mistake.
class OverviewTest : public EditorTest {
protected:
    // A page is looked up by the name PageStack derives from the tree node.
    QWidget* pageOf(int node) const { return window->pages()->content(PageStack::PageName(node)); }
    template <class T>
    T* on(int node, const char* name) const {
        return pageOf(node)->findChild<T*>(QLatin1String(name));
    }
    // A missing widget counts as not shown, so an absent box fails the visibility checks instead
    // of crashing them.
    static bool shown(QWidget* w) { return w != nullptr && !w->isHidden(); }
};

// A value each setting can take that differs from its default, as the window would show it.
struct Change {
    // The text to enter into a Text setting; it stays empty for the other kinds.
    QString text;
    // The list index to pick for an ItemIndex setting; -1 means no list change.
    int index = -1;
};

// Checked settings get an empty Change, and Caption settings get nothing to enter.
Change ChangeFor(const config::SettingInfo& s, int n) {
    Change c;
    if (s.kind == SettingKind::Text) {
        // n % 100 + 100 always gives three digits, for example n = 5 → 105, which fits a
        // three-character limit exactly.
        const QString digits = QStringLiteral("%1").arg(n % 100 + 100);  // three digits
        if (s.name == "EeAdr_WiFi_SSID")
            c.text = QStringLiteral("\"Home\",\"secret\"");  // the loader puts the quotes back
        else if (s.textLimit == 3)
            c.text = digits;
        else if (s.textLimit == 256)
            c.text = QString(256, QLatin1Char('A'));
        else
            c.text = (QStringLiteral("7") + digits).left(s.textLimit > 0 ? s.textLimit : 4);
    } else if (s.kind == SettingKind::ItemIndex) {
        const int count = config::ItemCount(*s.list);
        // The offset 1 + n % 3 moves the index 1 to 3 steps past the default, wrapping modulo the
        // item count, for example default 0, count 5, n = 4 → 2.
        c.index = (config::DefaultIndex(s) + 1 + n % 3) % count;
    }
    return c;
}

TEST_F(OverviewTest, EverySettingOfTheTreeIsOneBoundControlOnItsPage) {
    int checked = 0;
    for (const config::SettingInfo& s : config::AllSettings()) {
        // Settings with a negative tree node have no control on any overview page and are skipped.
        if (s.treeNode < 0)
            continue;
        SCOPED_TRACE(s.name);
        const QString name = Name(s.name);
        // Exactly one match on the page and one in the whole window rules out both a missing
        // control and a duplicate object name.
        ASSERT_EQ(pageOf(s.treeNode)->findChildren<QWidget*>(name).size(), 1);
        ASSERT_EQ(window->findChildren<QWidget*>(name).size(), 1);  // nowhere else either
        QWidget* w = pageOf(s.treeNode)->findChild<QWidget*>(name);
        // The kind's control, with its limit or its items, stores into the document.
        switch (s.kind) {
            case SettingKind::Text: {
                auto* edit = qobject_cast<QLineEdit*>(w);
                ASSERT_NE(edit, nullptr);
                // Without a catalogue limit the edit must keep QLineEdit's default maximum of
                // 32767.
                EXPECT_EQ(edit->maxLength(), s.textLimit > 0 ? s.textLimit : 32767);
                edit->setText(QStringLiteral("12"));
                EXPECT_EQ(doc().Text(s.name), std::optional<std::string>("12"));
                break;
            }
            case SettingKind::ItemIndex: {
                auto* list = qobject_cast<QComboBox*>(w);
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->count(), config::ItemCount(*s.list));
                // Item 1 is compared with the catalogue's Ukrainian text, because the window
                // starts in Ukrainian.
                EXPECT_EQ(list->itemText(1),
                          app::Utf8(config::ItemText(*s.list, 1, Language::Ukrainian)));
                list->setCurrentIndex(list->count() - 1);
                EXPECT_EQ(doc().Index(s.name), list->count() - 1);
                break;
            }
            case SettingKind::Checked: {
                auto* button = qobject_cast<QAbstractButton*>(w);
                ASSERT_NE(button, nullptr);
                // A setting in a radio group must be a radio button; any other Checked setting
                // must not be one.
                EXPECT_EQ(qobject_cast<QRadioButton*>(w) != nullptr, !s.radioGroup.empty());
                button->setChecked(true);
                EXPECT_EQ(doc().Checked(s.name), true);
                break;
            }
            case SettingKind::Caption:
                EXPECT_NE(qobject_cast<QLabel*>(w), nullptr);
                break;
        }
        ++checked;
    }
    // The count guards against a catalogue that yields few or no tree settings, which would pass
    // the loop trivially.
    EXPECT_GT(checked, 200);
}

TEST_F(OverviewTest, TheWirelessSystemShowsOnlyItsBox) {
    const char* const boxes[] = {"sGroupBox_XRX", "sGroupBox_Ajax", "sGroupBox_RL1",
                                 "sGroupBox_aSMOKE"};
    // System 0 shows none of the four boxes; system b + 1 shows boxes[b] only.
    for (int system = 0; system <= 4; ++system) {
        SCOPED_TRACE(system);
        doc().SetIndex("EeAdr_TypeWireless", system);
        // The document is changed directly, so fill is needed before the page can reflect it.
        window->binding().fill();
        select(tree::kWireless);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(shown(on<QGroupBox>(tree::kWireless, boxes[b])), system == b + 1) << boxes[b];
    }
    // A change in the list applies at once.
    on<QComboBox>(tree::kWireless, "EeAdr_TypeWireless")->setCurrentIndex(3);
    // Index 3 is the third box, RL1, and the Ajax box shown before must hide again.
    EXPECT_TRUE(shown(on<QGroupBox>(tree::kWireless, "sGroupBox_RL1")));
    EXPECT_FALSE(shown(on<QGroupBox>(tree::kWireless, "sGroupBox_Ajax")));
}

TEST_F(OverviewTest, TheNetworkChoiceShowsItsPanel) {
    struct Case {
        const char* button;
        bool wifi;
        bool ethernet;
    };
    // Ethernet comes twice so that the panel is shown again after Off has hidden both panels.
    const Case cases[] = {
        {"_eee_EnWiFi", true, false},
        {"_eee_EnETH", false, true},
        {"_fff_SC_none", false, false},
        {"_eee_EnETH", false, true},
    };
    select(tree::kAdditional);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        on<QRadioButton>(tree::kAdditional, c.button)->click();
        EXPECT_EQ(shown(on<QGroupBox>(tree::kAdditional, "sPNL_WiFi")), c.wifi);
        EXPECT_EQ(shown(on<QGroupBox>(tree::kAdditional, "sPNL_Ether")), c.ethernet);
    }
    // A document that selects Wi-Fi shows its panel when the page is shown.
    doc().SetChecked("_eee_EnWiFi", true);
    window->binding().fill();
    select(tree::kOther);
    // Selecting another node and coming back makes the page show again, which applies the filled
    // choice.
    select(tree::kAdditional);
    EXPECT_TRUE(shown(on<QGroupBox>(tree::kAdditional, "sPNL_WiFi")));
    EXPECT_FALSE(shown(on<QGroupBox>(tree::kAdditional, "sPNL_Ether")));
}

TEST_F(OverviewTest, LocalUnlocksTheTwelveAddressEditsWhicheverBoxWasClicked) {
    select(tree::kAdditional);
    auto* local = on<QCheckBox>(tree::kAdditional, "_eee_WiFiDHCP");
    auto* x4 = on<QCheckBox>(tree::kAdditional, "_eee_X4_SG");
    QList<QLineEdit*> edits;
    for (const char* part : {"INT", "GW", "MS"}) {
        for (int b = 1; b <= 4; ++b) {
            const QString name = QStringLiteral("EeAdr_IP_%1_p%2").arg(QLatin1String(part)).arg(b);
            edits << pageOf(tree::kAdditional)->findChild<QLineEdit*>(name);
        }
    }
    ASSERT_EQ(edits.size(), 12);
    // Any mix of enabled and disabled edits fails at once; the lambda returns true only when all
    // 12 are enabled.
    auto enabled = [&] {
        const int n = static_cast<int>(
            std::count_if(edits.begin(), edits.end(), [](QLineEdit* e) { return e->isEnabled(); }));
        EXPECT_TRUE(n == 0 || n == 12) << n;
        return n == 12;
    };
    struct Step {
        QAbstractButton* click;
        bool enabled;
    };
    local->setChecked(false);
    EXPECT_FALSE(enabled());
    // Only the local box decides: the two x4 clicks while local is on keep the edits enabled, and
    // the x4 click after local is off keeps them disabled.
    const Step steps[] = {{local, true}, {x4, true}, {x4, true}, {local, false}, {x4, false}};
    for (const Step& step : steps) {
        step.click->click();
        EXPECT_EQ(enabled(), step.enabled) << step.click->objectName().toStdString();
    }
}

TEST_F(OverviewTest, AnAndPanelFlipsOneBitOfTheMaskAndRecolours) {
    // 8 mask bytes, bit 0 first: byte 0 bit 0 is zone 1 and byte 7 bit 7 (0x80) is zone 64; panel
    // indices start at 0.
    doc().SetEntry(config::ArrayId::RAM_ZN_AND, 0, "0100000000000080");  // zones 1 and 64
    select(tree::kOther);
    editor::ZonePanels* panels = window->editor()->overview().andPanels();
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->highlighted(0));
    EXPECT_TRUE(panels->highlighted(63));
    EXPECT_FALSE(panels->highlighted(10));

    // Panel 10 is zone 11, which is byte 1 bit 2.
    QLabel* zone11 = on<QLabel>(tree::kOther, "sPanel_AD_10");
    ASSERT_NE(zone11, nullptr);
    QTest::mouseClick(zone11, Qt::LeftButton);
    // The click sets bit 2 of byte 1 (0x04); a second click clears it.
    EXPECT_EQ(entry(config::ArrayId::RAM_ZN_AND, 0), "0104000000000080");
    EXPECT_TRUE(panels->highlighted(10));
    QTest::mouseClick(zone11, Qt::LeftButton);
    EXPECT_EQ(entry(config::ArrayId::RAM_ZN_AND, 0), "0100000000000080");
    EXPECT_FALSE(panels->highlighted(10));

    // A damaged mask byte has no bit to flip: nothing changes.
    doc().SetEntry(config::ArrayId::RAM_ZN_AND, 0, "01XX000000000080");
    // Byte 1 is XX, which is not hex, so the click leaves the entry and its text unchanged.
    QTest::mouseClick(zone11, Qt::LeftButton);
    EXPECT_EQ(entry(config::ArrayId::RAM_ZN_AND, 0), "01XX000000000080");
}

TEST_F(OverviewTest, ARichFileOpenedAndSavedThroughTheWindowKeepsEveryValue) {
    // Every setting of the tree changed through its control.
    std::vector<std::pair<const config::SettingInfo*, Change>> changes;
    int n = 0;
    for (const config::SettingInfo& s : config::AllSettings()) {
        // Checkboxes are left for the second loop, so that they are toggled rather than set.
        if (s.treeNode < 0 || s.kind == SettingKind::Checked)
            continue;
        const Change c = ChangeFor(s, n++);
        QWidget* w = pageOf(s.treeNode)->findChild<QWidget*>(Name(s.name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(c.text);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setCurrentIndex(c.index);
        changes.emplace_back(&s, c);
    }
    std::vector<std::string> ticked;
    for (const config::SettingInfo& s : config::AllSettings()) {
        // n continues from the first loop, so about every other plain checkbox is clicked; radio
        // buttons are left to the explicit Ethernet click.
        if (s.treeNode >= 0 && s.kind == SettingKind::Checked && s.radioGroup.empty() &&
            (n++ % 2) == 0) {
            pageOf(s.treeNode)->findChild<QAbstractButton*>(Name(s.name))->click();
            ticked.emplace_back(s.name);
        }
    }
    on<QRadioButton>(tree::kAdditional, "_eee_EnETH")->click();
    const config::ConfigDocument before = doc();

    prompter.saveFile = dir.filePath(QStringLiteral("rich.zor"));
    window->saveConfiguration();
    window->newConfiguration();
    // Proves the new configuration really replaced the document, since the comment was changed by
    // ChangeFor.
    ASSERT_NE(doc().Text("EeAdr_ConfComent"), before.Text("EeAdr_ConfComent"));
    prompter.openFile = prompter.saveFile;
    // The opened file must reproduce the document as it was before the save, not the entered text,
    // because the loader may normalise a value, as with the SSID's quotes.
    window->openConfiguration();

    for (const auto& [s, c] : changes) {
        SCOPED_TRACE(s->name);
        QWidget* w = pageOf(s->treeNode)->findChild<QWidget*>(Name(s->name));
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->text(), c.text);
            EXPECT_EQ(doc().Text(s->name), before.Text(s->name));
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            EXPECT_EQ(list->currentIndex(), c.index);
        }
    }
    for (const config::SettingInfo& s : config::AllSettings()) {
        if (s.treeNode >= 0 && s.kind == SettingKind::Checked) {
            // Each checkbox must round-trip both in the document and on its control.
            EXPECT_EQ(doc().Checked(s.name), before.Checked(s.name)) << s.name;
            EXPECT_EQ(pageOf(s.treeNode)->findChild<QAbstractButton*>(Name(s.name))->isChecked(),
                      *before.Checked(s.name))
                << s.name;
        }
    }
    // Guards against a catalogue with no plain checkbox, which would leave the toggle half of the
    // round trip untested.
    EXPECT_FALSE(ticked.empty());
    EXPECT_EQ(doc().Checked("_eee_EnETH"), true);
}

// The English texts of the overview pages, the features English does not offer, and the names a
// screen reader announces, after a switch and back.
TEST_F(OverviewTest, EnglishCaptionsHidesAndAccessibleNamesFollowTheLanguage) {
    // These controls are hidden in English and shown in Ukrainian.
    const char* const hidden[] = {"sGroupBox60", "sGroupBox56", "sGroupBox52", "sGroupBox1",
                                  "sLabel318",   "sComboBox1",  "sGroupBox24", "sGroupBox55"};
    struct Text {
        const char* name;
        const char* uk;
        const char* en;
    };
    const Text captions[] = {
        {"_eee_ControlSzo", "Перевіряти вихід BELL", "Check the BELL output"},
        {"_fff_SC_none", "Відключити", "Off"},
        {"_eee_EnWiFi", "Включити WiFi", "Enable WiFi"},
        {"sGroupBox_CodVhod", "Подія входу в приміщення", "Entry to premises event"},
        {"sLabel_CodVhod", "Якщо не викор. то 0000", "If not used, 0000"},
        {"sGroupBox_ZN_AND", "Зони в тривозі для створення умови AND",
         "Zones in alarm that form the AND condition"},
        {"Label_ObjectTot", "Об'єкт №:", "Object No:"},
    };
    const Text names[] = {
        {"EeAdr_NomerObject", "Об'єкт №:", "Object No:"},
        {"EeAdr_IP_GW_p3", "Шлюз", "Gateway"},
        {"sEdit6", "Подія 2", "Event 2"},
        {"EeAdr_ConfComent", "Коментар до конфігурації", "Configuration comment"},
        {"EeAdr_COD_VHOD", "Код події", "Event code"},
        {"_eee_FastPass", "Швидка постановка без пароля", "Quick arming without code"},
        {"EeAdr_TimeOutBuzzer", "Тривалість звуку сирени", "Siren time"},
    };
    auto text = [this](const char* name) {
        QWidget* w = window->pages()->findChild<QWidget*>(QLatin1String(name));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            return box->title();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return QString();
    };
    // Each call checks hidden controls, captions, accessible names and one label that is empty in
    // English.
    auto expect = [&](Language lang) {
        const bool english = lang == Language::English;
        for (const char* name : hidden)
            EXPECT_EQ(window->pages()->findChild<QWidget*>(QLatin1String(name))->isHidden(),
                      english)
                << name;
        for (const Text& t : captions)
            EXPECT_EQ(text(t.name), U(english ? t.en : t.uk)) << t.name;
        for (const Text& t : names)
            EXPECT_EQ(window->pages()->findChild<QWidget*>(QLatin1String(t.name))->accessibleName(),
                      U(english ? t.en : t.uk))
                << t.name;
        EXPECT_EQ(text("sLabel59").isEmpty(), english);
        // Every editable control of the overview pages is announced by a label or its box.
        for (const config::SettingView& v : config::SettingViews()) {
            // Every control that a setting view puts on the pages must carry an accessible name in
            // both languages.
            QWidget* w = window->pages()->findChild<QWidget*>(Name(config::Setting(v.id).name));
            EXPECT_FALSE(w->accessibleName().isEmpty()) << config::Setting(v.id).name;
        }
    };
    // Going back to Ukrainian checks that the switch restores the texts, not just that English is
    // applied.
    expect(Language::Ukrainian);
    window->setLanguage(Language::English);
    expect(Language::English);
    window->setLanguage(Language::Ukrainian);
    expect(Language::Ukrainian);
}

TEST_F(OverviewTest, NoOverviewPageIsWiderThanTheWindowAt1280InEitherLanguage) {
    window->resize(1280, 800);
    QCoreApplication::processEvents();
    for (Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        for (const config::PageBox& box : config::PageBoxes()) {
            QScrollArea* page = window->pages()->page(PageStack::PageName(box.treeNode));
            ASSERT_NE(page, nullptr);
            // The page content may take at most 1060 pixels, leaving 220 of the 1280 for the rest
            // of the window.
            EXPECT_LE(page->widget()->minimumSizeHint().width(), 1280 - 220)
                << page->objectName().toStdString();
        }
    }
}

TEST_F(OverviewTest, TheWheelScrollsTheFocusedPageBy15) {
    window->resize(900, 400);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    select(tree::kAdditional);
    QScrollArea* page = window->pages()->page(QStringLiteral("sTabSheet_Ethernet"));
    QCoreApplication::processEvents();
    // The scroll range must allow two 15-pixel steps.
    ASSERT_GT(page->verticalScrollBar()->maximum(), 30);
    // A click on the page (not on a control) gives the page the focus.
    QTest::mouseClick(page->widget(), Qt::LeftButton, {}, QPoint(2, 2));
    // The click at (2, 2) lands on the page's background, away from any control.
    EXPECT_TRUE(page->hasFocus());
    auto wheel = [&](int delta) {
        QWidget* under = page->viewport();
        QWheelEvent event(QPointF(5, 5), under->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(under, &event);
    };
    // One notch down (-120) scrolls by 15, and one notch up undoes it.
    wheel(-120);
    EXPECT_EQ(page->verticalScrollBar()->value(), 15);
    wheel(-120);
    EXPECT_EQ(page->verticalScrollBar()->value(), 30);
    wheel(120);
    EXPECT_EQ(page->verticalScrollBar()->value(), 15);
}

TEST(ScreensaverImage, ColumnsAreBytesWithBitZeroOnTop) {
    // Each pair of hex digits is one 8-pixel column: FF, 81, zz (not hex), 01; the image is 128
    // columns wide whatever the text's length.
    const QImage image = editor::ScreensaverImage(QStringLiteral("FF81zz01"));
    ASSERT_EQ(image.size(), QSize(128, 8));
    auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(black(0, y));
        // 0x81 sets bits 0 and 7, so only the top and bottom rows are black.
        EXPECT_EQ(black(1, y), y == 0 || y == 7);
        EXPECT_FALSE(black(2, y));  // not hex: a blank column
        EXPECT_EQ(black(3, y), y == 0);
        EXPECT_FALSE(black(4, y));  // past the text's end
    }
}

TEST_F(OverviewTest, CtrlMShowsThePicturesOfTheDocument) {
    doc().SetText("EeAdr_Zastavka_2", "FF");
    select(tree::kOther);
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    auto* picture = on<QLabel>(tree::kOther, "ImageScreensaver_2");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isHidden());
    const QImage shown = picture->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    // FF makes the left column black, while the pixel at x = 15 lies in an unset part and stays
    // white.
    EXPECT_EQ(shown.pixel(3 * 5, 0), qRgb(255, 255, 255));
}

TEST_F(OverviewTest, ChangedOptionsTakeTheHighlightColour) {
    const QColor pink(0xFF, 0x80, 0xFF);
    on<QCheckBox>(tree::kAccess, "_eee_FastPass")->setChecked(true);
    on<QComboBox>(tree::kAccess, "EeAdr_TypeKeybord")->setCurrentIndex(1);
    on<QLineEdit>(tree::kCommunicator, "EeAdr_COD_VHOD")->setText(QStringLiteral("7819"));
    on<QLineEdit>(tree::kCommunicator, "AdvEdit_SIM_PIN")->setText(QStringLiteral("1234"));
    // 33 counts every marked control in the window, not only those changed here; TypeKeybord at
    // index 1 and COD_VHOD at 7819 stay white, so these values count as unchanged.
    EXPECT_EQ(MarkChangedOptions(window.get(), Qt::white, pink), 33);
    EXPECT_EQ(on<QCheckBox>(tree::kAccess, "_eee_FastPass")->palette().color(QPalette::Window),
              pink);
    EXPECT_EQ(on<QCheckBox>(tree::kAccess, "_eee_DisBee_Alarm")->palette().color(QPalette::Window),
              QColor(Qt::white));
    // The highlight goes on the palette role the control paints with: Window for a checkbox,
    // Button for a list, Base for an edit.
    EXPECT_EQ(on<QComboBox>(tree::kAccess, "EeAdr_TypeKeybord")->palette().color(QPalette::Button),
              QColor(Qt::white));
    EXPECT_EQ(on<QLineEdit>(tree::kCommunicator, "EeAdr_COD_VHOD")->palette().color(QPalette::Base),
              QColor(Qt::white));
    EXPECT_EQ(
        on<QLineEdit>(tree::kCommunicator, "AdvEdit_SIM_PIN")->palette().color(QPalette::Base),
        pink);
    // The AND panels take the chosen colours too.
    doc().SetEntry(config::ArrayId::RAM_ZN_AND, 0, "0100000000000000");
    select(tree::kOther);
    MarkChangedOptions(window.get(), Qt::white, pink);
    // Zone 1's bit is set, so its panel (index 0) takes the given colour.
    EXPECT_EQ(on<QLabel>(tree::kOther, "sPanel_AD_0")->palette().color(QPalette::Window), pink);
}

// The window marks on change, not on a timer: an idle window runs no marking; an edit, an undo,
// a file, a colour chosen each mark at the next pass of the event loop.
TEST_F(OverviewTest, TheWindowMarksChangedOptionsWhenTheyChangeAndNotWhileIdle) {
    auto* marker = window->findChild<ChangedOptionMarker*>();
    ASSERT_NE(marker, nullptr);
    QCoreApplication::processEvents();
    auto* fast = on<QCheckBox>(tree::kAccess, "_eee_FastPass");
    auto* buzzer = window->findChild<QComboBox*>(QStringLiteral("EeAdr_TimeOutBuzzer"));
    ASSERT_NE(buzzer, nullptr);
    const QColor normal(Qt::white);
    // marks() counts marking passes; it must not rise while the window is idle.
    const int idle = marker->marks();
    QTest::qWait(600);  // more than twice the period of the old marking timer
    EXPECT_EQ(marker->marks(), idle);
    EXPECT_EQ(fast->palette().color(QPalette::Window), normal);

    fast->click();  // an edit
    QCoreApplication::processEvents();
    EXPECT_EQ(fast->palette().color(QPalette::Window), window->zoneHighlightColour());
    // An undo must clear the highlight again, which shows that marking runs when the document
    // changes, not only on clicks.
    window->configuration().history().undo();  // the document, through the binding's fill
    QCoreApplication::processEvents();
    EXPECT_EQ(fast->palette().color(QPalette::Window), normal);

    // A document put in by a fill: the list moves off its usual position.
    ASSERT_TRUE(doc().SetIndex("EeAdr_TimeOutBuzzer", 2));
    window->binding().fill();
    QCoreApplication::processEvents();
    EXPECT_EQ(buzzer->palette().color(QPalette::Button), window->zoneHighlightColour());

    // Another colour chosen: the marked controls take it.
    auto* mainPage = window->findChild<MainPage*>();
    ASSERT_NE(mainPage, nullptr);
    mainPage->colourButton(2)->click();
    QCoreApplication::processEvents();
    // A new colour re-marks the already changed controls with that colour.
    EXPECT_EQ(buzzer->palette().color(QPalette::Button), mainPage->highlightColour(2));
    const int marked = marker->marks();
    QTest::qWait(600);
    EXPECT_EQ(marker->marks(), marked);
}

TEST_F(OverviewTest, ANewConfigurationShowsItsRemotePasswordUnchanged) {
    const QColor pink(0xFF, 0x80, 0xFF);
    auto* password = on<QLineEdit>(tree::kCommunicator, "EEADR_PASS_INST_1");
    // The standard file's own value counts as unchanged, so only a value that differs from it,
    // such as 0000, is marked.
    ASSERT_EQ(password->text(), QStringLiteral("1111"));  // as the standard file holds it
    MarkChangedOptions(window.get(), Qt::white, pink);
    EXPECT_EQ(password->palette().color(QPalette::Base), QColor(Qt::white));
    password->setText(QStringLiteral("0000"));
    MarkChangedOptions(window.get(), Qt::white, pink);
    EXPECT_EQ(password->palette().color(QPalette::Base), pink);
}

}  // namespace
}  // namespace quorin::app::test
