/*
 * Adapts the typography layer's glyph effects to frames through one namespace-scope services
 * object, which InstallGlyphEffectServices registers as the effect renderer. BuildPath lays the
 * effect's text out as a path on the dc. It also records the font and inset that Output reuses,
 * and the bounds that Paint uses to move the fills to where the frame put the text. So BuildPath
 * has to run before Paint or Output. Two small adapters pass the document's colours and fonts to
 * the effect code and to the styles dialog.
 */
#include "frames/glyph_effect_services.h"

#include <algorithm>

#include "frames/content_frame_host.h"
#include "frames/frame_document.h"
#include "platform/dc.h"
#include "typography/glyph_effect.h"
#include "typography/glyph_layout.h"
#include "typography/glyph_paint.h"
#include "typography/glyph_postscript.h"
#include "typography/glyph_sources.h"
#include "typography/power_text_styles_dlg.h"

namespace {

// The document's colours as the effects ask for them: an index outside the
// table reads as white.
class DocumentTints : public GlyphTints {
public:
    explicit DocumentTints(FrameDocument* document) : document_(document) {}
    ColorRef Tint(int32_t index, int32_t percent) const override
    {
        // With no document, the default tints answer instead.
        if (!document_)
            return fallback_.Tint(index, percent);
        // An index outside the table goes to the document as 255. Percent is clamped to a byte, so
        // 300 asks for 255 and -5 asks for 0.
        const uint8_t i = index >= 0 && index < kGlyphColorCount ? uint8_t(index) : uint8_t(255);
        return document_->GetTint(i, uint8_t(std::clamp(percent, 0, 255)));
    }
    // No names are supplied: every index reads as an empty string.
    std::string Name(int32_t) const override { return std::string(); }

private:
    FrameDocument* document_;
    DefaultGlyphTints fallback_;
};

// The document's fonts by id, through the frames' host.
class DocumentFonts : public GlyphFontTable {
public:
    explicit DocumentFonts(ContentFrameHost* host) : host_(host) {}
    bool Lookup(int32_t id, FontSpec* face) const override
    {
        // The host takes 16-bit ids. An id such as 40000 fails the lookup instead of wrapping
        // round to a negative id.
        return host_ && id >= INT16_MIN && id <= INT16_MAX && host_->LookupFont(int16_t(id), face);
    }
    // With no host, every face gets -1.
    int32_t GetFontId(const FontSpec& face) override { return host_ ? host_->FontIdFor(face) : -1; }

private:
    ContentFrameHost* host_;
};

GlyphEffectServices gServices;

}  // namespace

int32_t GlyphEffectServices::BuildPath(Dc* dc, const uint8_t* record, const FontSpec& font, const IntRect& rect,
                                       int32_t inset, double angle)
{
    // Cleared first, so a failed build leaves Paint using the caller's rectangle unshifted.
    haveLaidOut_ = false;
    font_ = font;
    inset_ = inset;
    LogFont logFont;
    // A nonzero result from GetEffectLogFont counts as failure, just as a missing dc does.
    if (!dc || GetEffectLogFont(font, &logFont))
        return kGlyphErrorGeneral;
    const int32_t err = DrawGlyphText(dc, GetGlyphEffect(record), logFont, rect, IntPoint{rect.left, rect.top},
                                      angle, false, false, inset);
    if (err == 0) {
        // Where the text lies in the frame's own rectangle, to place the
        // fills where the frame puts the text.
        laidOut_ = Region::FromPath(dc->currentPath()).bounds();
        haveLaidOut_ = true;
    }
    return err;
}

void GlyphEffectServices::Paint(Dc* dc, const Region& region, const uint8_t* paint, const IntRect& rect,
                                double angle, FrameDocument* colours, int32_t thickness)
{
    IntRect frame = rect;
    // Shifts the frame by how far the region to fill lies from the laid-out text. Text laid out at
    // left 10, top 20 with the region's bounds at 15, 28 gives dx 5 and dy 8, so a rectangle
    // 0,0,100,50 becomes 5,8,105,58.
    if (haveLaidOut_ && !region.isEmpty()) {
        const IntRect placed = region.bounds();
        const int32_t dx = placed.left - laidOut_.left, dy = placed.top - laidOut_.top;
        frame = IntRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    const DocumentTints tints(colours);
    // A thickness below 1 is drawn as 1.
    DrawGlyphEffect(dc, region, GetGlyphStyle(paint), frame, angle, std::max(thickness, 1), tints);
}

void GlyphEffectServices::Output(Dc* dc, const uint8_t* record, const IntRect& rect, double angle,
                                 FrameDocument* colours, int32_t thickness)
{
    // Only a ContentFrameHost can supply the PostScript pass-through sink; any other document
    // writes nothing.
    ContentFrameHost* host = dynamic_cast<ContentFrameHost*>(colours);
    PassThroughSink* sink = host ? host->PostScriptSink() : nullptr;
    LogFont logFont;
    // Output reuses the font and inset kept by the last BuildPath, not values of its own.
    if (!dc || !sink || GetEffectLogFont(font_, &logFont))
        return;
    const GlyphEffect effect = GetGlyphEffect(record);
    // The effect turns as a whole in PostScript; the path is laid out
    // straight.
    if (!dc->beginPath())
        return;
    // If the text or the closing of the path fails, the open path is aborted so the dc is not left
    // building one.
    if (DrawGlyphText(dc, effect, logFont, rect, IntPoint{rect.left, rect.top}, 0, false, false, inset_) != 0 ||
        !dc->endPath()) {
        dc->abortPath();
        return;
    }
    const DocumentTints tints(colours);
    WriteGlyphEffectPostScript(dc, sink, effect, IntPoint{0, 0}, rect, angle, std::max(thickness, 1), tints);
}

bool GlyphEffectServices::RunStylesDialog(uint8_t* record, Handle styles, FrameDocument* document)
{
    const DocumentTints tints(document);
    // When the document is not a ContentFrameHost, the fonts adapter has no host: every lookup
    // fails and every id is -1.
    DocumentFonts fonts(dynamic_cast<ContentFrameHost*>(document));
    const GlyphEffect effect = GetGlyphEffect(record);
    PowerTextStylesDlg dialog(ActiveDialogOwner());
    dialog.SetEffect(&effect, styles, GlyphDocument{&fonts, &tints});
    // A cancelled dialog leaves the record untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    GlyphEffect edited;
    dialog.GetEffect(&edited);
    // Only an accepted edit is written back into the caller's record.
    PutGlyphEffect(record, edited);
    return true;
}

void InstallGlyphEffectServices() { SetGlyphEffectRenderer(&gServices); }
