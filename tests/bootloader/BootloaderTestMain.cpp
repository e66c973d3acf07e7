// gtest main with a QApplication for the bootloader program's widget tests (offscreen). Listing
// the tests needs no display, so no application is made for it.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorin-bootloader-tests"));
    return RUN_ALL_TESTS();
}
