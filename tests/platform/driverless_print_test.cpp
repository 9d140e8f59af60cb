// A job on a driverless printer's queue (IPP Everywhere, Letter unless told
// otherwise) arrives on its own paper by either way a job reaches a queue:
// made whole as PDF and handed over, or as PostScript.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "pdf/pdf_page_farm.h"
#include "platform/dc.h"
#include "platform/print_printer.h"
#include "postscript/postscript_job.h"
#include "printqueue/cups_queue.h"
#include "support/cups_scheduler.h"
#include "support/everywhere_printer.h"
#include "support/needed_tools.h"

namespace {

TEST(DriverlessPrint, AJobOnA4ArrivesOnA4AsPdfAndAsPostScript)
{
    if (!CupsScheduler::Missing().empty() || !EverywherePrinter::Missing().empty() || !HaveTool("pdfinfo"))
        SKIP_FOR_MISSING_TOOL() << "pdfinfo and" << CupsScheduler::Missing() << EverywherePrinter::Missing();
    EverywherePrinter ipp;
    ASSERT_TRUE(ipp.ok()) << ipp.why();
    CupsScheduler scheduler(std::vector<SchedulerQueue>{{.name = "Office"}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Everywhere", ipp.uri())) << scheduler.why();

    std::unique_ptr<QPrinter> printer = MakeJobPrinter(QString(), "Everywhere");
    ASSERT_NE(printer, nullptr);
    printer->setPageSize(QPageSize(QPageSize::A4));
    std::unique_ptr<Dc> pdf = Dc::ForPrintJob(printer.get(), &PdfPageFarm::Make);
    ASSERT_TRUE(pdf && pdf->beginOutput());
    EXPECT_TRUE(pdf->flush());
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "595 x 842") << "PDF";

    PostScriptJobSettings settings;
    settings.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    settings.queue = "Everywhere";
    settings.title = "A4";
    std::unique_ptr<Dc> postScript = PostScriptJobDc(settings);
    ASSERT_TRUE(postScript && postScript->beginOutput());
    EXPECT_TRUE(postScript->flush());
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "595 x 842") << "PostScript";
}

// What a queue says of a paper: one it lists either way up, within the give
// a job's paper is named with; one it lacks; and nothing of a queue that is
// not there. The driverless printer lists Letter, Legal, A4, #10 and DL and
// takes no size of one's own.
TEST(DriverlessPrint, AQueueSaysWhichPaperItHas)
{
    if (!CupsScheduler::Missing().empty() || !EverywherePrinter::Missing().empty())
        SKIP_FOR_MISSING_TOOL() << CupsScheduler::Missing() << EverywherePrinter::Missing();
    EverywherePrinter ipp;
    ASSERT_TRUE(ipp.ok()) << ipp.why();
    CupsScheduler scheduler(std::vector<SchedulerQueue>{{.name = "Office"}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Everywhere", ipp.uri())) << scheduler.why();
    for (const auto& [size, has] : {std::pair{QSizeF(297, 684), QueuePaper::kHas},
                                    std::pair{QSizeF(684, 297), QueuePaper::kHas},
                                    std::pair{QSizeF(612.8, 791.3), QueuePaper::kHas},
                                    std::pair{QSizeF(459, 649), QueuePaper::kLacks},
                                    std::pair{QSizeF(612, 830), QueuePaper::kLacks}})
        EXPECT_EQ(CupsQueueHasPaper("Everywhere", size), has) << size.width() << " x " << size.height();
    EXPECT_EQ(CupsQueueHasPaper("Gone", QSizeF(612, 792)), QueuePaper::kUnknown);
    EXPECT_EQ(CupsQueueHasPaper("Everywhere", QSizeF()), QueuePaper::kUnknown);
}

}  // namespace
