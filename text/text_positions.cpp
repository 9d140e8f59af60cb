/*
 * Maps between character positions in the paragraph at hand and points in the frame, using the
 * line table built by layout. A line's x positions are summed from its left edge: the alignment
 * offset, then each character's advance (a recorded tab or a measured width) plus the
 * justification extra after it. SetCaret clamps and snaps positions so the caret stays inside a
 * laid-out line. Click handling turns a view point into a position, and a click count into a word,
 * line or paragraph range. Functions that measure another paragraph select it through the context.
 */
#include "text/text_positions.h"

#include <algorithm>

#include "frames/style_runs.h"
#include "text/alignment.h"
#include "text/char_measure.h"
#include "text/text_context.h"
#include "text/text_measurer.h"

namespace {

// The paragraph mark and the line break stop hit-testing in a line. kSpace is the leading
// character that a four-click selection skips.
constexpr uint8_t kMark = 13;
constexpr uint8_t kLineBreak = 0;
constexpr uint8_t kSpace = 32;

// Positions are computed only while the text tool is current and lines are laid out. Otherwise
// callers fall back or give up.
bool Active(TextContext* ctx) { return ctx->Host().IsTextToolCurrent() && ctx->Lines().Count() > 0; }

// Digits, ':', '@' and the letters: what word-wise moves and clicks keep
// together.
bool IsCaretWordChar(uint8_t c)
{
    // The range from '0' to ':' covers the ten digits and the colon.
    return (c >= '0' && c <= ':') || c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The advance of character i of the line for the caret: the tab the line
// recorded there, else the character measured for the caret.
int32_t CaretAdvance(TextContext* ctx, const TextLineRecord& line, int32_t i)
{
    const int32_t tab = line.TabAdvanceAt(i);
    if (tab >= 0)
        return tab;
    return MeasureStyledChar(ctx, i).width;
}

void AlignFor(TextContext* ctx, const TextLineRecord& line)
{
    // The line counts as the paragraph's last when its end reaches the length. ComputeAlignment
    // gets that flag along with the paragraph's alignment, and callers then read the offset from
    // ctx->justification.
    const ParagraphText para = ctx->Current();
    ctx->LoadFormats();
    const bool last = line.End() >= para.Length();
    ComputeAlignment(ctx, line, ctx->format.alignment, last);
}

}  // namespace

int32_t FindLineOfPosition(TextContext* ctx, int32_t character, int32_t paragraph)
{
    return ctx->Lines().FindLineOfPosition(character, paragraph);
}

int32_t SnapPositionToLine(TextContext* ctx, int32_t character, int32_t paragraph, bool towardNext)
{
    if (!Active(ctx))
        return character;
    const LineTable lines = ctx->Lines();
    TextLineRecord before;
    bool haveBefore = false;
    // Line indices run from 1, and 0 means no line elsewhere. The lines are visited in order, and
    // the loop remembers the paragraph's last line it passed.
    for (int32_t i = 1; i <= lines.Count(); ++i) {
        const TextLineRecord line = lines.At(i);
        if (line.paragraph != paragraph)
            continue;
        // A position inside a line, end included, stays as it is.
        if (character >= line.first && character <= line.End())
            return character;
        if (character < line.first) {
            // A position before the paragraph's first line stays as it is.
            if (!haveBefore)
                return character;
            // In a gap between two lines, forward goes to the next line's first character and
            // backward to the previous line's last. For example, with a line ending at 10 and the
            // next starting at 12, character 11 gives 12 forward or 9 backward.
            return towardNext ? line.first : std::max<int32_t>(before.End() - 1, before.first);
        }
        before = line;
        haveBefore = true;
    }
    // Past the paragraph's last line -1 is returned, and SetCaret then keeps its clamped position.
    return -1;
}

void SetCaret(TextContext* ctx, int32_t p, bool forward)
{
    const ParagraphText para = ctx->Current();
    // The position is clamped to 0 through length-1 first. An empty paragraph gives 0.
    if (p >= para.Length())
        p = para.Length() - 1;
    if (p < 0)
        p = 0;
    if (Active(ctx)) {
        const int32_t snapped = SnapPositionToLine(ctx, p, ctx->ParagraphIndex(), forward);
        if (snapped >= 0)
            p = snapped;
    }
    ctx->SetCaretCharacter(uint16_t(p));
}

int32_t CaretOffsetInLine(TextContext* ctx, const TextLineRecord& line, int32_t character)
{
    AlignFor(ctx, line);
    const ParagraphText para = ctx->Current();
    int32_t x = ctx->justification.offset;
    int32_t spaceIndex = 0;
    // The sum stops at the line's end even for a character past it.
    const int32_t stop = std::min<int32_t>(character, line.End());
    for (int32_t i = line.first; i < stop; ++i) {
        x += CaretAdvance(ctx, line, i);
        // spaceIndex is carried from character to character for JustifyExtraAfter.
        x += JustifyExtraAfter(*ctx, line, para.Chars(), i - line.first, &spaceIndex);
    }
    return x;
}

bool PositionToPoint(TextContext* ctx, IntPoint* point, int32_t character, int32_t paragraph, int32_t* height)
{
    if (!Active(ctx))
        return false;
    const int32_t index = FindLineOfPosition(ctx, character, paragraph);
    if (index == 0)
        return false;
    const TextLineRecord line = ctx->Lines().At(index);
    const int32_t current = ctx->ParagraphIndex();
    // The line's paragraph is selected for measuring, and the paragraph at hand is selected again
    // afterwards. The point and height are returned in view coordinates.
    if (!ctx->SelectParagraph(paragraph))
        return false;
    const int32_t x = line.rect.left + CaretOffsetInLine(ctx, line, character);
    ctx->SelectParagraph(current);
    *point = ctx->ToView(IntPoint{x, line.Baseline()});
    *height = ctx->ToView(line.Height());
    return true;
}

bool CaretPointFromPosition(TextContext* ctx, IntPoint* point)
{
    if (!Active(ctx))
        return false;
    const int32_t paragraph = ctx->ParagraphIndex();
    const int32_t index = FindLineOfPosition(ctx, ctx->Caret(), paragraph);
    if (index == 0)
        return false;
    const TextLineRecord line = ctx->Lines().At(index);
    // A caret past the line's end is placed at the end. Unlike PositionToPoint, this point stays
    // in frame coordinates.
    const int32_t caret = std::min<int32_t>(ctx->Caret(), line.End());
    *point = IntPoint{line.rect.left + CaretOffsetInLine(ctx, line, caret), line.Baseline()};
    return true;
}

void PointToTextPosition(TextContext* ctx, IntPoint viewPoint, int32_t* paragraph, int32_t* character,
                         int32_t* lineIndex)
{
    *paragraph = -1;
    *character = 0;
    *lineIndex = 0;
    if (!Active(ctx))
        return;
    IntPoint pt = ctx->FromView(viewPoint);
    const LineTable lines = ctx->Lines();
    int32_t index = 0;
    // The first line whose descent bottom is at or below the point is hit. A point below every
    // line takes the last line and its right edge, so it lands at that line's end.
    for (int32_t i = 1; i <= lines.Count(); ++i) {
        const TextLineRecord line = lines.At(i);
        // A line reaches down to the bottom of its descent.
        if (line.Baseline() + line.descent >= pt.y) {
            index = i;
            break;
        }
    }
    if (index == 0) {
        index = lines.Count();
        const TextLineRecord last = lines.At(index);
        pt.x = last.rect.right - 1;
    }
    const TextLineRecord line = lines.At(index);
    if (!ctx->SelectParagraph(line.paragraph))
        return;
    AlignFor(ctx, line);
    const ParagraphText para = ctx->Current();
    int32_t x = line.rect.left + ctx->justification.offset;
    int32_t spaceIndex = 0;
    int32_t result = line.End();
    for (int32_t i = line.first; i < line.End(); ++i) {
        const uint8_t ch = para.Char(i);
        // A mark or line break ends the search at itself, so the caret cannot go past it.
        if (ch == kMark || ch == kLineBreak) {
            result = i;
            break;
        }
        int32_t w = CaretAdvance(ctx, line, i);
        if (i == line.first) {
            // The measure is taken for character i before its left overhang is read, and the
            // overhang is taken off the first character's width.
            MeasureStyledChar(ctx, i);
            w -= ctx->Measurer().LeftOverhang(ch);
        }
        // A point left of a character's middle lands before it. With x at 100 and a width of 10,
        // points below 105 give i, and from 105 on the search goes on.
        if (x + w / 2 > pt.x) {
            result = i;
            break;
        }
        x += w + JustifyExtraAfter(*ctx, line, para.Chars(), i - line.first, &spaceIndex);
    }
    *paragraph = line.paragraph;
    *character = result;
    *lineIndex = index;
}

void PointToPosition(TextContext* ctx, IntPoint viewPoint)
{
    int32_t paragraph = -1;
    int32_t character = 0;
    int32_t line = 0;
    PointToTextPosition(ctx, viewPoint, &paragraph, &character, &line);
    // A point over no line, or a paragraph that cannot be selected, leaves the caret as it was.
    if (paragraph < 0 || !ctx->SelectParagraph(paragraph))
        return;
    SetCaret(ctx, character, true);
}

void PointToCaret(TextContext* ctx, IntPoint viewPoint)
{
    PointToPosition(ctx, viewPoint);
    const int32_t p = ctx->Caret();
    int32_t end = p;
    // Only a caret inside a field run moves. It goes to the nearer of the run's start and end, and
    // ties go to the start. With start 10 and end 20, a caret at 14 goes to 10 and one at 16 goes
    // to 20.
    if (!IsInFieldRun(ctx->Current(), p, false, &end))
        return;
    int32_t start = -1;
    GetFieldRunAt(ctx->Current(), p, &start);
    // An end in the spaces of a line break snaps away from the field, not
    // back into it.
    if (start >= 0 && p - start <= end - p)
        SetCaret(ctx, start, false);
    else
        SetCaret(ctx, end, true);
}

int32_t FindWordBoundary(TextContext* ctx, bool forward)
{
    const ParagraphText para = ctx->Current();
    const int32_t length = para.Length();
    int32_t p = ctx->Caret();
    if (forward) {
        // Forward skips the non-word characters, then the word. It gives -1 when that reaches the
        // paragraph's end. Backward stops at 0 and never gives -1.
        while (p < length && !IsCaretWordChar(para.Char(p)))
            ++p;
        while (p < length && IsCaretWordChar(para.Char(p)))
            ++p;
        return p < length ? p : -1;
    }
    while (p > 0 && !IsCaretWordChar(para.Char(p - 1)))
        --p;
    while (p > 0 && IsCaretWordChar(para.Char(p - 1)))
        --p;
    return p;
}

bool SelectionRangeForClick(TextContext* ctx, int32_t clicks, int32_t* first, int32_t* last)
{
    const ParagraphText para = ctx->Current();
    const int32_t length = para.Length();
    const int32_t caret = ctx->Caret();
    switch (clicks) {
    case 2: {
        int32_t s = caret;
        while (s > 0 && IsCaretWordChar(para.Char(s - 1)))
            --s;
        int32_t e = caret;
        while (e < length && IsCaretWordChar(para.Char(e)))
            ++e;
        // e at length-1 or beyond covers a word ending just before the paragraph's final
        // character.
        if (e >= length - 1) {
            // A word running to the paragraph's end stops at its line's end.
            const int32_t index = FindLineOfPosition(ctx, caret, ctx->ParagraphIndex());
            e = index ? std::min<int32_t>(ctx->Lines().At(index).End(), length) : length;
        }
        *first = s;
        *last = std::max(s, e - 1);
        return true;
    }
    case 3: {
        const int32_t index = FindLineOfPosition(ctx, caret, ctx->ParagraphIndex());
        if (index == 0)
            return false;
        const TextLineRecord line = ctx->Lines().At(index);
        *first = line.first;
        *last = line.End() - 1;
        return true;
    }
    // Four clicks select from the paragraph's first non-space character to its end.
    case 4: {
        int32_t s = 0;
        while (s < length - 1 && para.Char(s) == kSpace)
            ++s;
        *first = s;
        *last = length - 1;
        return true;
    }
    // Any other click count selects nothing.
    default: return false;
    }
}
