#include "test_about.h"
#include "test_sys_info.h"

#include <QApplication>
#include <QTest>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    int failures = 0;
    {
        TestSysInfo sysInfo;
        failures += QTest::qExec(&sysInfo, argc, argv);
    }
    {
        TestAbout about;
        failures += QTest::qExec(&about, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
