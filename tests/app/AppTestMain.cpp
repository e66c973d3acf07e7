// gtest main with a QApplication for the widget tests (run with QT_QPA_PLATFORM=offscreen).
// Listing the tests needs no display, so no application is made for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QUORIN-tests"));
    QApplication::setApplicationName(QStringLiteral("quorin-configurator-tests"));
    return RUN_ALL_TESTS();
}
