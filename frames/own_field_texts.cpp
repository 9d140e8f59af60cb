/*
 * Turns preview-only merge mode on while the object lives, for frames whose host keeps its own
 * field texts, and restores the earlier mode when destroyed.
 */
#include "frames/own_field_texts.h"

#include "database/merge_text.h"
#include "frames/content_frame_host.h"
#include "frames/frame_obj.h"

OwnFieldTexts::OwnFieldTexts(const FrameObj* frame)
{
    if (!frame || frame->IsOutputShift() || !ContentHostOf(frame)->KeepsOwnFieldTexts())
        return;
    set_ = true;
    before_ = IsPreviewOnlyMode();
    SetPreviewOnlyMode(true);
}

OwnFieldTexts::~OwnFieldTexts()
{
    if (set_)
        SetPreviewOnlyMode(before_);
}
