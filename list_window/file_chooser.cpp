#include "list_window/file_chooser.h"

#include <QCoreApplication>
#include <QFileDialog>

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
};

} // namespace

std::unique_ptr<FileChooser> FileChooser::makeDefault() {
    return std::make_unique<DialogChooser>();
}

} // namespace list_window
