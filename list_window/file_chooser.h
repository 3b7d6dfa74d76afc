#pragma once

#include "app/seam.h"

#include <QString>

#include <memory>

class QWidget;

namespace list_window {

// The seam for the dialogs of the list window: tests answer them without a modal dialog.
class FileChooser : public app::Seam<FileChooser> {
public:
    virtual ~FileChooser() = default;
    // A list to open; empty when the user gave none.
    virtual QString openList(QWidget *parent) = 0;
    // Where to save, starting at suggested; the dialog asks before an existing file is
    // replaced. Empty when the user gave none.
    virtual QString saveList(QWidget *parent, const QString &caption, const QString &suggested,
                             const QString &filter) = 0;
    // Whether the cells edited and not saved may be dropped: to read a file or sheet, or to
    // close the list.
    virtual bool discardEdits(QWidget *parent) = 0;

    // Qt's file dialogs.
    static std::unique_ptr<FileChooser> makeDefault();
};

} // namespace list_window
