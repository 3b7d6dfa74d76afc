#include "print/print_job.h"

namespace printing {

// Elsewhere Qt's print engine reports a refused job through QPrinter itself.
bool lastJobAccepted() {
    return true;
}

} // namespace printing
