#pragma once

#include "lists/person_list.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QThread;
class QTimer;

namespace list_window {

class ListModel;
class ToCheckFilter;

// "Quendra - Elenchi": a list of people opened from a file, every code computed or verified,
// saved back with two columns more. The work runs on a thread of its own; the window shows
// its progress and can cancel it.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ListWindow(const QString &registerPath, QWidget *parent = nullptr);
    ~ListWindow() override;

    // The register already read by the card that opens the window, instead of reading
    // registerPath again; given before a list is opened. Without it the window reads its own.
    void shareRegister(std::shared_ptr<const municipality::MunicipalityList> places);

    // Reads and computes the list in the background; sheet is the workbook's sheet (0 the first).
    // Edits not saved are dropped only when the user agrees; false when nothing was started.
    bool openList(const QString &path, int sheet = 0);
    // Reads the open file again on another of its sheets, asking first when edits would be lost.
    void chooseSheet(int sheet);
    bool busy() const;

    // For tests and the user alike: what the buttons do.
    void save();
    void exportProblems();
    void cancel();
    void copySelection();

signals:
    // A job ended (opened, computed, saved, cancelled, failed).
    void jobFinished();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseAndOpen();
    void runJob(std::function<bool(lists::Progress &, QString &)> work,
                std::function<void(bool ok, const QString &error)> done);
    void showProgress();
    void setBusy(bool busy);
    void updateCounts();
    void updateMappingBar();
    // The columns button: shows the bar and goes to it; from inside the bar, hides it when no
    // column is left to pick.
    void toggleMappingBar();
    void updateSheetPicker();
    // Opening another file or sheet drops the edits not saved: only when the user agrees.
    bool mayDropEdits();
    void columnPicked(lists::Role role, int column);
    void saveTo(bool onlyProblems);
    void showStatus(const QString &text);

    QString registerPath_;
    QString path_;
    std::shared_ptr<const municipality::MunicipalityList> places_;
    std::unique_ptr<lists::PersonList> working_; // the list a job builds
    std::shared_ptr<lists::Progress> progress_;
    QPointer<QThread> thread_;

    ListModel *model_;
    ToCheckFilter *filter_;
    QStackedWidget *stack_;
    QTableView *table_;
    QLabel *counts_;
    QLabel *status_;
    QWidget *mappingBar_;
    QGridLayout *mappingLayout_;
    QPushButton *openButton_;
    QPushButton *saveButton_;
    QPushButton *problemsButton_;
    QPushButton *columnsButton_; // shows the mapping bar, to change a column
    QCheckBox *onlyToCheck_;
    QWidget *progressRow_;
    QProgressBar *progressBar_;
    QLabel *progressLabel_;
    QPushButton *cancelButton_;
    QTimer *progressTimer_;
    QWidget *sheetPicker_; // hidden unless the file has more than one sheet
    QComboBox *sheetBox_;
    bool unsavedEdits_ = false;
    // The role last chosen in the mapping bar: the focus goes back to it once the list is read.
    int pickedRole_ = -1;
    bool barWanted_ = false; // the mapping bar stays shown
};

} // namespace list_window
