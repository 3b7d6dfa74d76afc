#pragma once

// main() of a test program that runs several Qt Test classes in turn; the exit status is
// non-zero when any of them failed. A first argument that names one of the classes
// ("TestOrdinaryUse typing") runs that class alone, with the arguments after it.

#include <QTest>

#include <cstring>

namespace testing {

template <class TestClass> int runOne(int argc, char **argv) {
    TestClass tests;
    return QTest::qExec(&tests, argc, argv);
}

template <class TestClass> bool names(const char *argument) {
    return std::strcmp(argument, TestClass::staticMetaObject.className()) == 0;
}

template <class... TestClasses> int runTests(int argc, char **argv) {
    if (argc > 1 && (names<TestClasses>(argv[1]) || ...)) {
        int status = 0;
        const char *chosen = argv[1];
        argv[1] = argv[0]; // the class's own arguments, after the program's name
        ((status |= names<TestClasses>(chosen) ? runOne<TestClasses>(argc - 1, argv + 1) : 0), ...);
        return status;
    }
    int status = 0;
    ((status |= runOne<TestClasses>(argc, argv)), ...);
    return status;
}

} // namespace testing
