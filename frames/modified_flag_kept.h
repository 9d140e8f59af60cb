// Keeps a document's changed flag through work that only shows the card
// anew (a redraw, a frame turned to the current record and back, a text
// frame straightened for typing): the flag reads afterwards as it did
// before, so that looking at a card never asks to save it.
#pragma once

#include "frames/frame_document.h"

class ModifiedFlagKept {
public:
    explicit ModifiedFlagKept(FrameDocument* document)
        : document_(document), modified_(document && document->IsModified())
    {
    }
    ~ModifiedFlagKept()
    {
        if (document_)
            document_->SetModified(modified_);
    }
    ModifiedFlagKept(const ModifiedFlagKept&) = delete;
    ModifiedFlagKept& operator=(const ModifiedFlagKept&) = delete;

private:
    FrameDocument* document_;
    bool modified_;
};
