/*
 * A focusable widget showing one colour as a filled box, framed thickly in black on white, with
 * the colour inset five pixels, while it has focus or is selected. Taking focus, which a click
 * gives it, marks it selected and emits Selected; losing focus clears the mark. A double-click
 * opens a colour dialog and, when it is accepted, keeps the chosen colour and emits ChangedColor.
 */
#include "typography/color_pane.h"

#include <memory>

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "platform/dc.h"
#include "platform/window_surface.h"

ColorPane::ColorPane(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void ColorPane::SetColor(ColorRef color)
{
    // Only the low 24 bits are kept, so anything in the top byte never reaches painting.
    color_ = color & 0xFFFFFF;
    update();
}

void ColorPane::Redraw() { repaint(); }

void ColorPane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintWithDc(&p, rect(), [this](Dc* dc, IntRect r) {
        if (selected_ || hasFocus()) {
            const Pen oldPen = dc->selectPen(Pen{PS_SOLID, 3, kBlack});
            const Brush oldBrush = dc->selectBrush(Brush::Solid(kWhite));
            dc->rectangle(r.left, r.top, r.right, r.bottom);
            dc->selectPen(oldPen);
            dc->selectBrush(oldBrush);
            r = IntRect{r.left + 5, r.top + 5, r.right - 5, r.bottom - 5};
        }
        dc->fillRect(r, Brush::Solid(color_));
    }, palette().color(QPalette::Window));
}

void ColorPane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    selected_ = true;
    Q_EMIT Selected(this);
    // Repaints at once rather than queueing, so the selection frame appears before anything
    // handling Selected runs further.
    Redraw();
}

void ColorPane::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    selected_ = false;
    update();
}

void ColorPane::mousePressEvent(QMouseEvent* event)
{
    // Pressing gives focus, which runs focusInEvent and so selects the pane.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void ColorPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    QColorDialog dialog(ToQColor(color_), this);
    if (dialog.exec() == QDialog::Accepted) {
        color_ = FromQColor(dialog.selectedColor());
        Redraw();
        Q_EMIT ChangedColor(this, color_);
    }
    QWidget::mouseDoubleClickEvent(event);
}
