/*
 * The star drawing tool. On each activation it asks for the star's points, shape and acuteness,
 * through an installed runner or else the star info dialog, and keeps the answer for the star
 * frames it makes. Cancelling sends the document back to the Object tool.
 */
#include "carddoc/star_tool.h"

#include <utility>

#include "carddoc/worker_dialog.h"
#include "dialogs/star_info_dialog.h"
#include "frames/frame_obj_star.h"

namespace {

StarInfoRunner& Runner()
{
    // This function-local runner starts empty, so the modal dialog is used until SetStarInfoRunner
    // installs one.
    static StarInfoRunner runner;
    return runner;
}

bool RunStarDialog(StarParams* star, const FrameGeometry& geometry)
{
    CDlgStarInfo dialog(DialogOwnerOf(nullptr));
    dialog.SetStar(*star, geometry);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetStar(star);
    return true;
}

}  // namespace

// Returns the runner it replaces, so that a caller can put it back later.
StarInfoRunner SetStarInfoRunner(StarInfoRunner runner) { return std::exchange(Runner(), std::move(runner)); }

StarTool::StarTool(ToolDocument* document) : RectTool(document)
{
    // These defaults are a five-pointed star with acuteness 0.5, until a dialog is accepted.
    star_.points = 5;
    star_.shape = 0;
    star_.acuteness = 0.5;
}

int16_t StarTool::GetFrameType() { return kFrameStar; }

void StarTool::Activate(FrameTool* previous, int16_t kind)
{
    FrameTool::Activate(previous, kind);
    frame_ = nullptr;
    StarParams chosen = star_;
    // The dialog keeps only the shape's own words of the geometry, never a
    // turn.
    FrameGeometry sample = defaults_.geometry;
    sample.angle = 0.0f;
    // A copy is edited, so a cancelled dialog leaves star_ unchanged.
    const bool ok = Runner() ? Runner()(&chosen, sample) : RunStarDialog(&chosen, sample);
    if (ok)
        star_ = chosen;
    else
        document_->SelectTool(kToolObject);
}

void StarTool::ApplyDefaults()
{
    FrameTool::ApplyDefaults();
    // Frames that are not stars get only the common defaults.
    if (auto* star = dynamic_cast<FrameObjStar*>(frame_))
        star->SetStarParams(star_);
}
