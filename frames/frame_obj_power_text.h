// The power-text frame: a rectangle frame whose text is drawn as decorated
// glyph outlines, all described by one 172-byte glyph-effect record
// (typography/glyph_effect_format.h) stored behind the root's block.
#pragma once

#include "frames/frame_obj_rect.h"
#include "graphics/font_spec.h"
#include "typography/glyph_effect_format.h"

class FrameObjPowerText : public FrameObjRect {
public:
    FrameObjPowerText();
    int16_t GetType() const override { return kFramePowerText; }
    uint32_t DataSize() const override;
    int32_t CopyTo(FrameObj* destination) override;

    // The effect text's outlines, placed in the middle of the frame and
    // painted by the glyph-effect renderer.
    void DrawContent(Dc* dc) override;
    // Shift: object info; else the Power text styles dialog.
    void EditInfo(int32_t arg) override;

    const uint8_t* Effect() const { return effect_; }
    // Whether the record has anything to draw.
    bool HasContent() const;
    // Marks the change, takes the record and recomputes.
    void SetEffect(const uint8_t* record);

protected:
    // The outline's width in view pixels for each unit of zoom.
    static constexpr double kOutlinePerUnit = 0.75;

    // Lays the effect out in rect (from 0, 0) as dc's path; false, with no
    // path left, when it could not.
    bool BuildEffectPath(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset, double angle);
    // Lays the effect out in rect (from 0, 0) on dc, centres it on
    // centreOn and paints it.
    void PaintEffect(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset, double angle,
                     int32_t thickness, const IntRect& centreOn);
    // On a surface of pixels at a zoom where the outline is under a pixel
    // and a half (the window, Print Preview): the effect painted finer and
    // brought down, as paper shows it. False when it was not (another
    // target, or too large).
    bool PaintFiner(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset, double angle,
                    int16_t numerator, int16_t denominator);

    int32_t ReadBody(FileHandle file, BlockTarget target) override;
    int32_t WriteBody(FileHandle file, BlockTarget target) override;

    uint8_t effect_[kGlyphRecordSize] = {};
};
