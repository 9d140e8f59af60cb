/*
 * Checks the alert layer through an AlertCapture, which records each box's text, style and caption
 * and answers with the button it is told to press. The tests cover how a code is appended to the
 * text, what confirm and stop boxes return, how shown parts are joined, how table alerts get their
 * caption, and what a question does when no sink is installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "foundation/alert_sink.h"
#include "foundation/alerts.h"
#include "support/alert_capture.h"

namespace {

TEST(Alerts, CodeIsAppendedInBracketsOnlyWhenNonZero)
{
    AlertCapture capture;
    AlertNote("Saved", 0);
    EXPECT_EQ(capture.lastText(), "Saved");
    // A non-zero code follows the text after one space, in square brackets.
    AlertNote("Saved", 38);
    EXPECT_EQ(capture.lastText(), "Saved [38]");
    EXPECT_EQ(capture.boxes().back().style, uint32_t(kMbIconInformation));
}

TEST(Alerts, ConfirmAnswersOneForOkAndZeroForCancel)
{
    AlertCapture capture;
    // Before any answer is set, the capture's box makes the confirm give 1; after
    // answer(kIdCancel), it gives 0.
    EXPECT_EQ(AlertConfirm("Go on?", 0), 1);
    EXPECT_EQ(capture.boxes().back().style, uint32_t(kMbOkCancel | kMbIconQuestion));
    capture.answer(kIdCancel);
    EXPECT_EQ(AlertConfirm("Go on?", 0), 0);
    EXPECT_EQ(AlertStop("Bad", 0), 1);  // stop boxes always give 1
}

TEST(Alerts, UnknownKindShowsAStopBox)
{
    AlertCapture capture;
    AlertShowText(123, "x", 0);
    EXPECT_EQ(capture.boxes().back().style, uint32_t(kMbIconStop));
}

TEST(Alerts, ShowJoinsFourPartsWithSingleSpaces)
{
    AlertCapture capture;
    AlertShow(kAlertKindNote, "a", "b", "", "d");
    // An empty third part still gets its separating spaces, so two spaces stand between b and d.
    EXPECT_EQ(capture.lastText(), "a b  d");
}

TEST(Alerts, StringAlertsTakeTextFromTableAndGroupTitleFromBase)
{
    AlertCapture capture;
    AlertStopById(365, 5, 5);
    EXPECT_EQ(capture.lastText(), "File is Locked. [5]");
    // The caption is the group title, not the text, and the code is appended as it is for a note.
    EXPECT_EQ(capture.boxes().back().caption, "IO FILE ERROR");
}

// Without a sink nobody is there to answer: a question is written out with
// the answer taken for it, the one that lets nothing happen.
TEST(Alerts, AQuestionWithNobodyToAnswerSaysTheAnswerTaken)
{
    // The installed sink is kept and put back at the end, so later tests capture again; with none,
    // ShowMessageBox writes to stderr instead.
    AlertSink* kept = SetAlertSink(nullptr);
    for (const auto& [style, answer, said] : {std::tuple{uint32_t(kMbOkCancel), int32_t(kIdCancel), "Cancel"},
                                             std::tuple{uint32_t(kMbYesNo), int32_t(kIdNo), "No"},
                                             std::tuple{uint32_t(kMbOk), int32_t(kIdOk), ""}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox("Go on?", style), answer) << said;
        const std::string taken =
            *said ? std::string("Tessaline: Nobody is there to answer: taken as ") + said + ".\n" : std::string();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tessaline: Go on?\n" + taken);
    }
    SetAlertSink(kept);
}

}  // namespace
