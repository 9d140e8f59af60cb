/*
 * A dialog edits a star's number of peaks, its shape (polygon or star) and its acuteness, and
 * draws the result in a fixed 150 by 150 sample. The dialog keeps its own copies of the star
 * parameters and of a frame geometry reshaped to fit the sample. The preview widget holds pointers
 * to both through Bind and reads them on every paint. SetStar loads both copies, then ShowSettings
 * pushes them into the controls with signals blocked. After that, each control's signal writes its
 * own field of the copy and repaints the sample.
 */
#include "dialogs/star_info_dialog.h"

#include <algorithm>
#include <cstdlib>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/object_dialog_kit.h"
#include "graphics/styled_polygon.h"
#include "platform/dc.h"
#include "platform/window_surface.h"

namespace {

// The star is drawn in the 140 by 140 square left inside a 5-pixel margin on every side (see
// SetStar).
constexpr int kSampleWidth = 150;
constexpr int kSampleHeight = 150;
constexpr int kSampleInset = 5;
// A border wider than this would fill the small sample.
constexpr int16_t kSampleMaxLineWidth = 20;
// Two characters hold at most 99, or a sign and one digit.
constexpr int kPeaksChars = 2;

// The integer at the start of the text, as the edit's value is read: 0
// when it starts with no digit.
int LeadingInt(const QString& text)
{
    // At most 30 characters reach atoi, which skips leading spaces and takes an optional sign, so
    // " 7x" gives 7, "-3" gives -3 and "" gives 0.
    const QByteArray bytes = text.left(30).toLatin1();
    return std::atoi(bytes.constData());
}

}  // namespace

CStarPreviewWnd::CStarPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Star Preview"));
    // Qt need not clear the background first, because Draw fills the whole widget before anything
    // else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The pointers are not owned. Draw reads through them on each paint, so a change to the bound
// objects shows at the next repaint.
void CStarPreviewWnd::Bind(const StarParams* star, const FrameGeometry* geometry)
{
    star_ = star;
    geometry_ = geometry;
}

void CStarPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The rectangle handed to the lambda is ignored: Draw always paints the whole widget.
    PaintWithDc(&painter, rect(), [this](Dc* dc, const IntRect&) { Draw(dc); });
}

void CStarPreviewWnd::Draw(Dc* dc)
{
    // The fill comes before the null check, so an unbound preview still shows a blank area rather
    // than stale pixels.
    dc->fillRect(IntRect{0, 0, width(), height()}, Brush::Solid(FromQColor(palette().color(QPalette::Base))));
    if (!star_ || !geometry_)
        return;
    // The previous brush and pen are saved here and selected back at the end, in reverse order, so
    // the device context leaves as it came.
    const Brush oldBrush = dc->selectBrush(Brush::Solid(kBlack));
    const Pen oldPen = dc->selectPen(Pen{PS_SOLID, 1, kBlack});
    // The description takes the peaks, the shape flag as starFlag and the acuteness as the inner
    // ratio; the frame comes from the reshaped geometry.
    StarDescription d;
    d.points = star_->points;
    d.starFlag = star_->shape;
    d.innerRatio = star_->acuteness;
    DrawStyledPolygon(dc, *geometry_, d);
    dc->selectPen(oldPen);
    dc->selectBrush(oldBrush);
}

CDlgStarInfo::CDlgStarInfo(QWidget* parent) : OpeningDialog("Star Info", "starInfoDialog", parent)
{
    auto* peaksCaption = new QLabel(QStringLiteral("Number of peaks"), this);
    peaks_ = Named(new QLineEdit(this), "peaks");
    peaks_->setMaxLength(kPeaksChars);
    // The edit is made wide enough for three digits plus 12 pixels of padding, although it accepts
    // only two characters.
    peaks_->setFixedWidth(peaks_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    peaksCaption->setBuddy(peaks_);
    up_ = Named(new QToolButton(this), "peaksUp");
    up_->setArrowType(Qt::UpArrow);
    // Holding an arrow down keeps stepping, one StepPeaks call per repeated click.
    up_->setAutoRepeat(true);
    down_ = Named(new QToolButton(this), "peaksDown");
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    polygon_ = Named(new QRadioButton(QStringLiteral("Polygon"), this), "polygon");
    starButton_ = Named(new QRadioButton(QStringLiteral("Star"), this), "star");
    slider_ = Named(new QSlider(Qt::Horizontal, this), "acuteness");
    // The slider starts at 1, so an acuteness taken from the slider is never 0.
    slider_->setRange(1, kStarSliderMax);
    auto* obtuse = new QLabel(QStringLiteral("obtuse"), this);
    auto* acute = new QLabel(QStringLiteral("acute"), this);
    sample_ = new CStarPreviewWnd(this);
    sample_->setFixedSize(kSampleWidth, kSampleHeight);
    // Both pointers lead to this dialog's own members. The preview is a child of the dialog and is
    // destroyed with it, so the pointers outlive it.
    sample_->Bind(&star_, &geometry_);

    auto* buttons = OkCancelBox(this);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* peaksRow = new QHBoxLayout;
    peaksRow->addWidget(peaksCaption);
    peaksRow->addWidget(peaks_);
    peaksRow->addLayout(arrows);
    peaksRow->addStretch(1);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(obtuse);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(acute);
    auto* settings = new QVBoxLayout;
    settings->addLayout(peaksRow);
    settings->addWidget(polygon_);
    settings->addWidget(starButton_);
    settings->addLayout(sliderRow);
    settings->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(settings, 0, 0);
    layout->addWidget(sample_, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    // The dialog's own default members are passed in, so the default geometry is fitted to the
    // sample and the controls are filled before any signal is connected.
    SetStar(star_, geometry_);
    connect(peaks_, &QLineEdit::textChanged, this, [this] { OnPeaksEdited(); });
    connect(up_, &QToolButton::clicked, this, [this] { StepPeaks(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepPeaks(-1); });
    connect(polygon_, &QRadioButton::clicked, this, [this] { OnShapeClicked(); });
    connect(starButton_, &QRadioButton::clicked, this, [this] { OnShapeClicked(); });
    // valueChanged fires for drags, clicks and keys alike, so every slider move updates the star
    // at once.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { OnSliderMoved(position); });
}

void CDlgStarInfo::SetStar(const StarParams& star, const FrameGeometry& geometry)
{
    star_ = star;
    // The sample draws the star at its own place and size, unturned, with
    // at most a moderate border. The polygon drawing draws only the border,
    // so a star without one is shown with the thinnest.
    geometry_ = geometry;
    // Whatever frame the caller gives, the position and size are replaced: x = y = 5, width =
    // height = 150 - 2*5 = 140.
    geometry_.x = kSampleInset;
    geometry_.y = kSampleInset;
    geometry_.width = int16_t(kSampleWidth - 2 * kSampleInset);
    geometry_.height = int16_t(kSampleHeight - 2 * kSampleInset);
    geometry_.angle = 0;
    // For example, a width of 0 becomes 1 and a width of 35 becomes 20.
    geometry_.lineWidth = std::clamp(geometry_.lineWidth, int16_t(1), kSampleMaxLineWidth);
    // Line styles outside 1 to 9 fall back to style 1.
    if (geometry_.lineStyle < 1 || geometry_.lineStyle > 9)
        geometry_.lineStyle = 1;
    ShowSettings();
}

void CDlgStarInfo::ShowSettings()
{
    // Without the blockers, setting the text and the slider would call OnPeaksEdited and
    // OnSliderMoved and overwrite star_ with the values read back from the controls.
    const QSignalBlocker quietEdit(peaks_);
    const QSignalBlocker quietSlider(slider_);
    // int() truncates, so the slider may sit a step below the stored acuteness. With signals
    // blocked, the exact stored value is kept.
    slider_->setValue(int(kStarSliderMax * star_.acuteness));
    // A shape other than 0 or 1 leaves both radio buttons unchecked.
    polygon_->setChecked(star_.shape == 1);
    starButton_->setChecked(star_.shape == 0);
    peaks_->setText(QString::asprintf("%i", int(star_.points)));
    // update() only schedules a paint; the handlers below use repaint() to draw at once.
    sample_->update();
}

void CDlgStarInfo::OnPeaksEdited()
{
    // Fewer than three peaks are kept as typed; the drawing copes with them.
    star_.points = int16_t(std::min(LeadingInt(peaks_->text()), int(kStarMaxPeaks)));
    // A negative value typed as "-5" is stored as it is; only the upper bound is applied.
    sample_->repaint();
}

void CDlgStarInfo::StepPeaks(int delta)
{
    // For example, an empty edit gives 0 + 1 = 1, which is raised to kStarMinPeaks. The star
    // itself is changed by OnPeaksEdited, which setText triggers through textChanged.
    const int value = std::clamp(LeadingInt(peaks_->text()) + delta, int(kStarMinPeaks), int(kStarMaxPeaks));
    peaks_->setText(QString::asprintf("%i", value));
}

void CDlgStarInfo::OnShapeClicked()
{
    // The shape is read from the polygon button's state, whichever button was clicked; the two
    // radio buttons share a parent, so Qt keeps them exclusive.
    star_.shape = polygon_->isChecked() ? 1 : 0;
    sample_->repaint();
}

void CDlgStarInfo::OnSliderMoved(int position)
{
    // The position is divided by the slider's maximum: the maximum gives 1.0 and the minimum of 1
    // gives 1/maximum.
    star_.acuteness = double(position) / double(slider_->maximum());
    sample_->repaint();
}
