// Every page and window of the configurator, walked in each language, shows no text of the other:
// no Cyrillic in English, no English word of ours in Ukrainian. What the window shows of the
// configuration (names the installer gave) is the installer's, not ours. The system's own texts
// that exist in one language only are listed in language/one-language-texts.txt; the English
// words the Ukrainian walk looks for in language/english-words.txt. Technical tokens (GPRS, SIM,
// IMEI, APN, hex digits) are no English words and need no list.

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextDocumentFragment>

#include "AppTestSupport.h"
#include "app/dialogs/CompareWindow.h"
#include "app/dialogs/SheetOptionsDialog.h"
#include "app/shell/PaperMenu.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/records/NameSlot.h"

namespace quorin::app::test {
namespace {

// The lines of a list file; '#' starts a comment line, blank lines are skipped.
QStringList ListFile(const char* name) {
    QFile file(QStringLiteral(QUORIN_LANGUAGE_LISTS_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

struct Shown {
    QString where;  // object name path of the widget
    QString text;
};

QString Plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString Where(const QObject* o) {
    QStringList path;
    for (; o != nullptr; o = o->parent()) {
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName());
    }
    return path.join(QLatin1Char('/'));
}

void AddModel(const QAbstractItemModel* model, const QModelIndex& parent, const QString& where,
              QList<Shown>& out) {
    if (model == nullptr)
        return;
    if (!parent.isValid()) {
        for (int c = 0; c < model->columnCount(); ++c)
            out.push_back({where, model->headerData(c, Qt::Horizontal).toString()});
    }
    for (int r = 0; r < model->rowCount(parent); ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex index = model->index(r, c, parent);
            out.push_back({where, model->data(index, Qt::DisplayRole).toString()});
            out.push_back({where, model->data(index, Qt::ToolTipRole).toString()});
            if (c == 0 && model->hasChildren(index))
                AddModel(model, index, where, out);
        }
    }
}

void AddActions(const QList<QAction*>& actions, const QString& where, QList<Shown>& out) {
    for (const QAction* a : actions) {
        out.push_back({where, a->text()});
        out.push_back({where, a->toolTip() == QString(a->text()).remove(QLatin1Char('&'))
                                  ? QString()
                                  : a->toolTip()});
        if (a->menu() != nullptr) {
            out.push_back({where, a->menu()->title()});
            AddActions(a->menu()->actions(), where, out);
        }
    }
}

// Not ours to check here: the site book window (left to its own tests) and the port list,
// which holds the system's names for its devices.
bool Outside(const QObject* o) {
    for (; o != nullptr; o = o->parent()) {
        if (o->objectName() == QLatin1String("SiteBookWindow") ||
            o->objectName() == QLatin1String("cbPort"))
            return true;
    }
    return false;
}

// Every text a widget and those inside it show or speak, shown or hidden: a page not in front
// is seen as it would be.
QList<Shown> TextsUnder(QWidget* root) {
    QList<Shown> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (Outside(w))
            continue;
        const QString where = Where(w);
        if (w->isWindow())
            out.push_back({where, w->windowTitle()});
        out.push_back({where, w->toolTip()});
        out.push_back({where, w->accessibleName()});
        if (auto* label = qobject_cast<QLabel*>(w))
            out.push_back({where, label->text()});
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            out.push_back({where, button->text()});
        if (auto* box = qobject_cast<QGroupBox*>(w))
            out.push_back({where, box->title()});
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            out.push_back({where, edit->placeholderText()});
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out.push_back({where, list->itemText(i)});
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.push_back({where, tabs->tabText(i)});
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w);
            view != nullptr && qobject_cast<QHeaderView*>(w) == nullptr)
            AddModel(view->model(), {}, where, out);
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            AddActions(bar->actions(), where, out);
    }
    for (Shown& s : out)
        s.text = Plain(s.text);
    return out;
}

class LanguageWalkTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QStringList parts;
        for (const QString& line : ListFile("one-language-texts.txt")) {
            if (line.startsWith(QLatin1String("= ")))
                wholeTexts_.insert(line.mid(2));
            else
                parts << line;
        }
        // Longest first, so that a text within a longer one does not cut it.
        std::sort(parts.begin(), parts.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& part : parts) {
            // Whole words: "OR" is allowed, the "OR" inside another word is not.
            static const QRegularExpression wordChar(
                QStringLiteral("^\\w$"), QRegularExpression::UseUnicodePropertiesOption);
            const QString edge = QStringLiteral("\\b");
            const QString front = wordChar.match(part.left(1)).hasMatch() ? edge : QString();
            const QString back = wordChar.match(part.right(1)).hasMatch() ? edge : QString();
            allowed_ << QRegularExpression(front + QRegularExpression::escape(part) + back,
                                           QRegularExpression::UseUnicodePropertiesOption);
        }
        for (const QString& word : ListFile("english-words.txt"))
            englishWords_.insert(word.trimmed().toLower());
    }

    // The installer's names in the configuration: the window shows them as given.
    QStringList installerNames() const {
        using config::ArrayId;
        QStringList names;
        for (const ArrayId array :
             {ArrayId::RAM_ZONES_TEXT, ArrayId::RAM_GROUPES_TEXT, ArrayId::RAM_USERS_TEXT,
              ArrayId::RAM_PHONES_TEXT, ArrayId::RAM_SENSORS_TEXT, ArrayId::RAM_EXTENDERS_TEXT}) {
            for (int i = 0; i < config::Info(array).entries; ++i) {
                const QString name = QString::fromStdString(
                    config::NameTextUtf8(window->document().Entry(array, i)));
                if (!name.trimmed().isEmpty())
                    names << name;
            }
        }
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return names;
    }

    // What of the text is ours: the system's one-language texts and the installer's names cut out.
    QString ours(QString text, const QStringList& names) const {
        if (wholeTexts_.contains(text))
            return {};
        for (const QRegularExpression& a : allowed_)
            text.replace(a, QStringLiteral(" "));
        for (const QString& n : names)
            text.replace(n, QStringLiteral(" "));
        return text;
    }

    // The texts that speak the other language, each with where it stands.
    QStringList foreign(const QList<Shown>& texts, Language lang) const {
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
        const QStringList names = installerNames();
        QSet<QString> found;
        for (const Shown& s : texts) {
            if (s.text.isEmpty())
                continue;
            const QString own = ours(s.text, names);
            if (lang == Language::English) {
                if (own.contains(cyrillic))
                    found.insert(s.where + QStringLiteral(": ") + s.text);
                continue;
            }
            for (auto it = latinWord.globalMatch(own); it.hasNext();) {
                const QString word = it.next().captured();
                if (englishWords_.contains(word.toLower()))
                    found.insert(s.where + QStringLiteral(": ") + s.text + QStringLiteral(" [") +
                                 word + QLatin1Char(']'));
            }
        }
        QStringList list = found.values();
        list.sort();
        return list;
    }

    QList<QRegularExpression> allowed_;
    QSet<QString> wholeTexts_;
    QSet<QString> englishWords_;
};

TEST_F(LanguageWalkTest, EveryPageAndWindowSpeaksTheChosenLanguageOnly) {
    start();
    // A configuration in service, so that every record page has something to show.
    const QString sample = dir.filePath(QStringLiteral("standard.zor"));
    ASSERT_TRUE(config::SaveConfigurationFile(window->document(), sample.toStdString(),
                                              "13.12.2026", "10:00:00"));
    // The windows the installer opens from the main one (the journal's reading window, the
    // template name, the selection dialog are the window's own); the sheet's options live
    // while they are asked, so one stands here for them.
    new SheetOptionsDialog(window.get());
    auto* paper = window->findChild<PaperMenu*>();
    ASSERT_NE(paper, nullptr);
    prompter.openFile = sample;
    window->document().SetText("AdvEdit_LocalPortSim1Serv1", "5001");
    paper->compareWithFile();
    ASSERT_NE(paper->compareWindow(), nullptr);

    // Started in Ukrainian: a switch to English and one back, each laying every text again.
    for (const Language lang : {Language::English, Language::Ukrainian}) {
        SCOPED_TRACE(lang == Language::English ? "English" : "Ukrainian");
        window->setLanguage(lang);
        QCoreApplication::processEvents();
        const QList<Shown> texts = TextsUnder(window.get());
        const QStringList found = foreign(texts, lang);
        EXPECT_TRUE(found.isEmpty()) << found.size() << " texts:\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace quorin::app::test
