#pragma once

#include "register/municipality_list.h"

#include <QObject>

// The name list on the fixture register: the row of a code.
class TestNameList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void codeLookupPrefersActiveRow_data();
    void codeLookupPrefersActiveRow();
    void codesOfAnyForm_data();
    void codesOfAnyForm();
    void emptyListFindsNothing();

private:
    municipality::MunicipalityList list_;
};
