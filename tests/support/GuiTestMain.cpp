// Entry point of the widget suites: a QApplication around the tests, made only
// when tests run, so listing them needs no display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifdef KOSTICKOVNA_TEST_SCALE_FACTOR
    // This suite stands for a screen that scales by the given factor.
    qputenv("QT_SCALE_FACTOR", KOSTICKOVNA_TEST_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
