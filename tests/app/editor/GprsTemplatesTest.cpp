// The GPRS connection templates: what Add, Replace and Delete all keep in the program's settings
// under the configurator's value names, and what choosing a template puts into the page's fields
// (and through them into the document).

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "EditorTestSupport.h"
#include "app/editor/Bilingual.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/GprsTemplateNameDialog.h"
#include "app/editor/GprsTemplateStore.h"
#include "app/editor/GprsTemplates.h"

namespace quorin::app::test {
namespace {

using editor::GprsFieldKind;
using editor::GprsTemplateField;
using editor::GprsTemplateFields;

class GprsTemplatesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        templates().useSettings(settings.get());
    }

    editor::GprsTemplates& templates() const { return window->editor()->templates(); }
    QComboBox* list() const { return child<QComboBox>("sComboBox_ShablGprs"); }
    QWidget* page() const { return window->pages()->content(QStringLiteral("sTabSheet_GPRS")); }

    // The page's single settings come from the catalogue-driven page builder; one it has not
    // placed gets a stand-in here, named and bound the same way, so the templates always work on
    // bound controls of the page.
    QWidget* field(const GprsTemplateField& f) const {
        const QString name = QLatin1String(f.control);
        if (auto* w = page()->findChild<QWidget*>(name))
            return w;
        const config::SettingInfo& info = config::Setting(*config::FindSetting(f.control));
        QWidget* w = nullptr;
        if (f.kind == GprsFieldKind::Text) {
            auto* edit = new QLineEdit(page());
            edit->setMaxLength(info.textLimit);
            w = edit;
        } else {
            auto* combo = new QComboBox(page());
            editor::SetItems(combo, *info.list);
            w = combo;
        }
        w->setObjectName(name);
        page()->layout()->addWidget(w);
        window->binding().bind(w);
        window->binding().fill();
        return w;
    }

    // A value per field, different for every field and for every `set`, within the field's
    // limits: texts "<set><position>", list positions set + position modulo the list's size.
    void fillPage(int set) const {
        int position = 0;
        for (const GprsTemplateField& f : GprsTemplateFields()) {
            QWidget* w = field(f);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(QStringLiteral("%1%2").arg(set).arg(position));
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->setCurrentIndex((set + position) % combo->count());
            ++position;
        }
    }
    // What the field shows, as text.
    QString shown(const GprsTemplateField& f) const {
        QWidget* w = field(f);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        return QString::number(qobject_cast<QComboBox*>(w)->currentIndex());
    }
    QStringList expected(int set) const {
        QStringList values;
        int position = 0;
        for (const GprsTemplateField& f : GprsTemplateFields()) {
            if (f.kind == GprsFieldKind::Text) {
                values << QStringLiteral("%1%2").arg(set).arg(position);
            } else {
                const int count = qobject_cast<QComboBox*>(field(f))->count();
                values << QString::number((set + position) % count);
            }
            ++position;
        }
        return values;
    }
    QStringList shownPage() const {
        QStringList values;
        for (const GprsTemplateField& f : GprsTemplateFields())
            values << shown(f);
        return values;
    }

    // Answers the name dialog once it is shown: what it showed on opening, then `name` typed and
    // Enter pressed (or the title bar's close button when name is empty).
    struct DialogSeen {
        bool shown = false;
        QString nameOnShow = QStringLiteral("?");
        bool nameFocused = false;
    };
    DialogSeen addTemplate(const QString& name) {
        DialogSeen seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = templates().nameDialog();
            seen.shown = dialog->isVisible();
            QLineEdit* edit = dialog->nameEdit();
            seen.nameOnShow = edit->text();
            seen.nameFocused = dialog->focusWidget() == edit;
            if (name.isEmpty()) {
                dialog->close();
                return;
            }
            edit->insert(name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        child<QPushButton>("sWebLabel5")->click();
        return seen;
    }

    // Chooses a list entry the way the installer does.
    void choose(int position) {
        list()->setCurrentIndex(position);
        emit list()->activated(position);
    }

    // The window's settings file as another reader sees it.
    std::unique_ptr<QSettings> stored() const {
        settings->sync();
        return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    }
};

TEST_F(GprsTemplatesTest, WithoutTemplatesTheListIsEmptyAndChoosingDoesNothing) {
    fillPage(1);
    const config::ConfigDocument before = doc();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(child<QPushButton>("sWebLabel6")->isEnabled());
    templates().apply();
    templates().replace();
    EXPECT_EQ(doc(), before);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_FALSE(stored()->contains(QStringLiteral("MainForm.AdvEdit_POINT_1.Text0")));
}

TEST_F(GprsTemplatesTest, AddKeepsTheConnectionButNotTheLoginsAndReplaceKeepsThemToo) {
    fillPage(1);
    const DialogSeen seen = addTemplate(U("Пульт 1"));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.nameOnShow, QString());
    EXPECT_TRUE(seen.nameFocused);

    // The values, under the configurator's names, in the window's own settings file.
    const std::unique_ptr<QSettings> stored1 = stored();
    QSettings& file = *stored1;
    EXPECT_EQ(file.value("QtyGprsShablons").toInt(), 1);
    EXPECT_EQ(file.value("NameGS1").toString(), U("Пульт 1"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d  \\d\\d:\\d\\d:\\d\\d$"))
            .match(file.value("DateTimeGS1").toString())
            .hasMatch())
        << file.value("DateTimeGS1").toString().toStdString();
    EXPECT_EQ(file.value("MainForm.AdvEdit_POINT_1.Text1").toString(), QStringLiteral("11"));
    EXPECT_EQ(file.value("MainForm.AdvEdit_LocalPortSim2Serv1.Text1").toString(),
              QStringLiteral("116"));
    EXPECT_TRUE(file.contains("MainForm.sComboBox_ChProtocol.ItemIndex1"));
    EXPECT_TRUE(file.contains("MainForm.EeAdr_PER_REZ_TST.ItemIndex1"));
    for (const char* notByAdd :
         {"MainForm.EeAdr_APN_user_1.Text1", "MainForm.EeAdr_APN_password_1.Text1",
          "MainForm.EeAdr_APN_user_2.Text1", "MainForm.EeAdr_APN_password_2.Text1",
          "MainForm.sComboBox_Ch2Protocol.ItemIndex1"})
        EXPECT_FALSE(file.contains(QLatin1String(notByAdd))) << notByAdd;
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->currentIndex(), 0);

    // Applied over other values: Add's fields come back, each into its own field, and reach the
    // document; the logins, passwords and SIM2 protocol stay as they were.
    fillPage(2);
    choose(0);
    const QStringList added = expected(1);
    const QStringList other = expected(2);
    int position = 0;
    for (const GprsTemplateField& f : GprsTemplateFields()) {
        const QString& want = f.storedByAdd ? added[position] : other[position];
        EXPECT_EQ(shown(f), want) << f.control;
        ++position;
    }
    EXPECT_EQ(doc().Text("AdvEdit_LocalPortSim2Serv1"), std::optional<std::string>("116"));
    EXPECT_EQ(list()->toolTip(), file.value("DateTimeGS1").toString());

    // Replace keeps every field; applied again, all of them come back.
    fillPage(3);
    prompter.answers = {true};
    child<QPushButton>("sWebLabel6")->click();
    EXPECT_EQ(prompter.questions, QStringList{U("Оновити шаблон?")});
    EXPECT_EQ(prompter.texts(), QStringList{U("Шаблон оновлено!")});
    EXPECT_EQ(stored()->value("QtyGprsShablons").toInt(), 1);
    EXPECT_EQ(stored()->value("NameGS1").toString(), U("Пульт 1"));
    fillPage(4);
    choose(0);
    EXPECT_EQ(shownPage(), expected(3));
    EXPECT_EQ(doc().Text("EeAdr_APN_password_2"), std::optional<std::string>("36"));
}

TEST_F(GprsTemplatesTest, ReplaceAndDeleteAllAskFirstAndNoChangesNothing) {
    fillPage(1);
    addTemplate(QStringLiteral("A"));
    fillPage(2);
    prompter.answers = {false, false};
    child<QPushButton>("sWebLabel6")->click();
    child<QPushButton>("sWebLabel7")->click();
    EXPECT_EQ(prompter.questions,
              (QStringList{U("Оновити шаблон?"), U("Видалити всі GPRS шаблони?")}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(list()->count(), 1);
    choose(0);
    EXPECT_EQ(shown(GprsTemplateFields()[1]), QStringLiteral("11"));
}

TEST_F(GprsTemplatesTest, DeleteAllHidesTheTemplatesAndANewAddReusesNumberOne) {
    fillPage(1);
    addTemplate(QStringLiteral("First"));
    fillPage(2);
    addTemplate(QStringLiteral("Second"));
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->currentIndex(), 1);  // the new one, not applied
    EXPECT_EQ(shown(GprsTemplateFields()[1]), QStringLiteral("21"));
    choose(0);

    prompter.answers = {true};
    child<QPushButton>("sWebLabel7")->click();
    EXPECT_EQ(prompter.texts(), QStringList{U("Всі шаблони GPRS видалено!")});
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(list()->toolTip(), QString());
    EXPECT_EQ(stored()->value("QtyGprsShablons").toInt(), 0);
    EXPECT_EQ(stored()->value("NameGS2").toString(), QStringLiteral("Second"));  // left behind
    templates().fillList();
    EXPECT_EQ(list()->count(), 0);

    fillPage(3);
    addTemplate(QStringLiteral("Third"));
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->itemText(0), QStringLiteral("Third"));
    EXPECT_EQ(stored()->value("NameGS1").toString(), QStringLiteral("Third"));
    EXPECT_EQ(stored()->value("MainForm.AdvEdit_POINT_1.Text1").toString(), QStringLiteral("31"));
    EXPECT_EQ(stored()->value("QtyGprsShablons").toInt(), 1);
}

TEST_F(GprsTemplatesTest, ClosingTheNameDialogStoresNothingAndRefillsTheList) {
    fillPage(1);
    addTemplate(QStringLiteral("Kept"));
    settings->setValue("NameGS1", QStringLiteral("Renamed elsewhere"));
    const DialogSeen seen = addTemplate(QString());
    EXPECT_EQ(seen.nameOnShow, QString());  // the earlier name is gone
    EXPECT_EQ(stored()->value("QtyGprsShablons").toInt(), 1);
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->itemText(0), QStringLiteral("Renamed elsewhere"));
}

TEST_F(GprsTemplatesTest, EachEntryAppliesItsOwnTemplateWhenANameIsMissing) {
    // Written by hand (as another copy of the program or an old version may leave them):
    // template 2 has lost its name, template 3 holds a list position no list has.
    settings->setValue("QtyGprsShablons", 3);
    settings->setValue("NameGS1", QStringLiteral("One"));
    settings->setValue("NameGS3", QStringLiteral("Three"));
    settings->setValue("MainForm.AdvEdit_POINT_1.Text2", QStringLiteral("apn.two"));
    settings->setValue("MainForm.AdvEdit_POINT_1.Text3", QStringLiteral("apn.three"));
    settings->setValue("MainForm.EeAdr_PER_TST_MESS.ItemIndex3", 999);
    fillPage(1);
    templates().fillList();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->itemText(1), QStringLiteral("Three"));
    choose(1);
    EXPECT_EQ(child<QLineEdit>("AdvEdit_POINT_1")->text(), QStringLiteral("apn.three"));
    EXPECT_EQ(child<QComboBox>("EeAdr_PER_TST_MESS")->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>("AdvEdit_POINT_2")->text(), QStringLiteral("14"));  // not stored
    EXPECT_EQ(list()->toolTip(), QString());  // no time stored either
}

TEST_F(GprsTemplatesTest, TextsAndAccessibleNamesFollowTheLanguageBothWays) {
    struct Case {
        const char* name;
        const char* uk;
        const char* en;
    };
    const Case buttons[] = {{"sWebLabel5", "Додати", "Add"},
                            {"sWebLabel6", "Замінити", "Replace"},
                            {"sWebLabel7", "Видалити всі", "Delete all"}};
    auto* dialog = templates().nameDialog();
    for (Language lang : {Language::English, Language::Ukrainian}) {
        window->setLanguage(lang);
        const bool en = lang == Language::English;
        for (const Case& c : buttons) {
            auto* button = child<QPushButton>(c.name);
            EXPECT_EQ(button->text(), U(en ? c.en : c.uk));
            EXPECT_EQ(button->accessibleName(), U(en ? c.en : c.uk));
        }
        EXPECT_EQ(child<QLabel>("sLabel_ShablGprs")->text(), U(en ? "Template:" : "Шаблон:"));
        EXPECT_EQ(list()->accessibleName(), U(en ? "Template:" : "Шаблон:"));
        EXPECT_EQ(dialog->windowTitle(), U(en ? "Template name" : "Назва шаблону"));
        EXPECT_EQ(dialog->nameEdit()->accessibleName(), U(en ? "Name:" : "Назва:"));
    }
}

TEST_F(GprsTemplatesTest, TheTemplatesHeadThePageAndComeFirstInTabOrder) {
    auto* column = qobject_cast<QBoxLayout*>(page()->layout());
    QGroupBox* box = child<QGroupBox>("sGroupBox_ShablGprs");
    EXPECT_EQ(column->indexOf(box), 1);  // right under the heading

    window->showNodeByPosition(config::tree::kGprs);
    list()->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        visited << window->focusWidget()->objectName();
    }
    // Replace is off while there is no template to replace.
    EXPECT_EQ(visited.mid(0, 2), (QStringList{"sWebLabel5", "sWebLabel7"}));
    EXPECT_TRUE(page()->isAncestorOf(window->focusWidget())) << visited.join(',').toStdString();
    EXPECT_FALSE(box->isAncestorOf(window->focusWidget()));
}

}  // namespace
}  // namespace quorin::app::test
