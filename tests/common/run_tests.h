#pragma once

// main() of a test program that runs several Qt Test classes in turn; the exit status is
// non-zero when any of them failed.

#include <QTest>

namespace testing {

template <class TestClass> int runOne(int argc, char **argv) {
    TestClass tests;
    return QTest::qExec(&tests, argc, argv);
}

template <class... TestClasses> int runTests(int argc, char **argv) {
    int status = 0;
    ((status |= runOne<TestClasses>(argc, argv)), ...);
    return status;
}

} // namespace testing
