/*
 * Supplies the real answers to the list window's three questions through modal Qt dialogs: a file
 * to open, a file to save to, and whether unsaved edits may be dropped. DialogChooser sits in an
 * unnamed namespace, so makeDefault is how anything outside this file gets it, and callers only
 * ever see the FileChooser interface.
 */
#include "list_window/file_chooser.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace list_window {
namespace {

class DialogChooser : public FileChooser {
public:
    QString openList(QWidget *parent) override {
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("ListWindow", "Apri un elenco"), QString(),
            QCoreApplication::translate("ListWindow",
                                        "Elenchi (*.xlsx *.ods *.csv *.txt);;Tutti i file (*)"));
    }
    QString saveList(QWidget *parent, const QString &caption, const QString &suggested,
                     const QString &filter) override {
        // The dialog asks before replacing a file.
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
    bool discardEdits(QWidget *parent) override {
        // No is the default button, so a hasty Return keeps the edits. Only an explicit Yes makes
        // this return true.
        return QMessageBox::question(
                   parent, QCoreApplication::translate("ListWindow", "Quendra - Elenchi"),
                   QCoreApplication::translate(
                       "ListWindow", "Le celle modificate non sono state salvate e andranno "
                                     "perse. Continuare?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
};

} // namespace

std::unique_ptr<FileChooser> FileChooser::makeDefault() {
    return std::make_unique<DialogChooser>();
}

} // namespace list_window
