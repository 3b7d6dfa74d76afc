/*
 * Test slots for the About dialog; QtTest runs init before and cleanup after each one, and fills
 * each slot from its _data rows.
 */
#pragma once

#include <QObject>

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void layout_data();
    void layout();
    void captionsLeaveLinksFree();
    void loadStep_data();
    void loadStep();
    void oneInstance();
    void keysAndOkClose_data();
    void keysAndOkClose();
    void linkLabels();
    void pictureDoesNothing();
    void mainWindowPictureOpensOneDialog();
};
