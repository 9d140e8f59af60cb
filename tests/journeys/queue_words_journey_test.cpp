// What the user is told when a queue does not print a job as it came: a
// queue set to refuse jobs, a paused one that holds it, a spool without
// room for it, one deleted while the Print dialog was open. Each message
// names the queue and says what the print system says of it, in the window
// and from the command line.
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <string>

#include "dialogs/print_dialog.h"
#include "journey_fixture.h"
#include "support/cups_scheduler.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

class QueueWordsJourney : public JourneyTest {
protected:
    // The print system's own administration command, on the test's
    // scheduler (it names the scheduler to the programs started).
    static void Admin(const std::string& command)
    {
        bool ok = false;
        const std::string out = CommandOutput(command + " 2>&1", &ok);
        ASSERT_TRUE(ok) << command << ": " << out;
    }

    // File > Print on the queue; true when the dialog listed it.
    bool PrintOn(const std::string& queue)
    {
        bool listed = false;
        OnNextDialog([queue, &listed](QWidget* dialog) {
            auto* print = dynamic_cast<CDlgPrint*>(dialog);
            const int at = print ? print->PrinterList()->findData(QString::fromStdString(queue)) : -1;
            listed = at >= 0;
            if (!listed) {
                Reject()(dialog);
                return;
            }
            print->PrinterList()->setCurrentIndex(at);
            print->accept();
        });
        EXPECT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
        alerts.forget(kCutBarcodesNotice);
        return listed;
    }

    int Said(const std::string& words) const
    {
        return int(std::count_if(alerts.boxes().begin(), alerts.boxes().end(),
                                 [&](const AlertCapture::Box& box) { return box.text.find(words) != std::string::npos; }));
    }
};

TEST_F(QueueWordsJourney, ARefusingQueueAndAPausedOneAreNamedWithThePrintSystemsReason)
{
    if (const std::string missing = CupsScheduler::Missing(); !missing.empty())
        SKIP_FOR_MISSING_TOOL() << missing;
    CupsScheduler scheduler({{"Office", 0, "", true}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    const std::string card = CopySample("Business Card.lqx", "card.lqx");

    // Refusing jobs: the window's print stops, naming the queue, the print
    // system's words and the reason given; so does /pt.
    Admin("cupsreject -r 'Toner ordered' Office");
    ASSERT_TRUE(PrintOn("Office"));
    const std::string refused = "The printer \"Office\" did not take the job: ";
    EXPECT_EQ(Said(refused), 1) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find("not accepting jobs"), std::string::npos) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find("Toner ordered"), std::string::npos) << alerts.lastText();
    EXPECT_EQ(alerts.lastText().find("Error while printing"), std::string::npos) << alerts.lastText();
#ifdef TESSALINE_PROGRAM_PATH
    ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, {"/pt", card, "Office"}, 60);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(refused), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Toner ordered"), std::string::npos) << run.errors;
#endif

    // Paused: the job is taken and waits there; the user hears so once, and
    // /p ends well, saying it too.
    Admin("cupsaccept Office");
    Admin("cupsdisable -r 'Paper jam' Office");
    alerts.clear();
    ASSERT_TRUE(PrintOn("Office"));
    const std::string waits = "The printer \"Office\" is paused: the job waits in its queue";
    EXPECT_EQ(Said(waits), 1) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find("Paper jam"), std::string::npos) << alerts.lastText();
    EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
#ifdef TESSALINE_PROGRAM_PATH
    run = RunProgramFor(TESSALINE_PROGRAM_PATH, {"/p", card}, 60);
    EXPECT_EQ(run.exitCode, 0) << run.failure;
    EXPECT_NE(run.errors.find(waits), std::string::npos) << run.errors;
#endif
    // Running again, it takes jobs silently.
    Admin("cupsenable Office");
    alerts.clear();
    ASSERT_TRUE(PrintOn("Office"));
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
}

// A spool without room for the job: the scheduler refuses it as it comes,
// and the user hears so in the print system's words, naming the queue; /pt
// ends in failure.
TEST_F(QueueWordsJourney, AJobTheSpoolHasNoRoomForIsNamedWithThePrintSystemsWords)
{
    if (const std::string missing = CupsScheduler::Missing(); !missing.empty())
        SKIP_FOR_MISSING_TOOL() << missing;
    CupsScheduler scheduler({{"Office", 0, "", true}}, {.largestRequest = 16384});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    const std::string card = CopySample("Business Card.lqx", "card.lqx");

    ASSERT_TRUE(PrintOn("Office"));
    const std::string refused =
        "The printer \"Office\" did not take the job: Request Entity Too Large. The document was not printed.";
    EXPECT_EQ(Said(refused), 1) << alerts.lastText();
    EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
#ifdef TESSALINE_PROGRAM_PATH
    const ProgramRun run = RunProgramFor(TESSALINE_PROGRAM_PATH, {"/pt", card, "Office"}, 60);
    EXPECT_EQ(run.exitCode, 1) << run.failure;
    EXPECT_NE(run.errors.find(refused), std::string::npos) << run.errors;
#endif
}

TEST_F(QueueWordsJourney, AQueueDeletedWhileThePrintDialogIsOpenIsNamedAndTheListBroughtUpToDate)
{
    if (const std::string missing = CupsScheduler::Missing(); !missing.empty())
        SKIP_FOR_MISSING_TOOL() << missing;
    CupsScheduler scheduler({{"Office", 0, "", true}, {"Labels", 0, "Letter"}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();

    QStringList after;
    bool stayedOpen = false;
    bool fileAsked = true;
    OnNextDialog([&](QWidget* dialog) {
        auto* print = dynamic_cast<CDlgPrint*>(dialog);
        ASSERT_NE(print, nullptr);
        print->PrinterList()->setCurrentIndex(print->PrinterList()->findData(QString("Labels")));
        Admin("lpadmin -x Labels");
        print->accept();
        stayedOpen = print->isVisible();
        fileAsked = print->FileEdit()->isEnabled();
        for (int i = 0; i < print->PrinterList()->count(); ++i)
            after << print->PrinterList()->itemText(i);
        print->reject();
    });
    EXPECT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Said("The printer \"Labels\" is no longer there; the print system says: \""), 1) << alerts.lastText();
    EXPECT_EQ(after.join(", ").toStdString(), "Office, Print to PDF file, Print to PostScript file");
    EXPECT_FALSE(fileAsked) << "a file is asked for while a printer is chosen";
}

}  // namespace
