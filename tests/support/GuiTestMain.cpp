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
    // This suite stands for a screen that scales by the given factor, or by
    // the one a run of it asks for.
    const QByteArray scale = qgetenv("KOSTICKOVNA_TEST_SCALE_FACTOR");
    qputenv("QT_SCALE_FACTOR", scale.isEmpty() ? QByteArray(KOSTICKOVNA_TEST_SCALE_FACTOR) : scale);
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
