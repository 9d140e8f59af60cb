// The paper a real printer is asked for. The queue here has a laser
// printer's own description (PDF with a PJL header, Letter unless told
// otherwise) and goes through the print system's whole filter chain; its
// device keeps what the printer would be sent. The paper the printer is
// told (PJL) and the page it is sent (the PDF's page size) are read from
// that, for the window's File > Print, `/p` and `/pt`, and with the paper
// the user chose for the queue in lpoptions.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "journey_fixture.h"
#include "legal_sheet.h"
#include "dialogs/label_type_dlg.h"
#include "support/cups_scheduler.h"
#include "support/needed_tools.h"
#include "support/run_program.h"

namespace {

constexpr const char* kLaser = "/usr/share/ppd/cupsfilters/HP-Color_LaserJet_CM3530_MFP-PDF.ppd";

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

// A sheet that fixes its paper (Legal) arrives on Legal at a queue whose
// paper is Letter, from the window and from the command line.
TEST_F(PrinterPaperJourney, EveryJobAsksTheQueueForTheSheetsPaper)
{
    if (!CupsScheduler::Missing().empty() || !HaveTool("pdfinfo") || !std::filesystem::exists(kLaser))
        SKIP_FOR_MISSING_TOOL() << "pdfinfo, cups-filters' printer descriptions and" << CupsScheduler::Missing();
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
    const std::string card = TempFile("legal.lqx");
    OnNextDialog(ChooseFile(card));
    ASSERT_TRUE(Trigger("File > Save As..."));
    ASSERT_TRUE(Trigger("File > Close"));

#ifdef TESSALINE_PROGRAM_PATH
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/p", card}, std::vector<std::string>{"/pt", card, "Laser"}}) {
        const ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, arguments, 60);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(Arrived(scheduler.NextOutput("Laser")), "LEGAL 612 x 1008") << arguments.front();
    }
#endif
}

// The paper the user chose for the queue in lpoptions is the one a card
// that takes the printer's paper is laid out on, and the one it arrives on,
// as `lp` prints it; the rest of what the user chose there goes with every
// job. A sheet that fixes its own paper keeps it.
TEST_F(PrinterPaperJourney, ThePaperLpoptionsChoseForTheQueueArrives)
{
    if (!CupsScheduler::Missing().empty() || !HaveTool("pdfinfo") || !std::filesystem::exists(kLaser))
        SKIP_FOR_MISSING_TOOL() << "pdfinfo, cups-filters' printer descriptions and" << CupsScheduler::Missing();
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

}  // namespace
