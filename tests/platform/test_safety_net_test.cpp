// The suites' own safety nets (support/test_runner.h): a modal window
// nobody answers is closed and fails its test by name; a hang anywhere is
// stopped and named, and the tests after it run on; what a test started
// ends with it; a leak, a crash, a test or a suite's set-up or tear-down
// that ends its program, or a skip CI can't accept fails by name; and the suite sees none of the machine's
// printers. The subjects are disabled tests of this suite, run in a child
// process.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include "support/needed_tools.h"
#include "support/run_program.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/test_runner.h"

namespace {

// Where a subject leaves what the test reads back.
std::string SubjectFile(const char* name)
{
    // The folder comes from TESSALINE_SUBJECT_FOLDER, which only the detached-process test sets
    // for its child. A subject run without it gets a path under /nonexistent instead of one
    // relative to the working folder.
    return std::string(std::getenv("TESSALINE_SUBJECT_FOLDER") ? std::getenv("TESSALINE_SUBJECT_FOLDER") : "/nonexistent") +
           "/" + name;
}

// Subject for the modal watchdog. exec() blocks in the box's own event loop and nothing presses a
// button, so the test ends only once the safety net closes the window.
TEST(SafetyNetSubject, DISABLED_LeavesAMessageBoxOpen)
{
    // The arguments are icon, title and text. The title is what the parent test expects the
    // failure to quote, as "The modal window \"Nobody answers this\" (QMessageBox)".
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Nobody answers this"), QStringLiteral("Still there?"));
    box.exec();
}

// Empty on purpose. Its OK line after the box subject shows that the run went on once the window
// was closed.
TEST(SafetyNetSubject, DISABLED_RunsAfterTheWindowWasClosed) {}

// Sleeps forever, so only the per-test time limit can end it. The timeout test and the
// stopped-supervisor test both use it.
TEST(SafetyNetSubject, DISABLED_NeverEnds)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Empty on purpose. The parent expects it OK and, in the report, completed, after the stopped
// test.
TEST(SafetyNetSubject, DISABLED_RunsAfterTheOneStopped) {}

// setsid puts the shell in a session of its own, away from the child's process group. The parent
// then checks that this grandchild still ended together with the test.
TEST(SafetyNetSubject, DISABLED_LeavesADetachedProcess)
{
    const QString pidFile = QString::fromStdString(SubjectFile("grandchild"));
    // The shell writes its own pid ($$) to "$1.new" and renames it, so a reader never sees half a
    // pid. exec keeps that pid for the sleep. The second "sh" is $0, so pidFile becomes $1.
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("setsid"),
                                        {QStringLiteral("sh"), QStringLiteral("-c"),
                                         QStringLiteral("echo $$ > \"$1.new\" && mv \"$1.new\" \"$1\" && exec sleep 600"),
                                         QStringLiteral("sh"), pidFile}));
    // startDetached returns before the shell has run, so the test waits for the pid file.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 20 s.
    while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Without the file, the parent reads no pid and its ASSERT_GT fails as well.
    EXPECT_TRUE(QFile::exists(pidFile));
}

// Marks HOME and TMPDIR and then aborts. The next subject passes only if the folders it sees carry
// no mark, that is, if it runs in fresh ones.
TEST(SafetyNetSubject, DISABLED_MarksItsFolderAndCrashes)
{
    WriteFileBytes(std::string(std::getenv("HOME")) + "/mark", "left by a test that crashed");
    WriteFileBytes(std::string(std::getenv("TMPDIR")) + "/mark", "left by a test that crashed");
    // abort raises SIGABRT, which the parent expects reported as "the suite died of signal".
    std::abort();
}

// Ends the whole test program from inside the test, as a fatal alert does
// (exit code 3) or as a stray exit(0) would.
TEST(SafetyNetSubject, DISABLED_EndsItsProgramWithExitZero) { std::exit(0); }

// Same as the exit(0) subject, with the code a fatal alert uses.
TEST(SafetyNetSubject, DISABLED_EndsItsProgramWithExitThree) { std::exit(3); }

// Its OK line shows that the run went on after a test ended the program.
TEST(SafetyNetSubject, DISABLED_RunsAfterTheOneThatEndedItsProgram) {}

// Runs after the crashing subject in the same filter.
TEST(SafetyNetSubject, DISABLED_FindsNoMarkOfTheOneBefore)
{
    EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("HOME")) + "/mark"));
    EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("TMPDIR")) + "/mark"));
}

// The tool's name is made never to exist, so HaveTool is false and the skip macro runs. Outside CI
// the parent expects a skip, under CI a failure.
TEST(SafetyNetSubject, DISABLED_NeedsAToolNobodyHas)
{
    if (!HaveTool("tessaline-planted-missing-tool"))
        SKIP_FOR_MISSING_TOOL();
}

// A skip with no message, expected to fail under CI just like the missing-tool skip.
TEST(SafetyNetSubject, DISABLED_SkipsWithoutSayingWhy) { GTEST_SKIP(); }

// Made in a slot, as most of the program's work is: the leak check must
// see it there.
__attribute__((noinline)) void LeakFourKilobytesInASlot()
{
    // The static volatile pointer keeps the store from being optimised away. Setting it to null
    // drops the only reference, so the leak checker sees a direct leak of 4096 bytes. noinline
    // keeps this function's name in the stack the parent looks for.
    static char* volatile kept;
    kept = new char[4096];
    kept[0] = 1;
    kept = nullptr;
}

// The leak is made inside a zero-delay timer slot, so it is allocated from the event loop, where
// the check must still find it.
TEST(SafetyNetSubject, DISABLED_LeaksInATimerSlot)
{
    bool ran = false;
    // The lambda runs only from processEvents below, while ran still lives.
    QTimer::singleShot(0, [&ran] {
        LeakFourKilobytesInASlot();
        ran = true;
    });
    QElapsedTimer waited;
    waited.start();
    // Pumps events in 50 ms slices for up to 10 s until the slot has run.
    while (!ran && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ran);
}

// The suite's tear-down hangs after its one test has passed. The parent expects the timeout to
// name TearDownTestSuite and the next suite to still run.
class SafetyNetTearDownSubject : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};

// Passes first, so the only fault in its suite is the hanging tear-down.
TEST_F(SafetyNetTearDownSubject, DISABLED_PassesBeforeItsSuiteHangs) {}

// Its OK line proves that the run went on past the stopped tear-down.
TEST(SafetyNetAfterSubject, DISABLED_RunsAfterTheTearDownStopped) {}

// A suite's set-up or tear-down that ends the whole program, with the code
// TESSALINE_SUBJECT_EXIT names (0 as a stray exit(0), 3 as a fatal alert).
void EndTheProgramAsAsked()
{
    // An unset variable exits with 0, like a stray exit(0). atoi on text that is not a number also
    // gives 0.
    const char* code = std::getenv("TESSALINE_SUBJECT_EXIT");
    std::exit(code ? std::atoi(code) : 0);
}

// Ends the program before its one test runs. The parent expects that test reported as never ran.
class SafetyNetSetUpExitSubject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EndTheProgramAsAsked(); }
};

TEST_F(SafetyNetSetUpExitSubject, DISABLED_NeverRunsAsItsSetUpEndsTheProgram) {}

// The tear-down variant: its test passes first, and the program ends afterwards.
class SafetyNetTearDownExitSubject : public ::testing::Test {
protected:
    static void TearDownTestSuite() { EndTheProgramAsAsked(); }
};

TEST_F(SafetyNetTearDownExitSubject, DISABLED_PassesBeforeItsTearDownEndsTheProgram) {}

// Ends the program before any test, in the global environments' set-up,
// where a subject run asks for it.
class EndsTheProgramFirst : public ::testing::Environment {
public:
    // Registered only when TESSALINE_SUBJECT_EXIT_FIRST is set, so other runs of this program
    // never see it.
    void SetUp() override { EndTheProgramAsAsked(); }
};
// A namespace-scope initializer runs before main. && calls AddGlobalTestEnvironment only when the
// variable is set. googletest takes ownership of the environment, and the bool exists only for
// this side effect.
[[maybe_unused]] const bool gEndsTheProgramFirst =
    std::getenv("TESSALINE_SUBJECT_EXIT_FIRST") && ::testing::AddGlobalTestEnvironment(new EndsTheProgramFirst);

// A planted failure. It must show as FAILED after a suite ended the program, and as never ran when
// the global set-up ended it.
TEST(SafetyNetAfterExitSubject, DISABLED_FailsAfterASuiteEndedTheProgram)
{
    ADD_FAILURE() << "the planted failure after the suite that ended the program";
}

// Hangs as the program exits, after every test, in the process that ran
// the subject below (not its supervisor).
bool gHangAtExit = false;
// A global whose destructor runs among the static destructors after main returns. It sleeps
// forever once the flag is set.
struct HangAtExit {
    ~HangAtExit()
    {
        while (gHangAtExit)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
} hangAtExit;

// Sets the flag and passes, so the hang comes only at the program's exit.
TEST(SafetyNetSubject, DISABLED_PassesThenHangsAtExit) { gHangAtExit = true; }

// What the parent reads back from a child run of this program.
struct SubjectRun {
    // Stays -1 when the child did not exit normally.
    int exitCode = -1;
    double seconds = 0;
    std::string output;
};

// Starts from this process's environment. It drops the time limit, CI and GTEST_OUTPUT so that
// this run's supervision, CI mode or report do not pass to the child, then adds the caller's one
// variable.
QProcessEnvironment SubjectEnvironment(const QString& variable, const QString& value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TESSALINE_TEST_TIMEOUT", "CI", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(variable, value);
    return environment;
}

// Runs this same test program again, limited to the filter's tests and including disabled ones.
void StartSubjects(QProcess* child, const QString& filter, const QProcessEnvironment& environment,
                   const QStringList& more = {})
{
    child->setProcessEnvironment(environment);
    // Merged channels put stdout and stderr into one output. The checks look for lines without
    // caring which stream they came on.
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter} +
                     more);
}

// Gives the child two minutes. On overrun it kills the child and adds a failure, but still returns
// whatever output there was.
SubjectRun RunSubjects(const QString& filter, const QProcessEnvironment& environment, const QStringList& more = {})
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    StartSubjects(&child, filter, environment, more);
    SubjectRun run;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the subjects did not end within two minutes";
    }
    run.seconds = clock.elapsed() / 1000.0;
    // A crash or kill gives -1, which no test expects, so the exit-code checks fail too.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = child.readAll().toStdString();
    return run;
}

SubjectRun RunSubjects(const QString& filter, const QString& variable, const QString& value)
{
    return RunSubjects(filter, SubjectEnvironment(variable, value));
}

// Gives the child a time limit of seconds for each test; Supervised(2) is what makes the 2 s
// timeouts below appear.
QProcessEnvironment Supervised(int seconds)
{
    return SubjectEnvironment(QStringLiteral("TESSALINE_TEST_TIMEOUT"), QString::number(seconds));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// TESSALINE_MODAL_TIMEOUT of 1 lets the box subject's window stay up for about one second.
TEST(TestSafetyNet, AModalWindowNobodyAnswersIsClosedAndFailsItsTestByName)
{
    const SubjectRun run = RunSubjects(
        QStringLiteral("SafetyNetSubject.DISABLED_LeavesAMessageBoxOpen:SafetyNetSubject.DISABLED_RunsAfterTheWindowWasClosed"),
        QStringLiteral("TESSALINE_MODAL_TIMEOUT"), QStringLiteral("1"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Far under the two-minute wait, which shows the window was closed by the watchdog.
    EXPECT_LT(run.seconds, 30) << run.output;
    EXPECT_NE(run.output.find("The modal window \"Nobody answers this\" (QMessageBox) stayed open for more than 1 s in "
                              "SafetyNetSubject.DISABLED_LeavesAMessageBoxOpen"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] SafetyNetSubject.DISABLED_LeavesAMessageBoxOpen"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[       OK ] SafetyNetSubject.DISABLED_RunsAfterTheWindowWasClosed"), std::string::npos)
        << run.output;
}

// The XML report must come out whole even though the stopped test and the one after it run apart.
TEST(TestSafetyNet, ATestThatNeverEndsIsStoppedAndNamedAndTheRestRun)
{
    TempDir dir;
    const SubjectRun run = RunSubjects(
        QStringLiteral("SafetyNetSubject.DISABLED_NeverEnds:SafetyNetSubject.DISABLED_RunsAfterTheOneStopped"),
        Supervised(2), {QStringLiteral("--gtest_output=xml:") + QString::fromStdString(dir.file("report.xml"))});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_LT(run.seconds, 30) << run.output;
    EXPECT_NE(run.output.find("[ TIMEOUT  ] SafetyNetSubject.DISABLED_NeverEnds did not end within 2 s"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[       OK ] SafetyNetSubject.DISABLED_RunsAfterTheOneStopped"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[  STOPPED ] SafetyNetSubject.DISABLED_NeverEnds"), std::string::npos) << run.output;
    // The report holds both children's tests, the stopped one failed.
    const std::string report = ReadFileBytes(dir.file("report.xml"));
    // Two tests and one failure: the stopped test counts as failed, the one after it as passed.
    EXPECT_TRUE(Contains(report, "<testsuites tests=\"2\" failures=\"1\"")) << report;
    EXPECT_TRUE(Contains(report, "<testcase name=\"DISABLED_NeverEnds\"")) << report;
    EXPECT_TRUE(Contains(report, "did not end within 2 s]]></failure>")) << report;
    EXPECT_TRUE(Contains(report, "<testcase name=\"DISABLED_RunsAfterTheOneStopped\" status=\"run\" result=\"completed\"")) << report;
}

// Each case pairs a filter with the lines its output must hold.
TEST(TestSafetyNet, AHangInASuitesTearDownOrAtExitIsStoppedAndNamed)
{
    const struct {
        const char* subjects;
        std::vector<std::string> said;
    } kHangs[] = {
        {"SafetyNetTearDownSubject.*:SafetyNetAfterSubject.*",
         {"[ TIMEOUT  ] the tear-down of test suite SafetyNetTearDownSubject (TearDownTestSuite) did not end within 2 s",
          "[       OK ] SafetyNetAfterSubject.DISABLED_RunsAfterTheTearDownStopped"}},
        {"SafetyNetSubject.DISABLED_PassesThenHangsAtExit",
         {"[ TIMEOUT  ] the program's exit (the application's tear-down, static destructors) did not end within 2 s"}}};
    for (const auto& hang : kHangs) {
        // A limit of 2 s makes each hang end quickly.
        const SubjectRun run = RunSubjects(QString::fromLatin1(hang.subjects), Supervised(2));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_LT(run.seconds, 30) << run.output;
        for (const std::string& line : hang.said)
            EXPECT_TRUE(Contains(run.output, line)) << run.output;
    }
}

// The 60 s limit sits far below the grandchild's 600 s sleep, so the sleep does not end by itself
// while the test runs.
TEST(TestSafetyNet, AProcessATestLeftRunningEndsWithItEvenDetached)
{
    TempDir dir;
    QProcessEnvironment environment = Supervised(60);
    environment.insert(QStringLiteral("TESSALINE_SUBJECT_FOLDER"), QString::fromStdString(dir.path()));
    const SubjectRun run = RunSubjects(QStringLiteral("SafetyNetSubject.DISABLED_LeavesADetachedProcess"), environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // atol of an empty or missing file gives 0, which the next assert catches.
    const pid_t grandchild = pid_t(std::atol(ReadFileBytes(dir.file("grandchild")).c_str()));
    ASSERT_GT(grandchild, 0) << run.output;
    // Signal 0 only probes whether the pid still exists.
    const bool alive = ::kill(grandchild, 0) == 0;
    EXPECT_FALSE(alive) << "the detached process " << grandchild << " still runs";
    // Kills a survivor so that it does not outlive this test.
    if (alive)
        ::kill(grandchild, SIGKILL);
}

// The crash subject aborts, and the next subject must find no mark of it.
TEST(TestSafetyNet, TheTestsAfterACrashRunInAFreshFolder)
{
    const SubjectRun run = RunSubjects(
        QStringLiteral("SafetyNetSubject.DISABLED_MarksItsFolderAndCrashes:SafetyNetSubject.DISABLED_FindsNoMarkOfTheOneBefore"),
        Supervised(60));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "[  STOPPED ] SafetyNetSubject.DISABLED_MarksItsFolderAndCrashes (the suite died of signal"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "[       OK ] SafetyNetSubject.DISABLED_FindsNoMarkOfTheOneBefore")) << run.output;
}

TEST(TestSafetyNet, ATestThatEndsItsProgramFailsByNameAndTheRestRun)
{
    // Runs both the exit(0) and the exit(3) subject.
    for (const char* code : {"Zero", "Three"}) {
        TempDir dir;
        const std::string subject = std::string("SafetyNetSubject.DISABLED_EndsItsProgramWithExit") + code;
        const SubjectRun run = RunSubjects(
            QString::fromStdString(subject + ":SafetyNetSubject.DISABLED_RunsAfterTheOneThatEndedItsProgram"), Supervised(60),
            {QStringLiteral("--gtest_output=xml:") + QString::fromStdString(dir.file("report.xml"))});
        // "Zero" gives "exit code 0" and "Three" gives "exit code 3".
        const std::string exitCode = std::string("exit code ") + (code[0] == 'Z' ? "0" : "3");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, "[  STOPPED ] " + subject + " (the test ended the test program with " + exitCode))
            << run.output;
        // A test's own exit must not be blamed on a suite set-up.
        EXPECT_FALSE(Contains(run.output, "SetUpTestSuite")) << run.output;
        EXPECT_TRUE(Contains(run.output, "[       OK ] SafetyNetSubject.DISABLED_RunsAfterTheOneThatEndedItsProgram"))
            << run.output;
        const std::string report = ReadFileBytes(dir.file("report.xml"));
        EXPECT_TRUE(Contains(report, "<testsuites tests=\"2\" failures=\"1\"")) << report;
        EXPECT_TRUE(Contains(report, "<testcase name=\"DISABLED_EndsItsProgramWithExit" + std::string(code) + "\""))
            << report;
        EXPECT_TRUE(Contains(report, "the test ended the test program with " + exitCode + "]]></failure>")) << report;
    }
}

TEST(TestSafetyNet, ASuiteSetUpOrTearDownThatEndsItsProgramFailsByNameAndTheRestRun)
{
    // Four runs: set-up or tear-down, each ending with 0 and with 3.
    for (const bool setUp : {true, false}) {
        for (const char* code : {"0", "3"}) {
            SCOPED_TRACE(std::string(setUp ? "set-up" : "tear-down") + " ends with " + code);
            TempDir dir;
            QProcessEnvironment environment = Supervised(60);
            environment.insert(QStringLiteral("TESSALINE_SUBJECT_EXIT"), QString::fromLatin1(code));
            const std::string subject = setUp ? "SafetyNetSetUpExitSubject" : "SafetyNetTearDownExitSubject";
            const SubjectRun run =
                RunSubjects(QString::fromStdString(subject + ".*:SafetyNetAfterExitSubject.*"), environment,
                            {QStringLiteral("--gtest_output=xml:") + QString::fromStdString(dir.file("report.xml"))});
            EXPECT_EQ(run.exitCode, 1) << run.output;
            const std::string where = setUp ? "the set-up of test suite " + subject + " (SetUpTestSuite)"
                                            : "the tear-down of test suite " + subject + " (TearDownTestSuite)";
            EXPECT_TRUE(Contains(run.output, "[  STOPPED ] " + subject + "." + where +
                                                 " (the test program ended with exit code " + code + ")"))
                << run.output;
            // The suite after it runs, and its planted failure fails.
            EXPECT_TRUE(Contains(run.output, "[  FAILED  ] SafetyNetAfterExitSubject.DISABLED_FailsAfterASuiteEndedTheProgram"))
                << run.output;
            const std::string report = ReadFileBytes(dir.file("report.xml"));
            if (setUp) {
                // The suite's own test never ran: that fails by name too.
                EXPECT_TRUE(Contains(run.output, "[  STOPPED ] SafetyNetSetUpExitSubject."
                                                 "DISABLED_NeverRunsAsItsSetUpEndsTheProgram (never ran"))
                    << run.output;
                // The three failures are the stopped set-up entry, the test that never ran and the
                // planted failure.
                EXPECT_TRUE(Contains(report, "<testsuites tests=\"3\" failures=\"3\"")) << report;
            } else {
                EXPECT_TRUE(Contains(run.output, "[       OK ] SafetyNetTearDownExitSubject."
                                                 "DISABLED_PassesBeforeItsTearDownEndsTheProgram"))
                    << run.output;
                // The tear-down's own test passed, so only the stopped entry and the planted
                // failure fail.
                EXPECT_TRUE(Contains(report, "<testsuites tests=\"3\" failures=\"2\"")) << report;
            }
        }
    }
    // Before any test: nothing ran, and each test says so.
    QProcessEnvironment first = Supervised(60);
    // The global environment ends the program before any suite starts.
    first.insert(QStringLiteral("TESSALINE_SUBJECT_EXIT_FIRST"), QStringLiteral("1"));
    first.insert(QStringLiteral("TESSALINE_SUBJECT_EXIT"), QStringLiteral("0"));
    const SubjectRun run = RunSubjects(QStringLiteral("SafetyNetAfterExitSubject.*"), first);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "[  STOPPED ] (outside any test).the set-up of the global test environments "
                                     "(the test program ended with exit code 0)"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "[  STOPPED ] SafetyNetAfterExitSubject.DISABLED_FailsAfterASuiteEndedTheProgram "
                                     "(never ran"))
        << run.output;
}

TEST(TestSafetyNet, UnderCiASkipForAMissingToolOrWithoutAReasonFails)
{
    const QString missingTool = QStringLiteral("SafetyNetSubject.DISABLED_NeedsAToolNobodyHas");
    const QString noReason = QStringLiteral("SafetyNetSubject.DISABLED_SkipsWithoutSayingWhy");
    // Elsewhere both are skips, and a run of nothing but skips says so.
    for (const QString& subject : {missingTool, noReason}) {
        const SubjectRun run = RunSubjects(subject, Supervised(60));
        // kEveryTestSkipped is the exit code expected for a run made only of skips.
        EXPECT_EQ(run.exitCode, kEveryTestSkipped) << run.output;
        EXPECT_TRUE(Contains(run.output, "[  SKIPPED ] " + subject.toStdString())) << run.output;
    }
    QProcessEnvironment ci = Supervised(60);
    ci.insert(QStringLiteral("CI"), QStringLiteral("true"));
    for (const QString& subject : {missingTool, noReason}) {
        const SubjectRun run = RunSubjects(subject, ci);
        // Under CI the same skips turn into failures.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, "[  FAILED  ] " + subject.toStdString())) << run.output;
    }
}

TEST(TestSafetyNet, ALeakInASlotFailsTheSuiteNamingWhereItWasMade)
{
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    // Only an AddressSanitizer build has a leak checker to report this.
    const SubjectRun run = RunSubjects(QStringLiteral("SafetyNetSubject.DISABLED_LeaksInATimerSlot"), Supervised(120));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "Direct leak of 4096 byte(s)")) << run.output;
    EXPECT_TRUE(Contains(run.output, "LeakFourKilobytesInASlot")) << run.output;
    // The leak is reported at exit, outside any test, as the program's exit.
    EXPECT_TRUE(Contains(run.output, "[  STOPPED ] (outside any test).the program's exit")) << run.output;
#else
    GTEST_SKIP() << "only a build with the leak checker (TESSALINE_SANITIZE) sees a leak";
#endif
}

TEST(TestSafetyNet, AStoppedSupervisorLeavesNoFolderAndNoTestRunning)
{
    TempDir dir;
    QProcessEnvironment environment = Supervised(60);
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(dir.path()));
    const auto suiteFolders = [&dir] {
        // Each supervised suite makes one tessaline-suite-* folder in TMPDIR.
        return QDir(QString::fromStdString(dir.path())).entryList({QStringLiteral("tessaline-suite-*")}, QDir::Dirs);
    };
    const auto startHanging = [&](QProcess* supervisor) {
        StartSubjects(supervisor, QStringLiteral("SafetyNetSubject.DISABLED_NeverEnds"), environment);
        QElapsedTimer waited;
        waited.start();
        // Reads until a test has started, so that the folder exists before the signal is sent.
        while (!supervisor->readAll().contains("[ RUN      ]") && waited.elapsed() < 60000)
            supervisor->waitForReadyRead(100);
    };
    {
        QProcess supervisor;
        startHanging(&supervisor);
        // Exactly one folder while the hanging test runs.
        EXPECT_EQ(suiteFolders().size(), 1);
        ::kill(pid_t(supervisor.processId()), SIGTERM);
        EXPECT_TRUE(supervisor.waitForFinished(30000));
        // 128 plus the signal number is the usual status for ending on that signal.
        EXPECT_EQ(supervisor.exitCode(), 128 + SIGTERM);
        EXPECT_TRUE(suiteFolders().isEmpty()) << suiteFolders().join(' ').toStdString();
    }
    {
        // Nobody can catch SIGKILL: the folder stays until the next suite
        // starts there, and the test goes with its supervisor.
        QProcess supervisor;
        startHanging(&supervisor);
        supervisor.kill();
        EXPECT_TRUE(supervisor.waitForFinished(30000));
        // The next suite in the same TMPDIR must remove the folder the killed supervisor left.
        const SubjectRun next = RunSubjects(QStringLiteral("SafetyNetSubject.DISABLED_RunsAfterTheOneStopped"), environment);
        EXPECT_EQ(next.exitCode, 0) << next.output;
        EXPECT_TRUE(suiteFolders().isEmpty()) << suiteFolders().join(' ').toStdString();
    }
}

// Each suite is set up with no print server: a test gets the printers it
// sets up itself, whatever queue or default paper this machine has.
// A forked program's watchdog leaves one that ends in time alone, with its
// own status, and kills one that outlasts it.
TEST(TestSafetyNet, AForkedProgramIsWaitedForAndKilledOnlyPastItsTime)
{
    // The child exits at once with 3, well within 60 s.
    const pid_t quick = fork();
    if (quick == 0)
        _exit(3);
    bool inTime = false;
    int status = EndedWithin(quick, 60, &inTime);
    EXPECT_TRUE(inTime);
    // EndedWithin is expected to return the raw wait status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;

    const pid_t stuck = fork();
    if (stuck == 0) {
        // pause() blocks until a signal comes, so only the watchdog ends this child.
        pause();
        _exit(0);
    }
    status = EndedWithin(stuck, 1, &inTime);
    EXPECT_FALSE(inTime);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // kill failing shows the pid is gone, so the child was both killed and reaped.
    EXPECT_EQ(kill(stuck, 0), -1) << "the stuck program was left running or unreaped";
}

TEST(TestSafetyNet, TheSuiteSeesNoneOfTheMachinesPrinters)
{
    // Lists the names, if any, to say which printers leaked in.
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty())
        << QPrinterInfo::availablePrinterNames().join(' ').toStdString();
    EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
}

}  // namespace
