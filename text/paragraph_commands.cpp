/*
 * Paragraph-format commands on a text context: alignment, leading, the host tool's paragraph
 * attributes, style and tabs. Most commands find their paragraphs with RangeOf, which gives the
 * caret's paragraph, the selected ones, or all of a story selected whole. ForEachParagraph then
 * changes each paragraph's override or tab block, writes the blocks back with StoreFlags, and
 * restores the paragraph at hand and the caret. Reflow then flows, redraws and rebinds. When a
 * block cannot grow, the loop stops and the memory error goes to CheckMemError.
 */
#include "text/paragraph_commands.h"

#include <cstring>

#include "frames/frame_document.h"
#include "frames/frame_obj_text.h"
#include "frames/frame_store.h"
#include "frames/story_store.h"
#include "frames/style_sheet.h"
#include "frames/tab_stops.h"
#include "text/edit_frame.h"
#include "text/edit_primitives.h"
#include "text/format_publish.h"
#include "text/para_format.h"
#include "text/text_context.h"

namespace {

// The paragraphs a command acts on, first to last inclusive. The defaults form an empty range
// because last is below first. selection records whether text was selected, and all records
// whether the whole story was.
struct ParagraphRange {
    int32_t first = 0;
    int32_t last = -1;
    bool selection = false;
    bool all = false;
};

// The caret's paragraph, the selection's paragraphs, or every paragraph of
// a story selected whole.
ParagraphRange RangeOf(TextContext* ctx)
{
    ParagraphRange range;
    TextPosition start;
    TextPosition end;
    range.selection = GetFrameSelection(ctx, &start, &end);
    // all implies selection. In that case first stays 0 and last is the final paragraph.
    range.all = range.selection && ctx->Document()->Stories()->IsAllSelected();
    if (range.all) {
        range.last = ctx->ParagraphCount() - 1;
    } else if (range.selection) {
        range.first = int32_t(start.paragraph);
        range.last = int32_t(end.paragraph);
    } else {
        range.first = range.last = ctx->ParagraphIndex();
    }
    return range;
}

// Adds or removes one of the caret paragraph's optional blocks and keeps
// the paragraph's flags.
bool AddBlock(TextContext* ctx, bool (ParagraphText::*add)())
{
    // Works on a copy of the current paragraph, and StoreFlags writes its changed flags back. On
    // failure, the last memory error, or out-of-memory if none was recorded, goes to CheckMemError
    // and its result is returned.
    ParagraphText para = ctx->Current();
    if (!(para.*add)())
        return CheckMemError(MemLastError() ? MemLastError() : kMemOutOfMemory);
    ctx->StoreFlags(para);
    return true;
}

void RemoveBlock(TextContext* ctx, void (ParagraphText::*remove)())
{
    // Removal has no failure path, so the flags are always stored.
    ParagraphText para = ctx->Current();
    (para.*remove)();
    ctx->StoreFlags(para);
}

// Runs the change on each paragraph of the range; its blocks go back into
// the paragraph's record. The paragraph at hand and the caret stay.
template <typename Change>
void ForEachParagraph(TextContext* ctx, const ParagraphRange& range, Change change)
{
    // The caret is saved first because SelectParagraph moves the paragraph at hand for each step.
    const TextPosition caret = ctx->CaretPosition();
    for (int32_t p = range.first; p <= range.last; ++p) {
        // A paragraph that cannot be selected is skipped without stopping the loop.
        if (!ctx->SelectParagraph(p))
            continue;
        ParagraphText para = ctx->Current();
        const bool ok = change(&para);
        // Flags are stored even when the change failed, so whatever it did reaches the record. The
        // loop then stops, and later paragraphs stay unchanged.
        ctx->StoreFlags(para);
        if (!ok) {
            CheckMemError(MemLastError() ? MemLastError() : kMemOutOfMemory);
            break;
        }
    }
    // The paragraph at hand and the caret are restored after a break as well.
    ctx->SelectParagraph(int32_t(caret.paragraph));
    ctx->SetCaretCharacter(caret.character);
}

void MarkStory(TextContext* ctx)
{
    // Without an edit frame nothing is marked.
    if (FrameObjText* frame = ctx->Frame())
        ctx->Frames()->MarkStoryFrames(false, int16_t(frame->Block().storyId));
}

// After paragraph formats changed: the frame flows and the page is drawn
// again, the tool bound anew.
void Reflow(TextContext* ctx, bool wholeStory)
{
    // Marking the story's frames comes before the flow so that all of them are redone, not only
    // the edit frame.
    if (wholeStory)
        MarkStory(ctx);
    FlowEditFrame(ctx, true);
    RedrawEditFrame(ctx);
    RebindEditor(ctx);
}

// An absolute leading replaces one relative to the style's size, which
// would otherwise win over it.
bool SetLeadingField(ParagraphText* para, int16_t leading)
{
    ClearOverrideField(para, kOverRelativeLeading);
    return SetOverrideField(para, kOverLeading, leading);
}

}  // namespace

void SetAlignment(TextContext* ctx, int16_t alignment)
{
    // Zero and negative alignments are ignored.
    if (alignment <= 0)
        return;
    ctx->Host().HideCaret();
    const ParagraphRange range = RangeOf(ctx);
    ForEachParagraph(ctx, range, [&](ParagraphText* para) {
        ParaFormat style;
        ctx->Styles()->GetParaFormat(para->StyleId(), &style);
        // An alignment equal to the style's own drops the override, so the paragraph follows later
        // style changes. For example, with a style alignment of 1, a request for 1 clears the
        // field and a request for 2 sets it.
        if (alignment == style.alignment) {
            ClearOverrideField(para, kOverAlignment);
            return true;
        }
        return SetOverrideField(para, kOverAlignment, alignment);
    });
    // The whole story is marked even when only the caret's paragraph changed.
    Reflow(ctx, true);
    ctx->Host().RestartCaret();
}

void SetLeading(TextContext* ctx, int16_t leading)
{
    // Negative leading is ignored. Zero removes the override, so the style's leading applies
    // again.
    if (leading < 0)
        return;
    ctx->Host().HideCaret();
    const ParagraphRange range = RangeOf(ctx);
    ForEachParagraph(ctx, range, [&](ParagraphText* para) {
        if (leading == 0) {
            ClearOverrideField(para, kOverLeading);
            return true;
        }
        return SetLeadingField(para, leading);
    });
    Reflow(ctx, true);
    ctx->Host().RestartCaret();
}

void ApplyParagraphInfo(TextContext* ctx, uint8_t keep)
{
    // Works only on the paragraph at hand, not on the selection range.
    ParagraphText para = ctx->Current();
    if (!para.valid())
        return;
    bool changed = false;
    bool ok = true;
    // A keep of 0 drops the whole override block, which discards every override, not only the
    // tool's fields.
    if (keep == 0) {
        changed = true;
        para.RemoveOverrideBlock();
    } else {
        const ParaFormat want = ctx->Host().ParagraphAttributes();
        // has is the effective format, the style plus the overrides. Only fields where the tool's
        // value differs from it are written.
        const ParaFormat has = EffectiveParaFormat(ctx->Styles(), para, false);
        auto set = [&](uint16_t bit, int16_t wanted, int16_t present) {
            // After the first failure nothing more is written. changed stays true if an earlier
            // field succeeded.
            if (!ok || wanted == present)
                return;
            // Leading goes through SetLeadingField so that a relative leading is cleared too.
            ok = bit == kOverLeading ? SetLeadingField(&para, wanted) : SetOverrideField(&para, bit, wanted);
            changed = changed || ok;
        };
        set(kOverLeftIndent, want.leftIndent, has.leftIndent);
        set(kOverRightIndent, want.rightIndent, has.rightIndent);
        set(kOverFirstIndent, want.firstLineIndent, has.firstLineIndent);
        set(kOverSpaceBefore, want.spaceBefore, has.spaceBefore);
        set(kOverSpaceAfter, want.spaceAfter, has.spaceAfter);
        set(kOverKeepTogether, want.keepTogether, has.keepTogether);
        set(kOverKeepNext, want.keepWithNext, has.keepWithNext);
        set(kOverAlignment, want.alignment, has.alignment);
        set(kOverLeading, want.leading, has.leading);
    }
    ctx->StoreFlags(para);
    if (!ok)
        CheckMemError(MemLastError() ? MemLastError() : kMemOutOfMemory);
    // When nothing differed, the frame is only redrawn and not flowed.
    if (!changed) {
        RedrawEditFrame(ctx);
        return;
    }
    // Keep rules may move the paragraph to another frame of the chain.
    CrossToFrameShowing(ctx, ctx->CaretPosition());
    // The whole story is marked only when the story is selected whole.
    Reflow(ctx, RangeOf(ctx).all);
}

void SetParagraphStyle(TextContext* ctx, uint32_t styleId)
{
    const ParagraphRange range = RangeOf(ctx);
    // With a selection, every selected paragraph takes the style, and the caret path's keep check
    // and format publishing are skipped.
    if (range.selection) {
        ForEachParagraph(ctx, range, [&](ParagraphText* para) {
            para->SetStyleId(styleId);
            return true;
        });
        FrameObjText* frame = ctx->Frame();
        // When the story is selected whole, the frames' edit flags are cleared before the flow,
        // and the whole story is selected again after it.
        if (range.all)
            ctx->Frames()->SetEditFlagAll(frame, false);
        Reflow(ctx, range.all);
        if (range.all)
            ctx->Host().SelectAll(true, true);
        return;
    }
    ctx->Host().HideCaret();
    ParagraphText para = ctx->Current();
    para.SetStyleId(styleId);
    ctx->StoreFlags(para);
    // The current paragraph is read again to get the new style's effective format. If its keep
    // rules differ from the tool's, the text may move, so the frame showing the caret is found
    // before the flow.
    const ParaFormat now = EffectiveParaFormat(ctx->Styles(), ctx->Current(), false);
    const ParaFormat tool = ctx->Host().ParagraphAttributes();
    if (now.keepWithNext != tool.keepWithNext || now.keepTogether != tool.keepTogether)
        CrossToFrameShowing(ctx, ctx->CaretPosition());
    Reflow(ctx, false);
    // After the flow, the caret's format is published back to the tool.
    PublishCaretFormat(ctx, 0xFFFF);
    ctx->Host().RestartCaret();
}

void SetTabs(TextContext* ctx, const uint8_t* block)
{
    const ParagraphRange range = RangeOf(ctx);
    ForEachParagraph(ctx, range, [&](ParagraphText* para) {
        // A first byte of zero in the given block means no tabs, so each paragraph's tab block is
        // removed.
        if (block[0] == 0) {
            para->RemoveTabBlock();
            return true;
        }
        if (!para->AddTabBlock())
            return false;
        uint8_t* own = para->TabBlock();
        // The paragraph's own block is marked used with 1 and takes the given block from byte 2
        // on. Byte 1 keeps whatever the paragraph had.
        own[0] = 1;
        std::memcpy(own + 2, block + 2, kTabBlockBytes - 2);
        return true;
    });
    Reflow(ctx, range.all);
}

// These four act on the caret's paragraph alone, not on the selection.
bool AddOverrideBlock(TextContext* ctx) { return AddBlock(ctx, &ParagraphText::AddOverrideBlock); }

void RemoveOverrideBlock(TextContext* ctx) { RemoveBlock(ctx, &ParagraphText::RemoveOverrideBlock); }

bool AddTabBlock(TextContext* ctx) { return AddBlock(ctx, &ParagraphText::AddTabBlock); }

void RemoveTabBlock(TextContext* ctx) { RemoveBlock(ctx, &ParagraphText::RemoveTabBlock); }
