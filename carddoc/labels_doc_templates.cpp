// What the document does with the wizard's designs: a set-up record, a
// template (the page's frames and fonts, kept as a body) and a backdrop
// (a picture frame under everything else, the size of the card).
#include <cstring>
#include <vector>

#include "carddoc/labels_doc.h"
#include "carddoc/picture_export.h"
#include "carddoc/selection_tool.h"
#include "catalog/backdrop_list.h"
#include "catalog/doc_setup.h"
#include "catalog/doc_setup_format.h"
#include "catalog/template_file.h"
#include "catalog/template_file_format.h"
#include "catalog/template_list.h"
#include "catalog/wizard_list_format.h"
#include "database/field_table.h"
#include "foundation/byte_order.h"
#include "foundation/program_folder.h"
#include "foundation/win_error.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_block_format.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_image.h"
#include "frames/page_record_format.h"
#include "typography/font_table.h"

namespace {

// Where the page options keep the design in use: the set-up's first four
// words.
constexpr size_t kPageOptionDesignAt = 5 * 4;
// Four 32-bit words, so 16 bytes: ApplyLayoutAndDesign copies bytes 0 to 15 of the set-up record
// over bytes 20 to 35 of the page guide block.
constexpr int32_t kPageOptionDesignWords = 4;
// The word of the label layout inside a set-up record that makes the
// backdrop printable.
constexpr size_t kDocSetupPrintableBackdropAt = 39 * 4;
// Picture types of a wizard backdrop.
constexpr uint32_t kBackdropBitmap = 1;
// LoadWizardBackdrop takes only this type and kBackdropBitmap and returns 1 for any other. It
// frees a bitmap's data with DibHandleFree and a metafile's with HandleFree.
constexpr uint32_t kBackdropMetafile = 5;

// A scratch file in the program folder that is deleted with its handle,
// whichever way the work ends.
class ScratchFile {
public:
    // Each step runs only if the one before it succeeded, and error_ keeps the code of the first
    // one that failed. made_ is set as soon as the name is created, before the open, so the
    // destructor deletes a created file even when opening it failed.
    ScratchFile()
    {
        PathRecord folder{};
        if ((error_ = GetProgramFolder(&folder)) != kErrNone)
            return;
        if ((error_ = CreateTempFileName(&folder, "tpl", &path_, TempFileAccess::kPrivate)) != kErrNone)
            return;
        made_ = true;
        error_ = FileOpen(&path_, kFileReadWrite, &file_);
    }
    // The handle is closed before the file is deleted, on every way out of the caller's scope,
    // including early returns on a read or write error.
    ~ScratchFile()
    {
        if (file_ != kNoFile)
            FileClose(file_);
        if (made_)
            FileDelete(&path_);
    }
    // A copy would close the handle and delete the file a second time, so copying is refused.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int32_t Error() const { return error_; }
    FileHandle File() const { return file_; }

private:
    PathRecord path_{};
    FileHandle file_ = kNoFile;
    bool made_ = false;
    int32_t error_ = kErrNone;
};

}  // namespace

// ---- page options ----

void CLabelsDoc::GetPageOptions(uint8_t* block) { manager_->CopyGuideBlock(block, 0); }

// CopyGuideBlock takes a writable block, so the caller's const block is first copied into a local
// buffer of kPageGuideBlockSize. The flag 1 is what this passes and 0 is what GetPageOptions
// passes for the reverse copy.
void CLabelsDoc::SetPageOptions(const uint8_t* block)
{
    uint8_t copy[kPageGuideBlockSize];
    std::memcpy(copy, block, sizeof copy);
    manager_->CopyGuideBlock(copy, 1);
}

// ---- clearing and applying a set-up ----

static void RemoveFramesOfPage(CLabelsDoc* doc, bool keepBackdrop)
{
    // The object tool is chosen and everything deselected first, so no selection keeps pointing at
    // a frame that is deleted below.
    doc->SelectTool(kToolObject);
    if (SelectionTool* tool = SelectionToolOf(doc))
        tool->DeselectAll(false);
    CurrPageMng* pages = doc->PageManager();
    // The loop walks from the last index down, so deleting frame i never shifts the frames still
    // to be visited. For example, with 3 frames it visits 2, 1, 0. With keepBackdrop set, a frame
    // whose block marks it as backdrop is skipped.
    for (int16_t i = int16_t(pages->FrameCount() - 1); i >= 0; --i) {
        FrameObj* frame = pages->FrameAt(i);
        if (frame && !(keepBackdrop && frame->Block().backdrop))
            doc->DeleteFrame(frame);
    }
    // Groups of the frames that went go with them; the backdrop is never
    // in a group.
    for (int16_t i = int16_t(pages->GroupCount() - 1); i >= 0; --i)
        doc->DeleteFrame(pages->GroupAt(i));
}

// Every frame goes, the backdrop too. AfterDocSetup marks the document modified, so the flag is
// cleared last, making the cleared page count as unchanged.
void CLabelsDoc::ClearAndApplySetup(const uint8_t* record)
{
    RemoveFramesOfPage(this, false);
    ApplyDocSetup(record + kDocSetupLabelType);
    AfterDocSetup();
    SetModified(false);
}

// A null record means the document's own set-up. The last byte of each text is forced to zero, so
// a text that fills its whole slot is cut one character short rather than read past its end.
void CLabelsDoc::InstallFieldFormats(const uint8_t* record)
{
    const uint8_t* source = record ? record : docSetup_;
    for (int32_t column = 0; column < int32_t(kDocSetupFieldTextCount); ++column) {
        char text[kDocSetupFieldTextSize];
        std::memcpy(text, source + kDocSetupFieldTexts + size_t(column) * kDocSetupFieldTextSize, sizeof text);
        text[sizeof text - 1] = 0;
        SetFieldPreviewText(FieldIdByIndex(column), text);
    }
}

// The set-up bytes are decoded again on each call, so the answer follows any change made to
// docSetup_ since the last call.
bool CLabelsDoc::KeepsOwnFieldTexts()
{
    DocSetup setup;
    DocSetupDecode(docSetup_, &setup);
    return DocSetupKeepsOwnTexts(setup);
}

int32_t CLabelsDoc::ApplyLayoutAndDesign(const uint8_t* record, bool whole)
{
    // A record may be the document's own set-up block, which this replaces.
    std::vector<uint8_t> r(record, record + kDocSetupSize);
    // The template is loaded with clear set to whole, so with template id 0 a whole apply empties
    // the page, while a partial apply leaves the frames as they are.
    const int32_t templateResult = LoadWizardTemplate(int32_t(GetU32LE(&r[kDocSetupTemplateId])), whole);
    const int32_t backdropResult = LoadWizardBackdrop(int32_t(GetU32LE(&r[kDocSetupBackdropId])),
                                                      int32_t(GetU32LE(&r[kDocSetupBackdropColour])));
    uint8_t options[kPageGuideBlockSize];
    GetPageOptions(options);
    std::memcpy(options + kPageOptionDesignAt, r.data(), kPageOptionDesignWords * 4);
    SetPageOptions(options);
    // Only a whole apply installs field texts, the label layout and the set-up record. A partial
    // apply changes just the template, the backdrop and the design words in the page options.
    if (whole) {
        InstallFieldFormats(r.data());
        if (FrameObj* backdrop = manager_->GetBackdropFrame())
            backdrop->SetPrintable(GetU32LE(&r[kDocSetupPrintableBackdropAt]) != 0 ? 1 : 0);
        ApplyDocSetup(&r[kDocSetupLabelType]);
        // The record is copied over docSetup_ only after ApplyDocSetup has read the label layout
        // from the vector copy.
        std::memcpy(docSetup_, r.data(), kDocSetupSize);
        AfterDocSetup();
        // A backdrop always covers the card, also after the card's size
        // changed under it.
        GetOrCreateBackdropFrame(false);
        UpdatePageBar();
    }
    manager_->SetRecordFedAll(1);
    RefreshView();
    // The result is the sum of the two load results, each of which is 0 when it succeeds.
    return templateResult + backdropResult;
}

// ---- templates ----

int32_t CLabelsDoc::LoadWizardTemplate(int32_t id, bool clear)
{
    // Template id 0 means no template: nothing is read, and the result is 0.
    if (id == 0) {
        if (clear)
            RemoveFramesOfPage(this, false);
        return 0;
    }
    uint8_t info[kTmInSize];
    if (int32_t err = ReadTemplateInfo(id, info))
        return err;
    // A nonzero word at kTmInPictureAt returns 0 without loading any frames or touching the page.
    if (GetU32LE(info + kTmInPictureAt) != 0)
        return 0;
    PathRecord path{};
    if (int32_t err = TemplateInfoFilePath(info, &path))
        return err;
    return LoadTemplateFromPath(path);
}

int32_t CLabelsDoc::LoadTemplateFromPath(const PathRecord& path)
{
    uint8_t header[kTemplateHeaderSize];
    // HandleOwner frees the body on every return, including the error returns from the load.
    HandleOwner body(HandleNew(0));
    if (!body)
        return kErrNotEnoughMemory;
    if (int32_t err = LoadTemplateFile(&path, header, body.get(), kTemplateDocumentBlock))
        return err;
    return ApplyTemplateBody(body.get());
}

int32_t CLabelsDoc::ApplyTemplateBody(Handle body)
{
    SelectTool(kToolObject);
    // The backdrop stays, so a template laid over a card keeps the picture under it.
    RemoveFramesOfPage(this, true);
    const int32_t result = InsertTemplateFrames(body);
    manager_->RedrawCurrentPage(0, 0, 0);
    RefreshView();
    return result;
}

int32_t CLabelsDoc::InsertTemplateFrames(Handle body)
{
    SelectTool(kToolObject);
    SelectionTool* tool = SelectionToolOf(this);
    if (!tool || !body)
        return kErrHandleEof;
    // The body is written to a scratch file and read back from its start because ReloadFrom and
    // the font table read from a file handle, not from memory.
    ScratchFile scratch;
    if (scratch.Error() != kErrNone)
        return scratch.Error();
    const FileHandle file = scratch.File();
    const uint32_t size = HandleGetSize(body);
    if (int32_t err = FileWrite(file, HandleData(body), size))
        return err;
    if (int32_t err = FileSeek(file, kSeekStart, 0))
        return err;
    uint8_t word[4];
    if (int32_t err = FileRead(file, word, 4))
        return err;
    const uint32_t count = GetU32LE(word);
    // Every frame takes at least its fixed block: a count beyond what the
    // body can hold is damage, not a reason to make frames.
    if (count > size / kFrameBlockSize)
        return kErrHandleEof;

    tool->DeselectAll(false);
    HandleOwner pairs(HandleNew(0));
    if (!pairs)
        return kErrNotEnoughMemory;
    IntRect slot;
    GetPageSlotRect(0, &slot);
    const IntPoint origin{slot.left, slot.top};
    int32_t result = kErrNone;
    for (uint32_t i = 0; i < count; ++i) {
        if ((result = FileRead(file, word, 4)) != kErrNone)
            break;
        const uint32_t type = GetU32LE(word);
        // Only frames a page lists can come from a template: never a
        // group, which the group ids make again.
        if (type == 0 || type == 8 || type == uint32_t(kFrameGroup) || type == 10 || type > uint32_t(kFrameBarcode18)) {
            result = kErrHandleEof;
            break;
        }
        FrameObj* frame = NewFrame(int16_t(type));
        if (!frame) {
            result = kErrNotEnoughMemory;
            break;
        }
        // Each pair packs the frame's id from the template into the low 16 bits and its new id
        // into the high 16 bits. For example, old 7 and new 12 give 0x000C0007. RemapAnchors later
        // reads these pairs.
        uint16_t oldId = 0;
        if ((result = frame->ReloadFrom(file, origin, &oldId)) != kErrNone) {
            DeleteFrame(frame);
            break;
        }
        const uint32_t at = HandleGetSize(pairs.get());
        if (HandleResize(pairs.get(), at + 4) != 0) {
            result = kErrNotEnoughMemory;
            break;
        }
        PutU32LE(HandleData<uint8_t>(pairs.get()) + at, uint32_t(oldId) | (uint32_t(frame->FrameId()) << 16));
        tool->SelectFrame(frame, false);
    }
    // Font data is read only if bytes remain after the last frame. A body that ends exactly there
    // leaves the document's font table as it was.
    if (result == kErrNone) {
        uint32_t position = 0;
        FileTell(file, &position);
        // Loading a template brings its fonts: the document's table becomes
        // the template's.
        if (position < size) {
            fonts_->Clear();
            if (fonts_->Read(file, -1) != 0)
                result = kErrHandleEof;
            fonts_->CheckInstalledFonts();
        }
    }
    // Anchors and groups are rebuilt even after a failure, so the frames already made stay
    // consistent. The document is marked modified in every case.
    tool->RemapAnchors(pairs.get());
    tool->RebuildGroups();
    tool->DeselectAll(false);
    SetModified(true);
    return result;
}

// This writes the layout that InsertTemplateFrames reads: a frame count, then for each frame a
// type word and its data relative to the slot origin, then the font table. Backdrop frames are
// left out of both the count and the data. The file's length, taken with FileTell, sizes the body,
// and an existing body handle is resized rather than replaced.
int32_t CLabelsDoc::BuildTemplateBody(Handle* body)
{
    ScratchFile scratch;
    if (scratch.Error() != kErrNone)
        return scratch.Error();
    const FileHandle file = scratch.File();
    std::vector<FrameObj*> frames;
    for (int16_t i = 0; i < manager_->FrameCount(); ++i) {
        FrameObj* frame = manager_->FrameAt(i);
        if (frame && !frame->Block().backdrop)
            frames.push_back(frame);
    }
    IntRect slot;
    GetPageSlotRect(0, &slot);
    const IntPoint origin{slot.left, slot.top};
    uint8_t word[4];
    PutU32LE(word, uint32_t(frames.size()));
    int32_t err = FileWrite(file, word, 4);
    for (FrameObj* frame : frames) {
        if (err != kErrNone)
            break;
        // The type is cut to 16 bits and then widened, so the reader sees the same value that
        // NewFrame takes as an int16_t.
        PutU32LE(word, uint32_t(uint16_t(frame->GetType())));
        err = FileWrite(file, word, 4);
        if (err == kErrNone)
            err = frame->WriteOffset(file, origin);
    }
    if (err == kErrNone && fonts_->Write(file, -1) != 0)
        err = kErrGeneralFailure;
    uint32_t size = 0;
    if (err == kErrNone)
        err = FileTell(file, &size);
    if (err == kErrNone)
        err = FileSeek(file, kSeekStart, 0);
    if (err != kErrNone)
        return err;
    if (!*body)
        *body = HandleNew(0);
    if (!*body || HandleResize(*body, size) != 0)
        return kErrNotEnoughMemory;
    return FileRead(file, HandleData(*body), size);
}

// ---- backdrops ----

FrameObj* CLabelsDoc::GetOrCreateBackdropFrame(bool create)
{
    // With create false this only refits an existing backdrop to the current card slot, which is
    // how ApplyLayoutAndDesign uses it after the card's size changes. If there is no backdrop, the
    // result is null.
    FrameObj* frame = manager_->GetBackdropFrame();
    if (!frame && create) {
        frame = NewFrame(kFrameImage);
        if (!frame)
            return nullptr;
    }
    if (!frame)
        return nullptr;
    IntRect slot;
    GetPageSlotRect(0, &slot);
    frame->SetFromRect(slot);
    frame->SetBackdrop(1);
    frame->SetUndeletable(1);
    frame->SetPinned(1);
    // A backdrop is never picked up by a click: Set As BackDrop reaches it
    // without a selection.
    frame->SetSelectable(0);
    if (auto* image = dynamic_cast<FrameObjImage*>(frame))
        image->SetFitToFrame(1);
    // Moving the frame to index 0 places it under every other frame, since the page keeps frames
    // in drawing order.
    manager_->MoveFrameTo(frame, 0);
    frame->Recompute(1);
    frame->MarkChanged(1, 0);
    return frame;
}

int32_t CLabelsDoc::LoadWizardBackdrop(int32_t id, int32_t kind)
{
    if (id == 0)
        return 0;
    uint32_t type = 0;
    Handle data = nullptr;
    if (int32_t err = GetBackdropPictureData(id, kind, &type, &data))
        return err;
    if (type != kBackdropBitmap && type != kBackdropMetafile) {
        HandleFree(data);
        return 1;
    }
    // If no image frame can be had, the picture data is freed here, matching its type, because
    // nothing else would take ownership of it.
    auto* image = dynamic_cast<FrameObjImage*>(GetOrCreateBackdropFrame(true));
    if (!image) {
        if (type == kBackdropBitmap)
            DibHandleFree(&data);
        else
            HandleFree(data);
        return kErrNotEnoughMemory;
    }
    // The old image and its preview are released before the new picture is set, so the frame holds
    // only the new one.
    image->ReleaseImage(true);
    image->ReleasePreview(true);
    const int32_t installed = type == kBackdropBitmap ? image->SetImage(data, true)
                                                      : image->SetMetafile(data);
    image->SetFitToFrame(1);
    image->MarkChanged(1, 0);
    manager_->RedrawCurrentPage(0, 0, 0);
    RefreshView();
    return installed;
}

// ---- the wizard's preview ----

int32_t CLabelsDoc::RenderWizardPreview(Handle* out)
{
    // The backdrop is hidden while the preview is drawn and then shown again only if it was shown
    // before. The modified flag is captured first and restored last, so the preview leaves both as
    // they were.
    SelectTool(kToolObject);
    if (SelectionTool* tool = SelectionToolOf(this))
        tool->DeselectAll(false);
    FrameObj* backdrop = manager_->GetBackdropFrame();
    const bool shown = backdrop && backdrop->Block().attr.shown != 0;
    const bool modified = IsModified();
    if (backdrop)
        backdrop->SetShown(0);
    const int32_t result =
        RenderPicture(pageBlock_.cardWidth, pageBlock_.cardHeight, kRenderMetafile, false, out);
    // The render opens the page again: the frame to show is the one
    // loaded now.
    if (shown) {
        if (FrameObj* again = manager_->GetBackdropFrame())
            again->SetShown(1);
    }
    SetModified(modified);
    return result;
}
