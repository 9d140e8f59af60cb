// The paper a real printer is asked for. The queue here has a laser
// printer's own description (PDF with a PJL header, Letter unless told
// otherwise) and goes through the print system's whole filter chain; its
// device keeps what the printer would be sent. The paper the printer is
// told (PJL) and the page it is sent (the PDF's page size) are read from
// that, for the window's File > Print, `/p` and `/pt`, and with the paper
// the user chose for the queue in lpoptions. A driverless printer (IPP
// Everywhere) of the test's own is sent jobs too, the page it gets
// measured as it arrives.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "journey_fixture.h"
#include "legal_sheet.h"
#include "carddoc/labels_doc.h"
#include "carddoc/print_manager.h"
#include "dialogs/label_type_dlg.h"
#include "dialogs/print_dialog.h"
#include "printqueue/cups_queue.h"
#include "support/cups_scheduler.h"
#include "support/everywhere_printer.h"
#include "support/needed_tools.h"
#include "support/run_program.h"

namespace {

constexpr const char* kLaser = "/usr/share/ppd/cupsfilters/HP-Color_LaserJet_CM3530_MFP-PDF.ppd";

// What a test here lacks, said; empty where it lacks nothing: the print
// system and pdfinfo always, a driverless printer and the laser printer's
// description as asked.
std::string Lacking(bool driverless, bool laser = true)
{
    std::string lacking = CupsScheduler::Missing();
    if (driverless)
        lacking += EverywherePrinter::Missing();
    if (!HaveTool("pdfinfo"))
        lacking += " pdfinfo (poppler-utils)";
    if (laser && !std::filesystem::exists(kLaser))
        lacking += " cups-filters' printer descriptions";
    return lacking;
}

// Document Setup: one label of the size (inches) on the paper named, turned
// as the orientation button says (1 upright, 2 landscape).
std::function<void(QWidget*)> TypeOneLabelOn(const QString& paper, int orientation, const char* width,
                                             const char* height)
{
    return [=](QWidget* dialog) {
        auto* settings = dynamic_cast<CDlgLabelType*>(dialog);
        ASSERT_NE(settings, nullptr) << dialog->metaObject()->className();
        settings->FormatCombo()->setEditText(QStringLiteral("One"));
        TypeSheetInches(settings, {width, height, "0", "0", "0", "0", "1", "1"});
        settings->PaperCombo()->setCurrentIndex(settings->PaperCombo()->findText(paper, Qt::MatchStartsWith));
        settings->OrientationButton(orientation)->click();
        settings->accept();
    };
}

class PrinterPaperJourney : public JourneyTest {
protected:
    // The window's File > Print of the sheet on the queue, the question
    // whether to print answered so; what the user was told.
    void PrintSheetOn(const char* queue, int32_t answer = kIdOk)
    {
        alerts.clear();
        alerts.answer(answer);
        OnNextDialog([queue](QWidget* dialog) {
            auto* print = dynamic_cast<CDlgPrint*>(dialog);
            ASSERT_NE(print, nullptr) << dialog->metaObject()->className();
            const int at = print->PrinterList()->findData(QString::fromLatin1(queue));
            ASSERT_GE(at, 0) << queue;
            print->PrinterList()->setCurrentIndex(at);
            print->accept();
        });
        EXPECT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
        alerts.answer(kIdOk);
    }

    // The card made a Legal sheet and printed from the window on the
    // driverless printer's queue "Everywhere", where it arrives on Legal.
    void PrintALegalSheetOn(EverywherePrinter& ipp)
    {
        ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
        OnNextDialog(TypeTheLegalSheetInto("Legal"));
        ASSERT_TRUE(Trigger("File > Document Setup..."));
        PrintSheetOn("Everywhere");
        alerts.forget(kCutBarcodesNotice);  // the card's barcodes are longer than the sheet's labels
        EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
        EXPECT_EQ(KeptPaper(ipp.NextDocument()), "612 x 1008") << "File > Print";
    }

    // The card in front saved as a file of its own and closed; its path.
    std::string SaveAndClose()
    {
        const std::string card = TempFile("legal.lqx");
        OnNextDialog(ChooseFile(card));
        EXPECT_TRUE(Trigger("File > Save As..."));
        EXPECT_TRUE(Trigger("File > Close"));
        return card;
    }

    // The card printed by the program from the command line, with `/p` on
    // the default queue and `/pt` on the queue named, arrives as `paper`
    // says, where `arrived` reads it.
    void PrintFromTheCommandLine([[maybe_unused]] const std::string& card, [[maybe_unused]] const std::string& queue,
                                 [[maybe_unused]] const std::function<std::string()>& arrived,
                                 [[maybe_unused]] const std::string& paper)
    {
#ifdef TESSALINE_PROGRAM_PATH
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"/p", card}, std::vector<std::string>{"/pt", card, queue}}) {
            const ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, arguments, 60);
            ASSERT_TRUE(run.ok) << run.failure;
            EXPECT_EQ(arrived(), paper) << arguments.front();
        }
#endif
    }

    // What the printer was sent last.
    std::string sent;
    // The paper the printer was told and the page it was sent, as
    // "LEGAL 612 x 1008"; what went wrong otherwise.
    std::string Arrived(const std::string& kept)
    {
        if (kept.empty())
            return "nothing arrived";
        std::ifstream in(kept, std::ios::binary);
        sent = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string& bytes = sent;
        std::smatch paper;
        const std::string told =
            std::regex_search(bytes, paper, std::regex("@PJL SET PAPER=(\\w+)")) ? paper[1].str() : "(no PJL paper)";
        const size_t pdf = bytes.find("%PDF");
        if (pdf == std::string::npos)
            return told + " (no PDF)";
        const std::string file = TempFile("sent.pdf");
        std::ofstream(file, std::ios::binary) << bytes.substr(pdf);
        const ProgramRun run = RunProgramFor("pdfinfo", {file});
        std::smatch size;
        std::smatch turned;
        const std::string rotation =
            std::regex_search(run.out, turned, std::regex("Page rot: +([0-9]+)")) && turned[1] != "0" ? " turned " + turned[1].str() : "";
        return told + rotation + " " +
               (std::regex_search(run.out, size, std::regex("Page size: +([0-9.]+ x [0-9.]+) pts")) ? size[1].str()
                                                                                                     : run.out);
    }
};

// File > Print Setup... of the window in front: the paper named, upright.
std::function<void(QWidget*)> ChoosePaper(const QString& name)
{
    return [=](QWidget* dialog) {
        auto* paper = dialog->findChild<QComboBox*>("pageSizeCombo");
        auto* portrait = dialog->findChild<QRadioButton*>("portrait");
        auto* box = qobject_cast<QDialog*>(dialog);
        ASSERT_TRUE(paper && portrait && box) << dialog->metaObject()->className();
        portrait->click();
        const int index = paper->findText(name, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << name.toStdString();
        paper->setCurrentIndex(index);
        Q_EMIT paper->activated(index);
        box->accept();
    };
}

// A sheet that fixes its paper (Legal) arrives on Legal at a queue whose
// paper is Letter, from the window and from the command line.
TEST_F(PrinterPaperJourney, EveryJobAsksTheQueueForTheSheetsPaper)
{
    if (const std::string lacking = Lacking(false); !lacking.empty())
        SKIP_FOR_MISSING_TOOL() << lacking;
    CupsScheduler scheduler({{.name = "Laser", .isDefault = true, .printer = kLaser}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();

    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    // Turned sheets and an envelope, fed as the printer feeds them.
    for (const auto& [paper, orientation, width, height, expected] :
         {std::tuple{"A4", 2, "11", "8", "A4 595 x 842"}, std::tuple{"#10 Envelope", 2, "9.5", "4.125", "COM10 297 x 684"},
          std::tuple{"DL Envelope", 2, "8.6", "4.3", "DL 311 x 623"}}) {
        OnNextDialog(TypeOneLabelOn(paper, orientation, width, height));
        ASSERT_TRUE(Trigger("File > Document Setup..."));
        EXPECT_EQ(Arrived(SpoolInto(scheduler, "Laser")), expected) << paper;
    }

    OnNextDialog(TypeTheLegalSheetInto("Legal"));
    ASSERT_TRUE(Trigger("File > Document Setup..."));
    EXPECT_EQ(Arrived(SpoolInto(scheduler, "Laser")), "LEGAL 612 x 1008") << "File > Print";
    PrintFromTheCommandLine(SaveAndClose(), "Laser", [&] { return Arrived(scheduler.NextOutput("Laser")); },
                            "LEGAL 612 x 1008");
}

// The paper the user chose for the queue in lpoptions is the one a card
// that takes the printer's paper is laid out on, and the one it arrives on,
// as `lp` prints it; the rest of what the user chose there goes with every
// job. A sheet that fixes its own paper keeps it.
TEST_F(PrinterPaperJourney, ThePaperLpoptionsChoseForTheQueueArrives)
{
    if (const std::string lacking = Lacking(false); !lacking.empty())
        SKIP_FOR_MISSING_TOOL() << lacking;
    CupsScheduler scheduler({{.name = "Laser", .isDefault = true, .printer = kLaser}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    const std::string home = std::getenv("HOME");
    std::filesystem::create_directories(home + "/.cups");
    const std::string lpoptions = home + "/.cups/lpoptions";
    std::ofstream(lpoptions) << "Default Laser PageSize=A4 manualfeed=on\n";
    constexpr const char* kChosen = "@PJL SET MANUALFEED=ON";
    const std::string card = CopySample("Business Card.lqx", "card.lqx");  // takes the printer's paper

#ifdef TESSALINE_PROGRAM_PATH
    const ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, {"/p", card}, 60);
    EXPECT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(Arrived(scheduler.NextOutput("Laser")), "A4 595 x 842") << "/p";
    EXPECT_NE(sent.find(kChosen), std::string::npos) << "/p";
#endif
    ASSERT_NE(OpenThroughMenu(card), nullptr) << alerts.lastText();
    EXPECT_EQ(Arrived(SpoolInto(scheduler, "Laser")), "A4 595 x 842") << "File > Print";
    EXPECT_NE(sent.find(kChosen), std::string::npos) << "File > Print";
    OnNextDialog(TypeTheLegalSheetInto("Legal"));
    ASSERT_TRUE(Trigger("File > Document Setup..."));
    EXPECT_EQ(Arrived(SpoolInto(scheduler, "Laser")), "LEGAL 612 x 1008") << "the sheet's own paper";
    std::filesystem::remove(lpoptions);
}

// The same through a driverless printer (IPP Everywhere, Letter unless
// told otherwise), reached by its queue as the print system makes one from
// what the printer says of itself; the page it is sent is measured as it
// arrives there: a Legal sheet from the window, `/p` and `/pt`, and the
// database's Quick Report on the paper chosen in its Print Setup, at the
// driverless printer and at the laser printer's description.
TEST_F(PrinterPaperJourney, EveryJobArrivesOnItsPaperAtADriverlessPrinter)
{
    if (const std::string lacking = Lacking(true); !lacking.empty())
        SKIP_FOR_MISSING_TOOL() << lacking;
    EverywherePrinter ipp;
    ASSERT_TRUE(ipp.ok()) << ipp.why();
    CupsScheduler scheduler(std::vector<SchedulerQueue>{{.name = "Laser", .printer = kLaser}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Everywhere", ipp.uri(), true)) << scheduler.why();
    EverywherePrinter raster(EverywherePrinter::Takes::kRasterOnly);
    ASSERT_TRUE(raster.ok()) << raster.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Raster", raster.uri())) << scheduler.why();

    ASSERT_NO_FATAL_FAILURE(PrintALegalSheetOn(ipp));
    PrintSheetOn("Raster");
    EXPECT_EQ(KeptPaper(raster.NextDocument()), "612 x 1008") << "File > Print, as raster";
    PrintFromTheCommandLine(SaveAndClose(), "Everywhere", [&] { return KeptPaper(ipp.NextDocument()); },
                            "612 x 1008");

    OnNextDialog(ChooseFile(CopySample("Contacts.dqx")));
    ASSERT_TRUE(Trigger("File > Open > Database..."));
    ASSERT_NE(DatabaseDocument(), nullptr) << alerts.lastText();
    // The report goes on the paper of the printer it is printed on, its
    // own until another is chosen in Print Setup.
    const auto report = [this](const char* queue) {
        alerts.clear();
        OnNextDialog(Accept());  // the Report dialog as it opens
        OnNextDialog([queue](QWidget* dialog) {
            auto* print = dynamic_cast<CDlgPrint*>(dialog);
            ASSERT_NE(print, nullptr) << dialog->metaObject()->className();
            print->PrinterList()->setCurrentIndex(print->PrinterList()->findData(QString::fromLatin1(queue)));
            print->accept();
        });
        ASSERT_TRUE(Trigger("File > Print > Quick Database Report..."));
        EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
    };
    report("Everywhere");
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "612 x 792") << "the report on the printer's own paper";
    OnNextDialog(ChoosePaper("Legal"));
    ASSERT_TRUE(Trigger("File > Print Setup..."));
    report("Everywhere");
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "612 x 1008") << "the report on the paper chosen";
    report("Laser");
    EXPECT_EQ(Arrived(scheduler.NextOutput("Laser")), "LETTER 612 x 792") << "the report on the printer's own paper";
    OnNextDialog(ChoosePaper("Legal"));
    ASSERT_TRUE(Trigger("File > Print Setup..."));
    report("Laser");
    EXPECT_EQ(Arrived(scheduler.NextOutput("Laser")), "LEGAL 612 x 1008") << "the report on the paper chosen";
}

// Where the print system has no filter that reads PostScript, a driverless
// printer's queue takes none: the window, `/p` and `/pt` hand it the job
// made whole as PDF, which arrives on the sheet's paper.
TEST_F(PrinterPaperJourney, AQueueThatTakesNoPostScriptIsSentThePdfOnTheSheetsPaper)
{
    if (const std::string lacking = Lacking(true, false); !lacking.empty())
        SKIP_FOR_MISSING_TOOL() << lacking;
    EverywherePrinter ipp;
    ASSERT_TRUE(ipp.ok()) << ipp.why();
    CupsScheduler scheduler({}, {.noPostScript = true});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Everywhere", ipp.uri(), true)) << scheduler.why();
    ASSERT_FALSE(CupsQueueTakesPostScript("Everywhere"));

    ASSERT_NO_FATAL_FAILURE(PrintALegalSheetOn(ipp));
    PrintFromTheCommandLine(SaveAndClose(), "Everywhere", [&] { return KeptPaper(ipp.NextDocument()); },
                            "612 x 1008");
}

// An envelope the queue has no paper for is said before the job goes, and
// the job can be stopped there; printed anyway, it goes on the paper the
// queue took in its place, whose margins the window shows. The driverless
// printer has #10 but no C5; the laser printer's description has both.
TEST_F(PrinterPaperJourney, AnEnvelopeTheQueueLacksIsSaidBeforePrintingAndItsMarginsAreThePapersItGoesOn)
{
    if (const std::string lacking = Lacking(true); !lacking.empty())
        SKIP_FOR_MISSING_TOOL() << lacking;
    EverywherePrinter ipp;
    ASSERT_TRUE(ipp.ok()) << ipp.why();
    CupsScheduler scheduler({{.name = "Laser", .isDefault = true, .printer = kLaser}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_TRUE(scheduler.AddDriverlessQueue("Everywhere", ipp.uri())) << scheduler.why();
    const auto band = [this](const char* when) {
        const int32_t* b = CardDocument()->NonPrintingMargins();
        std::printf("  band %s: left %d top %d right %d bottom %d\n", when, b[0], b[1], b[2], b[3]);
        return std::vector<int>{b[0], b[1], b[2], b[3]};
    };

    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    OnNextDialog(TypeOneLabelOn("C5 Envelope", 2, "9", "6.3"));
    ASSERT_TRUE(Trigger("File > Document Setup..."));
    ASSERT_TRUE(Trigger("View > Show Nonprinting Areas"));
    // The laser printer's C5 margins (36 and 18 points), turned.
    EXPECT_EQ(band("on the laser printer's C5"), (std::vector<int>{36, 18, 35, 12}));

    PrintSheetOn("Everywhere", kIdNo);
    EXPECT_EQ(CardDocument()->Printer().LastResult(), kPrintPaperNotOnQueue) << "not printed";
    ASSERT_EQ(alerts.boxes().size(), 1u);
    for (const char* words : {"\"Everywhere\" has no C5 Envelope paper", "Letter paper (612 x 792 points)"})
        EXPECT_NE(alerts.lastText().find(words), std::string::npos) << alerts.lastText();
    PrintSheetOn("Everywhere");
    EXPECT_EQ(alerts.boxes().size(), 1u) << "asked again";
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "612 x 792") << "the job printed anyway, on Letter";
    // Its Letter's 18-point margins, where they fall on the card.
    EXPECT_EQ(band("on the driverless printer, C5 on Letter"), (std::vector<int>{18, 18, 0, 0}));
#ifdef TESSALINE_PROGRAM_PATH
    // From the command line nobody can answer: the question is said on
    // standard error, taken as No, and the print ends in failure.
    const std::string card = TempFile("c5.lqx");
    OnNextDialog(ChooseFile(TempFile("open.lqx")));
    ASSERT_TRUE(Trigger("File > Save As..."));
    std::filesystem::copy_file(TempFile("open.lqx"), card);
    const ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, {"/pt", card, "Everywhere"}, 60);
    EXPECT_EQ(run.exitCode, 1) << run.failure;
    for (const char* words : {"\"Everywhere\" has no C5 Envelope paper", "Letter paper (612 x 792 points)",
                              "Print anyway?\nTessaline: Nobody is there to answer: taken as Cancel."})
        EXPECT_NE(run.errors.find(words), std::string::npos) << run.errors;
#endif

    // An envelope it has: not a word, and its own margins.
    OnNextDialog(TypeOneLabelOn("#10 Envelope", 2, "9.5", "4.125"));
    ASSERT_TRUE(Trigger("File > Document Setup..."));
    EXPECT_EQ(band("on the driverless printer's #10"), (std::vector<int>{18, 18, 18, 18}));
    PrintSheetOn("Everywhere", kIdNo);
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
    EXPECT_EQ(CardDocument()->Printer().LastResult(), kPrintDone);
    EXPECT_EQ(KeptPaper(ipp.NextDocument()), "297 x 684") << "#10";
}

}  // namespace
