/*
 * Hands a finished job to whatever SetPrintQueueSubmitter installed or, when nothing is installed,
 * to the print service itself.
 */
#include "printqueue/print_queue.h"

#include <utility>

#include "printqueue/cups_queue.h"

namespace {

PrintQueueSubmitter& Submitter()
{
    static PrintQueueSubmitter submitter;
    return submitter;
}

}  // namespace

PrintQueueSubmitter SetPrintQueueSubmitter(PrintQueueSubmitter submitter)
{
    return std::exchange(Submitter(), std::move(submitter));
}

int32_t SubmitPrintQueueJob(const PrintQueueJob& job)
{
    if (Submitter())
        return Submitter()(job);
    // A queue's instance ("queue/instance") prints on the queue itself.
    const std::string queue = job.printer.substr(0, job.printer.find('/'));
    // A result above zero counts as taken (0), and any other result as refused (1).
    return CupsPrintFile(queue, job.file, job.title, job.options) > 0 ? 0 : 1;
}
