/*
 * Checks a label sheet against a paper size and words the warnings shown before printing.
 * CheckSheetFit asks the document where each row and each column of cells starts, as the print
 * places them, and lists those whose cells would stand off the paper by more than a small
 * allowance. SheetFitText then names the sheet, the paper and the lost rows and columns, folding
 * runs of numbers into spans. PaperNotOnQueueText words the case of a printer that lacks the
 * paper. Paper names come from the paper table, matched within a point either way round.
 */
#include "carddoc/sheet_fit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "carddoc/labels_doc.h"
#include "foundation/byte_order.h"
#include "foundation/paper_table.h"
#include "records/label_stock_format.h"

namespace {

// Paper sizes reach the job in whole points, and a stock measured in
// millimetres rarely adds up to one: a cell may stand this far over the
// edge and still count as on the paper.
constexpr double kEdgeAllowance = 1.0;

// A cell is off the paper only past the allowance on either side. With paper 792 and a length of
// 100, a start of 692.5 fits because it ends at 792.5, but 693.5 does not, because it ends at
// 793.5, which is beyond 793.
bool OffPaper(double start, double length, double paper)
{
    return start < -kEdgeAllowance || start + length > paper + kEdgeAllowance;
}

// "row 12", "rows 12 to 14", "rows 1 and 13 to 14".
std::string Spans(const std::vector<int32_t>& numbers, const char* one, const char* many)
{
    // The singular word is used only for a single number. Runs of consecutive numbers fold into
    // one span. The first span follows a space, the last of several follows "and", and the others
    // follow a comma. For {1, 13, 14} this gives "rows 1 and 13 to 14".
    std::string text(numbers.size() == 1 ? one : many);
    size_t i = 0;
    while (i < numbers.size()) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        std::string span = std::to_string(numbers[i]);
        if (j > i)
            span.append(" to ").append(std::to_string(numbers[j]));
        const std::string joint = i == 0 ? std::string(" ") : j + 1 == numbers.size() ? std::string(" and ")
                                                                                       : std::string(", ");
        text.append(joint).append(span);
        i = j + 1;
    }
    return text;
}

// The paper table's short name of a paper this size either way round
// ("Letter", "A4 Sheet"), or empty.
std::string PaperName(double width, double height)
{
    // Entry 0 of the table is never matched. Each side may differ from the paper's by up to one
    // point.
    for (int32_t i = 1; i < kPaperTableCount; ++i) {
        const PaperEntry& paper = PaperTable[i];
        const bool upright = std::fabs(paper.width - width) <= 1 && std::fabs(paper.height - height) <= 1;
        const bool across = std::fabs(paper.width - height) <= 1 && std::fabs(paper.height - width) <= 1;
        if (!upright && !across)
            continue;
        std::string name = paper.name;
        // Only the part of the table name before its first comma is kept. "(across)" is added
        // whenever the turned-round match holds and the size is not exactly square.
        name = name.substr(0, name.find(','));
        return across && width != height ? name + " (across)" : name;
    }
    return std::string();
}

// "Letter paper (612 x 792 points)", "paper (200 x 300 points)".
std::string PaperWords(double width, double height)
{
    const std::string paper = PaperName(width, height);
    char size[64];
    // Sizes are rounded to whole points in the text, so 611.9 shows as 612.
    std::snprintf(size, sizeof size, "%g x %g points", std::round(width), std::round(height));
    return paper.empty() ? std::string("paper (") + size + ")" : paper + " paper (" + size + ")";
}

}  // namespace

// Only the first cell of each row and the first cell of each column are placed. Every cell is
// taken to be the card width and height from the page geometry. Numbers are stored from 1.
SheetFit CheckSheetFit(CLabelsDoc* document, double paperWidth, double paperHeight)
{
    SheetFit fit;
    const uint8_t* layout = document->LabelLayout();
    // The column and row counts are read little-endian from the label layout block.
    const int16_t columns = GetI16LE(layout + kLabelTypeColumnsOffset);
    const int16_t rows = GetI16LE(layout + kLabelTypeRowsOffset);
    const double width = document->PageGeometry().cardWidth;
    const double height = document->PageGeometry().cardHeight;
    for (int16_t row = 0; row < rows; ++row) {
        double x = 0, y = 0;
        document->GetCellOrigin(&x, &y, 0, row);
        if (OffPaper(y, height, paperHeight))
            fit.lostRows.push_back(row + 1);
    }
    for (int16_t column = 0; column < columns; ++column) {
        double x = 0, y = 0;
        document->GetCellOrigin(&x, &y, column, 0);
        if (OffPaper(x, width, paperWidth))
            fit.lostColumns.push_back(column + 1);
    }
    return fit;
}

std::string SheetFitText(const CLabelsDoc& document, const SheetFit& fit, double paperWidth, double paperHeight)
{
    // The layout block begins with a name of kLabelTypeNameSize bytes that need not end in a zero;
    // the extra zeroed byte ends it. An empty name gives plain "The sheet".
    char name[kLabelTypeNameSize + 1] = {};
    std::memcpy(name, document.LabelLayout(), kLabelTypeNameSize);
    const std::string sheet = name[0] ? "The sheet \"" + std::string(name) + "\"" : std::string("The sheet");
    const std::string paper = PaperWords(paperWidth, paperHeight);
    std::string lost;
    if (!fit.lostRows.empty())
        lost = Spans(fit.lostRows, "row", "rows");
    if (!fit.lostColumns.empty())
        lost += (lost.empty() ? "" : " and ") + Spans(fit.lostColumns, "column", "columns");
    return sheet + " does not fit the " + paper + " it is about to print on: " + lost +
           " would be cut off or left out. Choose the sheet's paper and orientation in Document Setup, or the "
           "paper in Print Setup.\n\nPrint anyway?";
}

std::string PaperNotOnQueueText(const std::string& queue, double paperWidth, double paperHeight, double usedWidth,
                                double usedHeight)
{
    return "The printer \"" + queue + "\" has no " + PaperWords(paperWidth, paperHeight) +
           ": the card would print on its " + PaperWords(usedWidth, usedHeight) +
           ". Choose a printer with that paper in the Print dialog, or another paper in Document Setup.\n\n"
           "Print anyway?";
}
