// What a job asks of its queue: its paper by the print system's name for
// it, and what the user's lpoptions add for the queue, under the job's own
// choices.
#include <gtest/gtest.h>

#include <clocale>

#include "printqueue/job_options.h"

namespace {

TEST(JobOptions, ThePaperIsNamedAsThePrintSystemKnowsItEitherWayUp)
{
    const struct {
        double width, height;
        const char* name;
    } cases[] = {
        {595.28, 841.89, "A4"},     {842, 595, "A4"},           {612, 792, "Letter"},
        {612, 1008, "Legal"},       {684, 297, "Env10"},         {623.6, 311.8, "EnvDL"},
        {649, 459, "EnvC5"},        {252, 144, "Custom.144x252"}, {200.25, 100.5, "Custom.100.5x200.25"},
        {0, 792, ""},               {-612, 792, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperOptionName(QSizeF(c.width, c.height)), c.name) << c.width << " x " << c.height;
    // A desktop whose numbers have decimal commas names it alike.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(PaperOptionName(QSizeF(100.5, 200.25)), "Custom.100.5x200.25");
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(JobOptions, AJobAsksForItsPaperCopiesSidesAndTurn)
{
    // No queue named: nothing is asked, and the sides are one.
    EXPECT_EQ(QueueJobOptions(QString(), {QSizeF(842, 595), true, 3, true}),
              (JobOptions{{"media", "A4"}, {"copies", "3"}, {"Collate", "True"}, {"sides", "one-sided"}, {"landscape", ""}}));
    EXPECT_EQ(QueueJobOptions(QString(), {QSizeF(612, 792), false, 1, true}),
              (JobOptions{{"media", "Letter"}, {"sides", "one-sided"}}));
}

TEST(JobOptions, WhatLpoptionsAddsGoesUnderTheJobsOwnChoices)
{
    cups_option_t queue[] = {
        {const_cast<char*>("pagesize"), const_cast<char*>("Letter")},
        {const_cast<char*>("Duplex"), const_cast<char*>("DuplexTumble")},
        {const_cast<char*>("manualfeed"), const_cast<char*>("on")},
        {const_cast<char*>("printer-info"), const_cast<char*>("Laser")},
        {const_cast<char*>("device-uri"), const_cast<char*>("socket://printer")},
        {const_cast<char*>("number-up-default"), const_cast<char*>("1")},
        {const_cast<char*>("copies"), const_cast<char*>("3")},
        {const_cast<char*>("media"), const_cast<char*>("Legal")},
    };
    const JobOptions own = {{"media", "A4"}, {"sides", "one-sided"}};
    EXPECT_EQ(WithQueueChoices(own, int(std::size(queue)), queue),
              (JobOptions{{"media", "A4"}, {"sides", "one-sided"}, {"manualfeed", "on"}, {"copies", "3"}}));
    // A job that chose no paper takes the user's.
    EXPECT_EQ(WithQueueChoices({{"copies", "2"}}, 2, queue),
              (JobOptions{{"copies", "2"}, {"pagesize", "Letter"}, {"Duplex", "DuplexTumble"}}));
    EXPECT_EQ(WithQueueChoices(own, 0, nullptr), own);
}

}  // namespace
