#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

namespace testsupport {

/// Runs a test of the ground floor or the content layer: a plain core application,
/// no display platform and no widgets, with the same pinned name and locale.
template <typename TestClass>
int runCoreTest(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvelo2"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport

#define TARVELO_CORE_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return testsupport::runCoreTest<TestClass>(argc, argv); }
