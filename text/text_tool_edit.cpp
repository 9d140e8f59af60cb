// The text tool's keys, Edit commands, undo, and the insertion of page
// numbers and merge fields.
#include <cctype>
#include <cstring>

#include "database/field_table.h"
#include "database/merge_text.h"
#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/counters.h"
#include "foundation/cursors.h"
#include "foundation/pstr.h"
#include "foundation/scoped_wait_cursor.h"
#include "foundation/string_table.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj_text.h"
#include "frames/frame_store.h"
#include "frames/modified_flag_kept.h"
#include "frames/story_store.h"
#include "frames/style_runs.h"
#include "frames/text_buffer.h"
#include "graphics/beep.h"
#include "platform/key_event.h"
#include "text/clipboard_text.h"
#include "text/edit_primitives.h"
#include "text/field_runs.h"
#include "text/format_publish.h"
#include "text/frame_flow.h"
#include "text/keyboard_editing.h"
#include "text/smart_quotes.h"
#include "text/text_clipboard.h"
#include "text/text_context.h"
#include "text/text_draw.h"
#include "text/text_tool.h"

namespace {

// Undo-record offsets.
constexpr size_t kUndoEditedStory = 0;
// The record holds two little-endian 16-bit story ids: the one the frames show at 0 and the kept
// copy at 2.
constexpr size_t kUndoCopyStory = 2;
constexpr size_t kUndoParagraph = 4;
// The caret's paragraph fills four bytes, 4 to 7, and its 16-bit character follows at 8.
constexpr size_t kUndoCharacter = 8;

}  // namespace

// ---- keys ----

uint8_t TextTool::KeyDown(const KeyEvent& key)
{
    TextContext* ctx = Text();
    // With no frame in edit the key is not taken and 0 goes back.
    if (!EditFrame() || !ctx)
        return 0;
    document_->SetViewCursor(kCursorHidden);
    // Only keys that change text save undo. SaveUndo keeps an existing record of the same action,
    // so only the first key of a typing run copies the story.
    if (!IsCaretKey(key))
        SaveUndo(kUndoChangeText);
    BindEditor();
    const uint8_t result = HandleKey(ctx, key);
    // If handling the key left no frame in edit, there is nothing to scroll to.
    if (!EditFrame())
        return result;
    IntPoint at;
    int32_t height = 0;
    // A caret point of (0,0) counts as no point and scrolls nothing.
    if (CaretVisible() && CaretPoint(&at, &height) && (at.x != 0 || at.y != 0)) {
        EditFrame()->SetDrawState(kDrawDone);
        // The view is asked to show a point half the caret's height above its y: with y 100 and
        // height 14 it aims at y 93. A scroll moves the view, so the bars and the editor's binding
        // are refreshed.
        if (ctx->Host().ScrollToShowPoint(IntPoint{at.x, at.y - (height >> 1)})) {
            RefreshBars();
            BindEditor();
        }
    }
    // Typing ahead puts the re-flow off until the keys stop.
    if (ctx->edit.reflowPending || NeedsReflow())
        ScheduleReflow();
    return result;
}

// ---- Edit commands ----

bool TextTool::CanDoEditCommand(int16_t command)
{
    // Commands 1 to 3 need a selection to act on, 4 needs a clipboard that can paste, and 5 is
    // always offered.
    if (!EditFrame())
        return false;
    switch (command) {
    case 1:
    case 2:
    case 3: return ShowsSelection();
    case 4: return Clipboard() && Clipboard()->CanPaste(1);
    case 5: return true;
    default: return false;
    }
}

bool TextTool::DoEditCommand(int16_t command)
{
    TextContext* ctx = Text();
    // Any command from 1 to 5 returns true, whether or not it could act; all others return false.
    if (!EditFrame() || !ctx || command < 1 || command > 5)
        return false;
    ScopedWaitCursor busy;
    TextClipboard* clipboard = Clipboard();
    switch (command) {
    case 1:
    case 2:
        // A cut whose copy failed would lose the text: it stays.
        if (!clipboard || clipboard->CopyText(document_) != 0 || command == 2)
            break;
        [[fallthrough]];
    case 3:
        // Clearing before saving makes the deletion an undo step of its own rather than part of a
        // typing run. KeyDown's own SaveUndo then finds this record and keeps it.
        ClearUndo();
        SaveUndo(kUndoChangeText);
        // Backspace as the view hands it on: a typed character.
        KeyDown(TypedKey(kKeyBackspace));
        break;
    case 4:
        if (!clipboard)
            break;
        BindEditor();
        // As with deletion, the paste gets a fresh undo record of its own.
        ClearUndo();
        SaveUndo(kUndoChangeText);
        clipboard->PasteText(document_);
        break;
    case 5: {
        // Selecting is no change to the card.
        const ModifiedFlagKept unchanged(document_);
        // Select All toggles. A story already all selected is deselected and the caret comes back;
        // otherwise a partial highlight is taken off before the whole story is selected.
        if (StoryAllSelected()) {
            SelectAll(EditFrame(), false, true);
            ShowCaret();
        } else {
            if (ShowsSelection())
                ToggleHighlight();
            SelectAll(EditFrame(), true, true);
        }
        break;
    }
    default: break;
    }
    return true;
}

void TextTool::PasteIntoFrame()
{
    TextContext* ctx = Text();
    if (!EditFrame() || !ctx)
        return;
    // The caret stays hidden while the text changes and shows again once the frame is marked
    // changed and invalidated.
    HideCaret();
    BindEditor();
    ::PasteText(ctx);
    if (!EditFrame())
        return;
    EditFrame()->MarkChanged(1, 0);
    EditFrame()->Invalidate(0);
    ShowCaret();
    IntPoint at;
    int32_t height = 0;
    if (CaretVisible() && CaretPoint(&at, &height) && (at.x != 0 || at.y != 0)) {
        RepaintPage();
        RepaintEditFrame();
        EditFrame()->SetDrawState(kDrawNeeded);
        // Same aim as in KeyDown: half the caret's height above its y.
        if (ctx->Host().ScrollToShowPoint(IntPoint{at.x, at.y - height / 2})) {
            RefreshBars();
            BindEditor();
        }
    }
    ContinueOverflowEditing(ctx, false);
}

int32_t TextTool::PasteRoom()
{
    TextContext* ctx = Text();
    // With no frame in edit this reports TextBuffer::kMostParagraphs instead of measuring the room
    // left.
    if (!EditFrame() || !ctx)
        return TextBuffer::kMostParagraphs;
    BindEditor();
    return ::PasteRoom(ctx);
}

uint8_t TextTool::CopySelectionToStore()
{
    TextContext* ctx = Text();
    if (!EditFrame() || !ctx)
        return 0;
    // The editor is bound on both sides of the copy, so it is bound afresh whatever the copy
    // leaves bound.
    BindEditor();
    const uint8_t copied = CopySelectionToClipboard(ctx);
    BindEditor();
    return copied;
}

TextClipboard* TextTool::Clipboard() const
{
    TextContext* ctx = Text();
    return ctx ? ctx->Host().Clipboard() : nullptr;
}

// ---- undo ----

bool TextTool::SaveUndo(int16_t action)
{
    // A record of another action is dropped first, so only a record of the same action reaches the
    // check below.
    if (undo_.saved && undo_.action != action)
        ClearUndo();
    // A run of typing keeps the state from before its first key.
    if (undo_.saved)
        return false;
    TextContext* ctx = Text();
    StoryStore* stories = document_->Stories();
    if (!EditFrame() || !ctx || !stories)
        return false;
    // A frame resize keeps only the frame's id. Any action other than a resize or a text change
    // saves nothing.
    if (action == kUndoResizeFrame)
        return KeepFrameUndo(EditFrame(), action);
    if (action != kUndoChangeText)
        return false;
    BindEditor();
    // A story of more than kUndoParagraphLimit paragraphs gets no record, so typing in it cannot
    // be undone.
    if (ctx->ParagraphCount() > kUndoParagraphLimit)
        return false;
    // Where the caret stands before the run's first key (a click may have
    // put it there since the last key).
    const TextPosition last = CaretNow();
    const uint16_t story = uint16_t(EditFrame()->Block().storyId);
    uint16_t copy = 0;
    {
        ScopedWaitCursor busy;
        // The whole story is duplicated, and id 0 means the copy failed. The editor is bound again
        // afterwards.
        copy = stories->CopyStory(story, 0, -1);
        BindEditor();
    }
    Handle h = copy ? HandleNewClear(kTextUndoSize) : nullptr;
    // If the record cannot be made, the copy is deleted so no orphan story stays behind.
    if (!h) {
        if (copy) {
            stories->DeleteStory(copy);
            BindEditor();
        }
        // The can't-undo note shows once. Only a record that succeeds arms it again, so a run of
        // failures alerts just on the first.
        if (undoWarningArmed_) {
            AlertNoteAside(LookupString(kStringCantUndo));
            undoWarningArmed_ = 0;
        }
        return false;
    }
    uint8_t* r = HandleData(h);
    PutU16LE(r + kUndoEditedStory, story);
    PutU16LE(r + kUndoCopyStory, copy);
    PutU32LE(r + kUndoParagraph, last.paragraph);
    PutU16LE(r + kUndoCharacter, last.character);
    undoWarningArmed_ = 1;
    // KeepUndo makes this tool the document's undo owner.
    return KeepUndo(h, action);
}

void TextTool::ClearUndo()
{
    // A text record owns its copy story: the copy is deleted and the edited story bound again
    // before the handle is freed.
    if (undo_.saved && undo_.action == kUndoChangeText) {
        StoryStore* stories = document_->Stories();
        const uint8_t* r = HandleData(undo_.saved);
        const uint16_t edited = GetU16LE(r + kUndoEditedStory);
        const uint16_t copy = GetU16LE(r + kUndoCopyStory);
        if (stories) {
            stories->DeleteStory(copy);
            stories->BindStory(edited);
        }
        HandleFree(undo_.saved);
        undo_ = FrameUndo{};
        BindEditor();
        return;
    }
    // Any other kind of record only needs its handle freed.
    FrameTool::ClearUndo();
}

void TextTool::UndoRedo()
{
    TextContext* ctx = Text();
    FrameStore* frames = Frames();
    StoryStore* stories = document_->Stories();
    if (!undo_.saved || !ctx || !frames || !stories)
        return;
    HideCaret();
    if (undo_.action == kUndoResizeFrame) {
        // A resize record holds the frame id in its first four bytes, and ToggleSaved is called on
        // that frame if it is loaded.
        const uint16_t id = uint16_t(GetU32LE(HandleData(undo_.saved)));
        if (FrameObj* frame = frames->GetLoadedFrame(id))
            frame->ToggleSaved();
    } else if (undo_.action == kUndoChangeText) {
        ScopedWaitCursor busy;
        uint8_t* r = HandleData(undo_.saved);
        const uint16_t edited = GetU16LE(r + kUndoEditedStory);
        const uint16_t copy = GetU16LE(r + kUndoCopyStory);
        const TextPosition saved{GetU32LE(r + kUndoParagraph), GetU16LE(r + kUndoCharacter)};
        const TextPosition last = CaretNow();
        // The two story ids trade places and the current caret is written in, so the record now
        // describes the text being left. Running UndoRedo again brings that text back as a redo.
        PutU16LE(r + kUndoEditedStory, copy);
        PutU16LE(r + kUndoCopyStory, edited);
        PutU32LE(r + kUndoParagraph, last.paragraph);
        PutU16LE(r + kUndoCharacter, last.character);
        // A selection of the other text means nothing in this one.
        if (EditFrame()) {
            frames->SetEditFlagAll(EditFrame(), false);
            frames->SetTextRef(EditFrame()->FrameId(), 0, 0, 0);
            frames->SetTextRef(EditFrame()->FrameId(), 1, 0, 0);
        }
        // Frames that showed the edited story are pointed at the copy, which becomes the bound
        // story.
        frames->ReplaceStoryId(int16_t(edited), int16_t(copy));
        stories->BindStory(copy);
        if (EditFrame()) {
            uint16_t at = frames->ChainHead(EditFrame()->FrameId(), false, 0);
            // Every frame of the chain re-flows, starting from the head. The guard of 0x10000
            // steps ends a chain that links back on itself.
            for (int32_t guard = 0; at != 0 && guard < 0x10000; ++guard) {
                frames->FlowFrame(at, true);
                at = frames->ChainStep(1, at, 0);
            }
            BindEditor();
            // The caret goes back to where it stood before the first key of the undone run.
            PutCaret(saved);
            ctx->edit.lastCaret = CaretNow();
        }
    }
    RepaintPage();
    RepaintEditFrame();
    PublishGraphicAttrs();
    PublishTextAttrs();
    // The redo flag flips on each call, so GetUndoMenuText alternates between Undo and Redo.
    undo_.redo = undo_.redo ? 0 : 1;
    ShowCaret();
}

void TextTool::StoryReplaced()
{
    TextContext* ctx = Text();
    FrameStore* frames = Frames();
    StoryStore* stories = document_->Stories();
    if (!ctx || !frames || !stories || !EditFrame())
        return;
    HideCaret();
    // Selections refer to the old text, so all edit flags and both text references are cleared
    // first.
    frames->SetEditFlagAll(EditFrame(), false);
    frames->SetTextRef(EditFrame()->FrameId(), 0, 0, 0);
    frames->SetTextRef(EditFrame()->FrameId(), 1, 0, 0);
    // When BindStory returns 0, the story's all-selected mark is turned off.
    if (stories->BindStory(uint16_t(EditFrame()->Block().storyId)) == 0)
        stories->SetAllSelected(false);
    uint16_t at = frames->ChainHead(EditFrame()->FrameId(), false, 0);
    for (int32_t guard = 0; at != 0 && guard < 0x10000; ++guard) {
        frames->FlowFrame(at, true);
        at = frames->ChainStep(1, at, 0);
    }
    BindEditor();
    // The caret starts at a default TextPosition, and lastCaret follows it.
    PutCaret(TextPosition{});
    ctx->edit.lastCaret = CaretNow();
    RepaintPage();
    RepaintEditFrame();
    PublishTextAttrs();
    ShowCaret();
}

// ---- page numbers and merge fields ----

void TextTool::DeleteSelectionForInsert()
{
    // The selection is removed by sending a backspace through KeyDown, so the deletion saves undo
    // and scrolls like a typed key.
    if (ShowsSelection())
        KeyDown(TypedKey(kKeyBackspace));
}

bool TextTool::InsertAtCaret(const uint8_t* text, uint32_t n, uint16_t* at)
{
    // ctx is used unchecked here, so callers must have checked Text(). *at receives the caret as
    // it was before the insertion.
    TextContext* ctx = Text();
    BindEditor();
    const uint16_t c = ctx->Caret();
    *at = c;
    std::array<int16_t, kAttributeCount> values{};
    // The typing attributes are gathered before the bytes go in, while c still names the place the
    // new text will take. They then cover c to c+n; for example, c 5 and n 3 give 5 to 8.
    const uint16_t flags = BuildTypingRun(ctx, c, TypingAttributes(), &values);
    // If the bytes cannot be inserted, false goes back before any runs are touched.
    if (!InsertBytes(ctx, c, text, n))
        return false;
    ParagraphText para = ctx->Current();
    AdjustRunsForInsert(&para, c, n);
    if (flags & kRunValueBits)
        SetRunAttributes(&para, c, int32_t(c + n), flags, values, true);
    ctx->StoreFlags(para);
    return true;
}

void TextTool::InsertPageNumber(int16_t style)
{
    TextContext* ctx = Text();
    FrameStore* frames = Frames();
    if (!EditFrame() || !ctx || !frames)
        return;
    IntRect bounds;
    EditFrame()->GetBounds(&bounds, 0, kGeometryCurrent);
    // residence starts as pasteboard, so with no page manager the text is "-" and the else branch,
    // which uses pages, never runs.
    uint8_t residence = kOnPasteboard;
    CurrPageMng* pages = document_->PageManager();
    const uint32_t page = pages ? pages->PageAtRect(bounds, &residence) : 0;
    uint8_t text[256] = {};
    if (residence == kOnPasteboard) {
        PStrFromCStr(text, "-");
    } else {
        const int16_t number = pages->GetPageNumber(page);
        // Styles 1 and 2 give Roman numerals, 3 and 4 give letters, and any other style gives
        // decimal; styles 2 and 4 are then lowercased.
        if (style == 1 || style == 2)
            FormatRoman(number, text);
        else if (style == 3 || style == 4)
            FormatLetters(number, text);
        else
            PStrFromInt(number, text);
        if (style == 2 || style == 4) {
            for (int i = 1; i <= text[0]; ++i)
                text[i] = uint8_t(std::tolower(text[i]));
        }
    }
    // A space follows the number when the 255-byte Pascal string has room: 12 becomes "12 " with
    // length 3.
    if (text[0] < 255)
        text[++text[0]] = ' ';
    HideCaret();
    DeleteSelectionForInsert();
    // Characters put inside a merge field's text would be overwritten, and
    // the text after them mangled, the next time the field shows its text.
    BindEditor();
    int32_t fieldStart = -1;
    const int32_t fieldLength = GetFieldRunAt(ctx->Current(), ctx->Caret(), &fieldStart);
    // Only a caret strictly inside the field is refused. With a field at 10 of length 5, carets at
    // 10 and 15 are allowed, while 11 to 14 beep.
    if (fieldStart >= 0 && fieldStart < ctx->Caret() && ctx->Caret() < fieldStart + fieldLength) {
        PlayBeep(5);
        ShowCaret();
        return;
    }
    uint16_t c = 0;
    if (!InsertAtCaret(text + 1, text[0], &c)) {
        ShowCaret();
        return;
    }
    CanInsertPageNumber(ctx, style, c);
    ctx->pageNumberRefresh = 0;
    const bool changed = FlowEditFrame();
    ctx->pageNumberRefresh = 1;
    RepaintEditFrame();
    // The rest of the chain is invalidated only when the flow reports a change.
    if (changed)
        frames->InvalidateChain(EditFrame()->FrameId());
    ShowCaret();
}

void TextTool::SetDatabaseField(int16_t index)
{
    TextContext* ctx = Text();
    FrameStore* frames = Frames();
    // Without a frame in edit, the index only sets the default field for new frames.
    if (!EditFrame() || !ctx || !frames) {
        FrameTool::SetDatabaseField(index);
        return;
    }
    BindEditor();
    int32_t fieldStart = -1;
    const int32_t fieldLength = GetFieldRunAt(ctx->Current(), ctx->Caret(), &fieldStart);
    // This is the same strict-inside test as for page numbers, but here the beep comes before
    // anything is hidden or deleted.
    if (fieldStart >= 0 && fieldStart < ctx->Caret() && ctx->Caret() < fieldStart + fieldLength) {
        PlayBeep(11);
        return;
    }
    const int32_t id = FieldIdAtIndex(index, 0);
    // An index that gives no field id (a negative one) does nothing.
    if (id < 0)
        return;
    HideCaret();
    // A fresh record makes the field's insertion an undo step of its own.
    ClearUndo();
    SaveUndo(kUndoChangeText);
    char value[256] = {};
    ShownFieldText(ctx, int16_t(id), value);
    uint8_t text[256] = {};
    PStrFromCStr(text, value);
    // An empty field value becomes one space, so the field run always covers at least one
    // character.
    if (text[0] == 0) {
        text[0] = 1;
        text[1] = ' ';
    }
    DeleteSelectionForInsert();
    uint16_t c = 0;
    if (InsertAtCaret(text + 1, text[0], &c)) {
        ParagraphText para = ctx->Current();
        // The new bytes, c to c plus the length, are marked as the field's run and written back
        // with StoreFlags.
        MarkFieldRun(&para, c, int16_t(id), int16_t(text[0]));
        ctx->StoreFlags(para);
        RefreshBars();
        const bool changed = FlowEditFrame();
        RepaintEditFrame();
        if (changed)
            frames->InvalidateChain(EditFrame()->FrameId());
    }
    ShowCaret();
    PublishCaretFormat(ctx, 0xFFFF);
    // The base call also stores the field as the default and publishes the text attributes.
    FrameTool::SetDatabaseField(index);
}
