// What a job asks of its queue, made in one place for every way a job
// reaches one (a PDF or a PostScript file): the paper by the name the
// print system knows it by, the page's orientation on it, the copies and
// the sides. The queue then prints on the job's own paper, not on its
// default one with the page shrunk to fit.
#pragma once

#include <cups/cups.h>

#include <QSizeF>
#include <QString>
#include <string>
#include <utility>
#include <vector>

using JobOptions = std::vector<std::pair<std::string, std::string>>;

struct JobChoices {
    QSizeF page;  // the page as it is drawn, in points (wider when landscape)
    bool landscape = false;
    int copies = 1;
    bool collate = false;
};

// A length in points in the print system's measure of paper, hundredths
// of a millimetre: the one rule by which a job's paper is named and a
// queue is asked whether it has it.
int PaperHundredths(double points);

// The print system's name for paper of that size (either way up), in
// points: a standard paper's printer description name ("A4", "Letter",
// "Env10"), else "Custom.WxH". Empty for no size.
std::string PaperOptionName(const QSizeF& points);

// The job's options on the queue ("name" or "name/instance"): its paper,
// copies (with collation), the sides the queue prints unless told
// otherwise, and landscape.
JobOptions QueueJobOptions(const QString& queue, const JobChoices& choices);

// The options the job goes with: its own, then what the user's lpoptions
// (and the queue's instance) add for the queue, as `lp` sends them, except
// where the job already chose the same thing (its paper over a PageSize,
// its sides over a Duplex). What the server says of the queue itself
// (its state, its address) is no option.
JobOptions WithQueueChoices(JobOptions own, int count, const cups_option_t* queueOptions);
