// The picture tool of File > Import Graphics: a picture file is chosen when
// the tool is chosen. With one image frame selected the frame takes the new
// picture at once, Edit > Undo gives the old one back, and the Object tool
// is current again; otherwise the next drag makes an image frame showing it.
#pragma once

#include <functional>
#include <memory>

#include "foundation/path_record.h"
#include "toolbase/frame_tool.h"

// Lets the user choose a picture file; false when cancelled. Tests install
// their own (null restores the file dialog).
using PictureFileChooser = std::function<bool(PathRecord* chosen)>;
PictureFileChooser SetPictureFileChooser(PictureFileChooser chooser);

constexpr int32_t kCursorPicture = 19;

class FrameObjImage;

class PictureTool : public FrameTool {
public:
    explicit PictureTool(ToolDocument* document);
    ~PictureTool() override;
    int16_t GetKind() override;
    int16_t GetFrameType() override;
    void Activate(FrameTool* previous, int16_t kind) override;
    void Deactivate() override;
    FrameObj* CreateFrame(const IntRect& viewRect) override;
    int32_t GetCursor(const IntPoint& viewPoint) override;
    // A picture imported over another keeps the old one: undo and redo
    // swap the two.
    bool SaveUndo(int16_t action) override;
    void UndoRedo() override;
    void ClearUndo() override;

    const PathRecord& File() const { return file_; }

private:
    uint8_t LoadFlag();
    // Lets go of the picture the undo kept, and of its swap stretches.
    void ReleaseReplaced();

    PathRecord file_{};
    // The picture that is not shown: the old one until undone, then the
    // new one; held by a frame of no page.
    std::unique_ptr<FrameObjImage> replaced_;
};
