// The document the text pictures lay their stories out in: its own swap
// file in a folder, and the stores and page table over it. The text
// context is set once the picture has made one.
#pragma once

#include "foundation/path_record.h"
#include "frames/frame_obj_text.h"
#include "text/frame_flow.h"
#include "tools/stand_ins/own_stores.h"
#include "tools/stand_ins/stand_in_hosts.h"

class SwapTextDocument : public WithOwnStores<StandInFrameDocument> {
public:
    explicit SwapTextDocument(const PathRecord& folder) { ok = swap.CreateSwapFile(folder) == 0; }
    void LayOutIntoFrame(FrameObj* frame, const IntRect& rect, TextPosition start, TextPosition* end) override
    {
        *end = ::LayOutIntoFrame(ctx, static_cast<FrameObjText*>(frame), rect, start);
    }

    bool ok = false;
    TextContext* ctx = nullptr;
};
