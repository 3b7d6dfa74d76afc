#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace printing {

// One step of printing the card. A step fails by returning false or by throwing.
struct PrintStep {
    QString name;
    std::function<bool()> run;
};

using PrintSequence = std::vector<PrintStep>;

// Values of the window's BorderStyle.
enum class BorderStyle { None = 0, FixedSingle = 1 };

// Switches a top-level window between no border and no title bar, and the fixed single border
// it had. The client area keeps its size and its place on the screen.
bool setBorderStyle(QWidget &window, BorderStyle style);

// The thirteen steps that print the card: hide cmdStampa, cmdElabora, cmdEsci, drop the border,
// hide Label6, repaint, print through CardPrinter::instance(), then show and restore in the same
// order and repaint again. Controls are looked up by object name among the window's children
// when the step runs; a missing control fails its step.
PrintSequence cardPrintSequence(QWidget &window);

// Runs every step once, in order; a failing step does not stop the sequence, so the window
// always ends restored. Then each failed step gives the beep and "Impossibile stampare."
// (parented to `window`), over the restored window. Returns the number of failed steps.
int runPrintSequence(const PrintSequence &steps, QWidget *window);

// The print button's whole action: the card's sequence, with the focus kept where it was.
void printCard(QWidget &window);

} // namespace printing
