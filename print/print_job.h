#pragma once

namespace printing {

// Whether the system's spooler took the job that the QPrinter just ended has handed to it.
// Qt's CUPS back end does not report a job that the queue refuses (not accepting jobs, gone),
// so the spooler is asked here. One implementation per platform.
bool lastJobAccepted();

} // namespace printing
