/*
 * Runs the system information and About dialog test classes under one QApplication.
 */
#include "run_tests.h"
#include "test_about.h"
#include "test_sys_info.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return testing::runTests<TestSysInfo, TestAbout>(argc, argv);
}
