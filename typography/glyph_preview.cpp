/*
 * A widget painting a preview of a glyph effect in its tints, both held by pointer and owned by
 * the caller, so SetEffect must be called again if either moves. Painting works on a copy of the
 * effect, so the sample word never reaches the caller's record. When no font spec or LogFont can
 * be had for the effect's font, a centred notice is drawn instead.
 */
#include "typography/glyph_preview.h"

#include <QPainter>

#include "platform/dc.h"
#include "platform/window_surface.h"
#include "typography/glyph_layout.h"
#include "typography/glyph_render.h"
#include "typography/glyph_sources.h"

namespace {

constexpr char kSampleLine[] = "Sample";

}  // namespace

CGlyphPreviewWnd::CGlyphPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Glyph Preview"));
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGlyphPreviewWnd::SetEffect(const GlyphEffect* effect, const GlyphTints* tints)
{
    effect_ = effect;
    tints_ = tints;
    update();
}

void CGlyphPreviewWnd::Redraw() { repaint(); }

void CGlyphPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    painter.fillRect(rect(), background);
    // Only the background shows with no effect, no tints or a zero-size widget.
    if (!effect_ || !tints_ || width() <= 0 || height() <= 0)
        return;
    GlyphEffect effect = *effect_;
    // Before a line is typed the look is shown on a word of its own, not
    // as a blank box.
    if (GlyphLineText(effect.line1).empty() && GlyphLineText(effect.line2).empty())
        SetGlyphLine(effect.line1, kSampleLine);
    else if (GlyphLineText(effect.line1).empty())
        return;
    FontSpec face;
    const GlyphFontList* fonts = CurrentGlyphFontList();
    LogFont logFont;
    // Zero from GetEffectLogFont is taken as success.
    if (fonts && fonts->GetFontSpec(effect.fontId, DEFAULT_CHARSET, &face) && !GetEffectLogFont(face, &logFont)) {
        PaintWithDc(
            &painter, rect(),
            [&](Dc* dc, const IntRect& r) { RenderGlyphEffect(dc, effect, logFont, r, 0, 1, *tints_); }, background);
        return;
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(parentWidget() ? parentWidget()->font() : font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kNotTrueTypeText));
}
