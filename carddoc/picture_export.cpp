/*
 * Draws the current card into an off-screen bitmap or metafile and saves it as a picture file, and
 * also replaces a text frame's story with the text of a chosen file. RenderPicture zooms the page
 * manager so the card fits a requested size, draws all frames into the off-screen surface, and
 * then restores the zoom and the open pages. ExportAsPicture first renders a small preview for the
 * export dialog. It then renders again at the chosen size and writes either a metafile or a
 * bitmap. Export settings live in one file-level block, so each export starts from the previous
 * choices.
 */
#include "carddoc/picture_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include <QFileInfo>

#include "carddoc/labels_doc.h"
#include "dialogs/file_choosers.h"
#include "dialogs/picture_file_dialogs.h"
#include "foundation/alerts.h"
#include "foundation/cp1252.h"
#include "foundation/cursors.h"
#include "foundation/file_io.h"
#include "foundation/utf8_text.h"
#include "foundation/whole_file_writer.h"
#include "foundation/win_error.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/story_store.h"
#include "graphics/dib_derived.h"
#include "graphics/dib_imaging.h"
#include "graphics/imaging_bitmap.h"
#include "graphics/metafile.h"
#include "graphics/offscreen_dc.h"
#include "platform/dc.h"
#include "text/text_tool.h"

namespace {

// A story's paragraphs are told apart by 16-bit ids: a text of more lines
// than there are ids cannot come in.
constexpr int32_t kStoryMostParagraphs = 65535;

// The message names the file and both counts. It is shown as a stop alert with no error code.
void SayTooManyParagraphs(const std::string& name, int32_t paragraphs)
{
    AlertStop(("\"" + name + "\" was not imported: its " + std::to_string(paragraphs) +
               " lines would make as many paragraphs, and a story holds at most " +
               std::to_string(kStoryMostParagraphs) + ". The story was left as it was.")
                  .c_str(),
              0);
}

// A picture is drawn a pixel a point, so it declares 72 pixels an inch:
// its size in another program is the size chosen.
constexpr int32_t kExportPixelsPerInch = 72;

// Kept from one export to the next: folder, target, format and size.
ExportPictureSettings g_exportBlock = {};

// Shows the wait cursor for as long as the object lives, and restores the saved cursor on every
// return path.
struct CursorScope {
    CursorScope() { SetWaitCursor(); }
    ~CursorScope() { RestoreSavedCursor(); }
};

}  // namespace

// Returns 0 on success, 1 when there is no view or view DC, and 2 for bad sizes, no page slot, or
// a failed render. When *out is null, a new handle is made and the caller owns it; otherwise the
// caller's handle is filled.
int32_t CLabelsDoc::RenderPicture(double width, double height, int32_t kind, bool actualSize, Handle* out)
{
    if (!view_ || !view_->GetViewDC())
        return 1;
    // The negated comparisons also reject NaN sizes.
    if (pageBlock_.cardWidth <= 0 || pageBlock_.cardHeight <= 0 || !(width > 0) || !(height > 0))
        return 2;
    // The card is fitted inside width by height, keeping its aspect. For example, a 300×200 card
    // asked for 150×150 gets min(0.5, 0.75) = 0.5, which becomes zoom 50/100. The clamp keeps the
    // numerator at least 1.
    const double scale = std::min(width / pageBlock_.cardWidth, height / pageBlock_.cardHeight);
    uint16_t numerator = uint16_t(std::clamp(std::trunc(scale * 100.0), 1.0, 65535.0));
    uint16_t denominator = 100;
    // With actualSize, a scale below 1 is replaced by 1:1, so a request smaller than the card
    // draws at the card's own size; larger requests still enlarge it.
    if (scale < 1.0 && actualSize)
        numerator = denominator = 1;

    const int16_t page = GetCurrentPage();
    ClosePages();
    // Only one page is opened: the current page, or firstPage when there is none. Every exit after
    // this point calls ReopenAfterSave(page) to put the user's page back.
    OpenPages(page > 0 ? page : pageBlock_.firstPage, 1, 1);
    const int16_t slot = GetPageSlot(1);
    if (slot < 0) {
        ReopenAfterSave(page);
        return 2;
    }
    manager_->PushZoom(1, numerator, denominator);
    IntRect slotRect;
    GetPageSlotRect(slot, &slotRect);
    // The frames draw at the zoom, so the card's area is the slot scaled.
    const auto zoomed = [&](int32_t v) { return int32_t(int64_t(v) * numerator / denominator); };
    // Multiplying in 64 bits keeps large coordinates times a numerator up to 65535 from
    // overflowing before the division.
    const IntRect bounds{zoomed(slotRect.left), zoomed(slotRect.top), zoomed(slotRect.right), zoomed(slotRect.bottom)};
    manager_->ResetFrameStates(1);

    bool made = false;
    {
        OffscreenDC surface(view_->GetViewDC());
        IntRect covered;
        // An empty zoomed rectangle skips drawing. The Begin calls take inclusive right and bottom
        // edges, hence the −1.
        const bool open =
            bounds.right > bounds.left && bounds.bottom > bounds.top &&
            (kind == kRenderMetafile
                 ? surface.BeginMetafile(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1, "Tessaline",
                                         kExportPixelsPerInch) == 0
                 : surface.Begin(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1, kWhite, &covered,
                                 false) == 0);
        if (open) {
            Dc* dc = surface.GetSafeHdc();
            // The draw target and the DC's brush and ROP2 are set only for this drawing and
            // restored in reverse order afterwards.
            view_->PushDrawTarget(dc, 0);
            dc->setTextAlign(TA_BASELINE | TA_UPDATECP);
            const Brush oldBrush = dc->selectBrush(Brush::Solid(kBlack));
            const int32_t oldRop = dc->setRop2(R2_COPYPEN);
            // The picture is of the card, not of the guides laid over it.
            const uint8_t guides = display_[1];
            display_[1] = 0;
            manager_->DrawAllFrames();
            display_[1] = guides;
            dc->setRop2(oldRop);
            dc->selectBrush(oldBrush);
            if (kind == kRenderMetafile) {
                if (!*out)
                    *out = HandleNew(0);
                made = *out && surface.EndMetafile(*out) == 0;
            } else {
                if (!*out)
                    *out = DibHandleNew();
                made = *out && surface.End(*out) == 0;
                // For monochrome output, the colour result is copied into a scratch DIB, which is
                // then converted back into *out. The scratch DIB is freed when colour goes out of
                // scope.
                if (made && kind == kRenderMonochrome) {
                    DibHandleOwner colour(DibHandleNew());
                    made = colour && DibHandleCopy(colour.get(), *out) == 0 &&
                           DibHandleToMonochrome(colour.get(), *out) == 0;
                }
            }
            view_->PopDrawTarget();
        }
    }
    // The zoom is popped on both success and failure, so the manager's zoom stack stays balanced
    // with the PushZoom above.
    manager_->RestoreZoom(1);
    ClosePages();
    ReopenAfterSave(page);
    return made ? 0 : 2;
}

// The object tool is selected before rendering. The preview is rendered square at
// kExportPreviewSide and scaled to fit, since actualSize is false.
void CLabelsDoc::ExportAsPicture(QWidget* parent)
{
    SelectTool(kToolObject);
    Handle rendered = nullptr;
    {
        CursorScope wait;
        if (RenderPicture(kExportPreviewSide, kExportPreviewSide, kRenderBitmap, false, &rendered) != 0) {
            // A failed render may still have allocated a handle, so it is freed before returning.
            DibHandleFree(&rendered);
            return;
        }
    }
    DibHandleOwner preview(rendered);
    ExportPictureSettings& s = g_exportBlock;
    std::strncpy(s.title, "Export Document As Picture.", sizeof s.title - 1);
    OfferStartFolder(s.folder, sizeof s.folder, Folder());
    // A stored format outside 1..kExportFormatCount is reset to 1 before it indexes anything.
    if (s.format < 1 || s.format > kExportFormatCount)
        s.format = 1;
    // The size and file name start from this card and its title on every export; only the folder,
    // target and format carry over.
    s.width = float(pageBlock_.cardWidth);
    s.height = float(pageBlock_.cardHeight);
    std::memset(s.path, 0, sizeof s.path);
    std::strncpy(s.path, Title().c_str(), sizeof s.path - 1);
    DibHandle source = preview.get();
    if (RunExportPictureDialog(parent, &s, &source) != 1)
        return;

    CursorScope wait;
    std::string target;
    // ExportTargetFor gives the final path in target and may change the format; the returned value
    // picks the table row as format − 1.
    s.format = int16_t(ExportTargetFor(s.path, s.format, &target));
    const ExportFormatRow& row = ExportFormatTable[s.format - 1];
    // Errors name the file, as the user typed it.
    const std::string name = QStringToCp1252(QFileInfo(QString::fromStdString(target)).fileName());
    PathRecord path{};
    if (const int32_t err = PathRecordFromPosix(target, &path); err != 0) {
        AlertFileErrorAbout(name.c_str(), err);
        return;
    }

    if (ExportRowIsMetafile(s.format)) {
        Handle h = nullptr;
        const bool made = RenderPicture(s.width, s.height, kRenderMetafile, true, &h) == 0;
        HandleOwner bits(h);
        EnhMetafile metafile = nullptr;
        if (!made || MetafileFromHandle(&metafile, bits.get()) != 0) {
            AlertStop("Saving Error.", 0);
            return;
        }
        // A file already under the name stays until the new one is whole.
        WholeFileWriter out(path);
        int32_t error = out.Open();
        if (error == kErrNone)
            error = MetafileWriteFile(out.File(), metafile, view_->GetViewDC(), s.format == 7 ? 1 : 0);
        if (error == kErrNone)
            error = out.Commit();
        // The metafile is deleted whether writing succeeded or not, before any error is shown.
        DeleteEnhMetaFile(metafile);
        if (error != kErrNone)
            AlertFileErrorAbout(name.c_str(), error);
        return;
    }

    Handle h = nullptr;
    // The row decides both the render kind and the black-and-white flag passed to SaveFile.
    const int32_t kind = row.blackAndWhite ? kRenderMonochrome : kRenderBitmap;
    const bool made = RenderPicture(s.width, s.height, kind, true, &h) == 0;
    DibHandleOwner picture(h);
    ImagingBitmap bitmap;
    int32_t writeError = 0;
    // The chain stops at the first failing step, so writeError is set only when SaveFile itself
    // reported one.
    const bool saved = made && DibHandleToSdkBitmap(&bitmap, picture.get(), false) == 0 &&
                       bitmap.SetPixelsPerInch(kExportPixelsPerInch) &&
                       bitmap.SaveFile(target, row.formatCode, row.blackAndWhite ? 1 : 0, 0, &writeError);
    // A file that could not be written says why (a full disk, a folder the
    // user may not write); the old file under the name stays.
    if (!saved && writeError != 0)
        AlertFileErrorAbout(name.c_str(), writeError);
    else if (!saved)
        AlertStop("Saving Error.", 0);
}

// Returns 1 only when no text-tool frame exists. Every other path returns 0, and its errors or
// character replacements are shown as alerts.
int32_t CLabelsDoc::ImportText(QWidget* parent)
{
    FrameObj* frame = TextToolFrame();
    if (!frame)
        return 1;
    Handle text = nullptr;
    std::string name;
    int32_t error = ChooseTextFile(parent, &text, &name);
    int32_t replaced = 0;
    int32_t paragraphs = 0;
    // An empty or missing file goes straight to the final refresh without touching the story.
    if (error == kErrNone && text && HandleGetSize(text) > 0) {
        // Files from elsewhere come in UTF-8 and with the line ends of any
        // system; the story holds Windows-1252 and a CR at each paragraph's
        // end.
        // The text never grows in that.
        const std::string taken =
            TextFileToCp1252(std::string_view(HandleData<const char>(text), HandleGetSize(text)), &replaced);
        std::memcpy(HandleData(text), taken.data(), taken.size());
        HandleResize(text, int32_t(taken.size()));
        // Each CR ends a paragraph, plus one more when the text does not end in CR: "a\rb" counts
        // 2, and so does "a\rb\r".
        paragraphs = int32_t(std::count(taken.begin(), taken.end(), '\r')) + (taken.back() != '\r');
        if (paragraphs > kStoryMostParagraphs) {
            SayTooManyParagraphs(name, paragraphs);
            HandleFree(text);
            // The story is left unchanged and the handle is freed before this early return.
            return 0;
        }
    }
    if (error == kErrNone && text && HandleGetSize(text) > 0) {
        // The frame's storyId is narrowed to 16 bits, matching the story's id type. The frame is
        // marked changed and redrawn only when the replacement succeeds.
        error = stories_->ReplaceStoryText(text, uint16_t(frame->Block().storyId));
        if (error == 0) {
            frame->MarkChanged(1, 0);
            frame->Invalidate(1);
            modified_ = true;
            RefreshView();
            if (TextTool* tool = Tool())
                tool->StoryReplaced();
        }
    }
    // A failure is reported before any note about replaced characters, so a failed import never
    // shows that note.
    if (error != 0)
        AlertStop(("\"" + name + "\" could not be imported; the story was left as it was.").c_str(), error);
    else if (replaced == 1)
        AlertNote("1 character of the file has no place in the card's character set; it was put in as \"?\".", 0);
    else if (replaced > 1)
        AlertNote((std::to_string(replaced) +
                   " characters of the file have no place in the card's character set; each was put in as \"?\".")
                      .c_str(),
                  0);
    // The refresh, the frame-state reset and the freeing of text also run after errors and for
    // empty files.
    RefreshView();
    manager_->ResetFrameStates(2);
    HandleFree(text);
    return 0;
}
