// The status bar's notice that the login password lasts for the run only, when no credential
// store keeps it: once when the installer changes it, never where a store keeps it.

#include <QLabel>
#include <QLineEdit>

#include "AppTestSupport.h"
#include "app/shell/StatusBar.h"

namespace quorin::app::test {
namespace {

// A store that says what the test wants, and answers its read when the test lets it.
class TellingStore final : public SecretStore {
public:
    void read(const QString&, QObject* context, ReadDone done) override {
        pending = [context, done = std::move(done)] {
            QMetaObject::invokeMethod(
                context, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        };
        if (answerReads)
            answer();
    }
    void write(const QString&, const QString&) override {}
    std::optional<bool> available() const override { return availability; }

    // The store has found out and answers the read that waited.
    void answer() {
        if (pending)
            pending();
        pending = nullptr;
    }

    std::optional<bool> availability;
    bool answerReads = true;
    std::function<void()> pending;
};

class CredentialNoticeTest : public WindowTest {
protected:
    void startWith() {
        WindowOptions o = options(false);
        o.secrets = &store;
        window = std::make_unique<MainWindow>(o);
        window->show();
        QCoreApplication::processEvents();
        password()->setFocus();
    }
    QLineEdit* password() const { return child<QLineEdit>("EditPassComm"); }
    QString notice() const { return window->statusPanels()->notice(); }

    TellingStore store;
};

const char* const kNoticeUk =
    "пароль збережено до закриття програми: сховища облікових даних немає";

TEST_F(CredentialNoticeTest, WithoutAStoreAChangedPasswordIsNoticedOnce) {
    store.availability = false;
    startWith();
    EXPECT_EQ(notice(), QString()) << "nothing changed yet";
    QTest::keyClicks(password(), QStringLiteral("4"));
    EXPECT_EQ(notice(), U(kNoticeUk));
    QLabel* panel = window->statusPanels()->noticePanel();
    EXPECT_EQ(panel->accessibleName(), U(kNoticeUk));
    // Whole beside the panels at the window's usual width.
    window->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(notice()))
        << panel->width();

    // It follows the language while it stands.
    window->setLanguage(Language::English);
    EXPECT_EQ(notice(),
              QStringLiteral("password kept until the program closes: no credential store"));

    // Once: further keys, and a new password later, say nothing more.
    window->statusPanels()->showNotice(QString());
    QTest::keyClicks(password(), QStringLiteral("321"));
    password()->clear();
    QTest::keyClicks(password(), QStringLiteral("9999"));
    EXPECT_EQ(notice(), QString());
}

TEST_F(CredentialNoticeTest, APasswordChangedBeforeTheStoreAnsweredIsNoticedWhenItHas) {
    store.answerReads = false;
    startWith();
    QTest::keyClicks(password(), QStringLiteral("12"));
    EXPECT_EQ(notice(), QString()) << "not known yet whether a store keeps it";
    store.availability = false;
    store.answer();
    ASSERT_TRUE(waitFor([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), U(kNoticeUk));
}

TEST_F(CredentialNoticeTest, WhereAStoreKeepsThePasswordNothingIsNoticed) {
    store.availability = true;
    startWith();
    QTest::keyClicks(password(), QStringLiteral("4321"));
    password()->selectAll();
    QTest::keyClicks(password(), QStringLiteral("1"));
    EXPECT_EQ(notice(), QString());
}

TEST_F(CredentialNoticeTest, APasswordSetByTheProgramIsNoChangeOfTheInstallers) {
    store.availability = false;
    startWith();
    password()->setText(QStringLiteral("5555"));
    EXPECT_EQ(notice(), QString());
}

}  // namespace
}  // namespace quorin::app::test
