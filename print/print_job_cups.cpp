#include "print/print_job.h"

#include <cups/cups.h>

namespace printing {

// Qt's last call into CUPS on this thread, at the end of the job, is the one that submits it;
// its status is the job's.
bool lastJobAccepted() {
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace printing
