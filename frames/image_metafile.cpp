#include "frames/image_metafile.h"

#include <memory>

#include "frames/frame_obj_image.h"
#include "frames/image_file.h"
#include "frames/metafile_failures.h"
#include "frames/picture_job_memory.h"
#include "graphics/metafile.h"
#include "graphics/metafile_page_share.h"
#include "platform/dc.h"

namespace {

// A measuring context stands in for the view's when the caller has none.
Dc* Reference(Dc* reference, std::unique_ptr<Dc>* own)
{
    // When the caller gives no context, own holds the measuring one so it lives until Rendered
    // returns.
    if (reference)
        return reference;
    *own = Dc::ForMeasuring();
    return own->get();
}

DibHandle Finished(DibHandle dib, int32_t result)
{
    // A nonzero render result, or a bitmap left empty, frees the bitmap before it is handed back.
    if (result != 0 || DibHandleIsEmpty(dib))
        DibHandleFree(&dib);
    return dib;
}

// Renders through render(dib, outcome) unless the bits failed before; a
// failure, then or now, gives the stand-in of width x height.
template <typename Render>
DibHandle Rendered(Handle bits, Dc* reference, int32_t width, int32_t height, const std::string& name,
                   const Render& render)
{
    MetafileFailures& failures = MetafileFailures::Shared();
    const uint64_t key = MetafileFailures::KeyOf(bits);
    // Only kDrawn, meaning no failure is remembered for this key and name, lets rendering be
    // tried.
    MetafileOutcome outcome = failures.Failed(key, name);
    if (outcome == MetafileOutcome::kDrawn) {
        DibHandle dib = DibHandleNew();
        if (!dib)
            return nullptr;
        std::unique_ptr<Dc> own;
        dib = Finished(dib, render(dib, Reference(reference, &own), &outcome));
        if (outcome == MetafileOutcome::kDrawn)
            return dib;
        failures.Remember(key, name, outcome);
    }
    DibHandle standIn =
        width > 0 && height > 0 ? PictureStandIn(width - 1, height - 1, name.c_str(), reference) : nullptr;
    if (standIn)
        failures.RememberStandIn(FrameObjImage::PictureHash(standIn), key);
    return standIn;
}

IntSize FrameSizeOf(Handle bits, int32_t maxSide)
{
    IntSize size;
    EnhMetafile mf = nullptr;
    // Bits that do not parse as a metafile leave size as IntSize sets it.
    if (MetafileFromHandle(&mf, bits) == 0) {
        MetafileGetFrameSize(mf, &size.width, &size.height, maxSide);
        DeleteEnhMetaFile(mf);
    }
    return size;
}

}  // namespace

Handle ImageLoadMetafileBits(const PathRecord& path)
{
    // An empty handle is filled from the file. On failure it is freed and null is returned.
    Handle bits = HandleNew(0);
    if (bits && MetafileFileToHandle(&path, bits) != 0) {
        HandleFree(bits);
        return nullptr;
    }
    return bits;
}

DibHandle ImageRenderMetafileFile(const PathRecord& path, Dc* reference, int32_t maxSide)
{
    // HandleOwner frees the loaded bits once rendering returns.
    HandleOwner bits(ImageLoadMetafileBits(path));
    if (!bits.get())
        return nullptr;
    char name[kPathTextSize] = {};
    // The file's name is what failures are remembered and shown by.
    PathRecordGetFileName(&path, name, int32_t(sizeof name));
    return ImageRenderMetafileBits(bits.get(), reference, maxSide, name);
}

DibHandle ImageRenderMetafileBits(Handle bits, Dc* reference, int32_t maxSide, const std::string& name)
{
    const IntSize size = FrameSizeOf(bits, maxSide);
    return Rendered(bits, reference, size.width, size.height, name,
                    [&](DibHandle dib, Dc* ref, MetafileOutcome* outcome) {
                        return MetafileHandleToDib(ref, bits, dib, maxSide, outcome);
                    });
}

DibHandle ImageRenderMetafileBitsAt(Handle bits, Dc* reference, int32_t width, int32_t height,
                                    const std::string& name)
{
    // A size below 1 gives null before any failure is consulted.
    if (width < 1 || height < 1)
        return nullptr;
    return Rendered(bits, reference, width, height, name, [&](DibHandle dib, Dc* ref, MetafileOutcome* outcome) {
        return MetafileHandleToDibRect(ref, bits, dib, IntRect{0, 0, width - 1, height - 1}, outcome);
    });
}

int32_t ImagePlayMetafileBits(Dc* dc, Handle bits, const IntRect& rect, const std::string& name)
{
    MetafileFailures& failures = MetafileFailures::Shared();
    const uint64_t key = MetafileFailures::KeyOf(bits);
    if (failures.Failed(key, name) != MetafileOutcome::kDrawn)
        return 2;
    EnhMetafile mf = nullptr;
    if (!dc || MetafileFromHandle(&mf, bits) != 0)
        return 1;
    // When the shapes do not fit the page's share, nothing is played and the result is 3.
    const bool fits = MetafileTakePageShare(*dc, *mf);
    MetafileOutcome outcome = MetafileOutcome::kDrawn;
    const int32_t result = fits ? PlayMetafile(dc, mf, rect, &outcome) : 3;
    DeleteEnhMetaFile(mf);
    if (!fits)
        PictureJobMemory::Shared().RememberPrintedAsOnScreen(std::to_string(key), name);
    // Outcome stays kDrawn when the metafile was not played, so 3 is returned here as well as
    // PlayMetafile's own result.
    if (outcome == MetafileOutcome::kDrawn)
        return result;
    // A failure during playback is remembered and reported as 2.
    failures.Remember(key, name, outcome);
    return 2;
}

bool ImageMetafileFitsPage(Handle bits, const std::string& name)
{
    EnhMetafile mf = nullptr;
    if (MetafileFromHandle(&mf, bits) != 0)
        return false;
    // Bits that do not parse give false without telling the print job.
    const bool fits = MetafileShapePoints(*mf, kMetafilePagePoints) <= kMetafilePagePoints;
    DeleteEnhMetaFile(mf);
    if (!fits)
        PictureJobMemory::Shared().RememberPrintedAsOnScreen(std::to_string(MetafileFailures::KeyOf(bits)), name);
    return fits;
}

DibHandle ImageMetafileStandIn(Handle bits, Dc* reference, int32_t maxSide, const std::string& name)
{
    const IntSize size = FrameSizeOf(bits, maxSide);
    // A zero-size frame gives null.
    if (size.width < 1 || size.height < 1)
        return nullptr;
    return PictureStandIn(size.width - 1, size.height - 1, name.c_str(), reference);
}
