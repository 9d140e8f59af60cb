// The player: its state, the mapping from the metafile's logical units to
// the Dc's, objects and saved states, and the record dispatch.
#include "graphics/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/metafile_format.h"
#include "graphics/metafile_player_state.h"
#include "graphics/picture_time_limit.h"
#include "platform/drawing_stop.h"

namespace {

bool Finite(const QTransform& t)
{
    const double v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    for (double x : v) {
        if (!std::isfinite(x))
            return false;
    }
    return true;
}

// Pixels a millimetre of the reference device, from the header; a header
// that says nothing usable counts as a 96-dpi screen.
void ReferenceDevice(const EmfHeader& h, double* x, double* y)
{
    auto ratio = [](int32_t pixels, int32_t mm, int32_t um, double* out) {
        double v = 0;
        if (pixels > 0 && um > 0)
            v = pixels / (um / 1000.0);
        else if (pixels > 0 && mm > 0)
            v = double(pixels) / mm;
        *out = v >= 1e-3 && v <= 1e5 ? v : 96 / 25.4;
    };
    ratio(h.devicePixels.width, h.deviceMillimeters.width, h.deviceMicrometers.width, x);
    ratio(h.devicePixels.height, h.deviceMillimeters.height, h.deviceMicrometers.height, y);
}

LogFont StockFont(const char* face)
{
    LogFont f;
    std::strncpy(f.faceName, face, sizeof(f.faceName) - 1);
    return f;
}

}  // namespace

MetafilePlayer::MetafilePlayer(Dc& dc, const EnhMetafileRec& mf, const IntRect& rect)
    : dc_(dc), mf_(mf), rect_(rect)
{
    // The header's frame is in hundredths of a millimetre: with 96/25.4 pixels a millimetre, a
    // frame from 0 to 2540 spans 96 reference pixels, and a rectangle 192 wide then gives sx = 2.
    // Bounds are inclusive device coordinates, hence the +1 on their right and bottom edges.
    const EmfHeader& h = mf.header;
    ReferenceDevice(h, &ppmmX_, &ppmmY_);
    // The frame, in reference device units, fills the rectangle. A frame of
    // no size falls back on the bounds, and those on the rectangle itself.
    double fl = h.frame.left * ppmmX_ / 100, fr = h.frame.right * ppmmX_ / 100;
    double ft = h.frame.top * ppmmY_ / 100, fb = h.frame.bottom * ppmmY_ / 100;
    if (std::fabs(fr - fl) < 1e-6 || std::fabs(fb - ft) < 1e-6) {
        fl = h.bounds.left;
        fr = double(h.bounds.right) + 1;
        ft = h.bounds.top;
        fb = double(h.bounds.bottom) + 1;
    }
    const double rw = double(rect.right) - rect.left;
    const double rh = double(rect.bottom) - rect.top;
    const double sx = std::fabs(fr - fl) < 1e-6 ? 1.0 : rw / (fr - fl);
    const double sy = std::fabs(fb - ft) < 1e-6 ? 1.0 : rh / (fb - ft);
    // QTransform applies its left factor first, so a point is moved to the frame's origin, scaled,
    // then placed at the rectangle's corner; play_ is the last step of every mapping that
    // updateTransform builds.
    play_ = QTransform::fromTranslate(-fl, -ft) * QTransform::fromScale(sx, sy) *
            QTransform::fromTranslate(rect.left, rect.top);
    // Letters far larger than the surface show nothing but cost much.
    const int32_t side = std::max(dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(VERTRES));
    if (side > 0) {
        fontLimit_ = std::clamp(2 * side, kPlayerMinFontLimit, kPlayerMaxFontHeight);
        coordLimit_ = std::clamp(8.0 * side, kPlayerMinCoordLimit, kPlayerMaxCoordLimit);
    }
    // Builds toDest_ and transformValid_ from the default state before any record is played.
    updateTransform();
}

MetafileOutcome MetafilePlayer::play()
{
    // The Dc's own state is saved here and restored at the end, so nothing a record selects or
    // sets outlives the playing.
    const int32_t level = dc_.saveDc();
    if (dc_.hasClip())
        baseClip_ = dc_.clipRegion().pixels();
    resetDc();
    // A file may hold any number of records: the playing is timed, and a
    // path may grow only so far, so that neither time nor memory follows
    // the file's size past what a picture may cost.
    const int64_t start = PictureClockMs();
    const int64_t limit = PictureTimeLimitMs();
    // One record may draw a path of a million points: the Dc asks too.
    const DrawingStopScope stop([start, limit] { return PictureClockMs() - start > limit; });
    MetafileOutcome outcome = MetafileOutcome::kDrawn;
    EmfRecordCursor cursor(mf_);
    EmfRecord rec;
    while (cursor.next(&rec)) {
        if (rec.type == EMR_EOF)
            break;
        // Time is checked before each record and path size after it, so one record is always the
        // most that runs past either limit.
        if (PictureClockMs() - start > limit) {
            outcome = MetafileOutcome::kTimedOut;
            break;
        }
        dispatch(rec.type, RecordBytes(rec.data, rec.size));
        if (dc_.pathPointCount() > kMetafileMaxPathPoints) {
            outcome = MetafileOutcome::kTooComplex;
            break;
        }
    }
    // A last record that ran out of time stopped short.
    if (outcome == MetafileOutcome::kDrawn && PictureClockMs() - start > limit)
        outcome = MetafileOutcome::kTimedOut;
    // A path left open, or one too large to keep, goes.
    if (inPath_ || outcome != MetafileOutcome::kDrawn)
        dc_.abortPath();
    dc_.restoreDc(level);
    return outcome;
}

// Pushes the text, background, raster and fill settings of s_ to the Dc, and marks pen, brush and
// font for reselection on the next drawing call instead of selecting them now.
void MetafilePlayer::resetDc()
{
    dc_.setTextColor(s_.textColor);
    dc_.setBkColor(s_.bkColor);
    dc_.setBkMode(s_.bkMode);
    dc_.setRop2(s_.rop2);
    dc_.setPolyFillMode(s_.polyFillMode);
    dc_.setTextAlign(s_.textAlign);
    objectsDirty_ = true;
    applyClip();
}

// --- Mapping -------------------------------------------------------------------

void MetafilePlayer::updateTransform()
{
    double sx = 1, sy = 1;
    // Indexed by map mode: millimetres per logical unit for MM_LOMETRIC (2) through MM_TWIPS (6);
    // for example a twip is 25.4/1440 mm. setMapMode's range check keeps the index below 9, and
    // only 2 to 6 reach this table.
    const double scaleOf[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    switch (s_.mapMode) {
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    case MM_TWIPS:
        sx = ppmmX_ * scaleOf[s_.mapMode];
        // These metric and English modes count y upward, so the y scale is negated.
        sy = -ppmmY_ * scaleOf[s_.mapMode];
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: {
        const QPointF& w = s_.windowExt;
        const QPointF& v = s_.viewportExt;
        sx = w.x() != 0 ? v.x() / w.x() : 1;
        sy = w.y() != 0 ? v.y() / w.y() : 1;
        if (s_.mapMode == MM_ISOTROPIC) {
            // Isotropic mapping uses the smaller magnitude on both axes and keeps each axis's
            // sign: sx = 2, sy = -0.5 becomes 0.5 and -0.5.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    }
    default:
        break;
    }
    const QTransform page = QTransform::fromTranslate(-s_.windowOrg.x(), -s_.windowOrg.y()) *
                            QTransform::fromScale(sx, sy) *
                            QTransform::fromTranslate(s_.viewportOrg.x(), s_.viewportOrg.y());
    // Order of application is world, then window-to-viewport, then the frame-to-rectangle mapping
    // from the constructor.
    toDest_ = s_.world * page * play_;
    // A singular or non-finite mapping marks the state unusable; dispatch then skips drawing
    // records until a later change makes it valid again.
    transformValid_ = Finite(toDest_) && std::fabs(toDest_.determinant()) > 1e-300;
    objectsDirty_ = true;
}

IntPoint MetafilePlayer::Round(const QPointF& p) const
{
    const double limit = coordLimit_;
    auto c = [limit](double v) {
        // v == v is false only for NaN, which maps to 0; infinities clamp to the limit, so lround
        // always gets a value within plus or minus coordLimit_.
        if (!(v == v))
            return 0;
        return int32_t(std::lround(std::clamp(v, -limit, limit)));
    };
    return IntPoint{c(p.x()), c(p.y())};
}

IntPoint MetafilePlayer::map(double x, double y) const { return Round(mapF(x, y)); }

bool MetafilePlayer::axisAligned() const
{
    // The tolerance grows with the diagonal scale, so tiny rounding in the off-diagonal terms of a
    // large scale still counts as aligned.
    const double tol = 1e-9 * (std::fabs(toDest_.m11()) + std::fabs(toDest_.m22()));
    return std::fabs(toDest_.m12()) <= tol && std::fabs(toDest_.m21()) <= tol;
}

// Length of the mapped unit x vector, so rotation does not change it: a 2x scale turned 45 degrees
// still gives 2.
double MetafilePlayer::scaleX() const { return std::hypot(toDest_.m11(), toDest_.m12()); }
double MetafilePlayer::scaleY() const { return std::hypot(toDest_.m21(), toDest_.m22()); }
// The square root of the area factor: scales of 2 and 8 on the two axes give a pen scale of 4.
double MetafilePlayer::penScale() const { return std::sqrt(std::fabs(toDest_.determinant())); }

int32_t MetafilePlayer::rotationTenths() const
{
    if (axisAligned())
        return 0;
    // Qt's y runs downward, so m12 is negated to get a counter-clockwise angle; with m11 = 0 and
    // m12 = -1 this is 90 degrees, returned as 900 tenths to match font escapement units.
    const double degrees = std::atan2(-toDest_.m12(), toDest_.m11()) * 180 / M_PI;
    return int32_t(std::lround(degrees * 10));
}

// --- Objects -------------------------------------------------------------------

Pen MetafilePlayer::destPen() const
{
    Pen p;
    // Only the low 24 bits of the colour are kept.
    p.color = s_.pen.color & 0xFFFFFF;
    const uint32_t basic = s_.pen.style & PS_STYLE_MASK;
    // Styles up to PS_INSIDEFRAME pass through; user and alternate styles become the nearest fixed
    // dash or dot style, any other style solid.
    if (basic <= uint32_t(PS_INSIDEFRAME))
        p.style = int32_t(basic);
    else if (basic == PS_USERSTYLE)
        p.style = PS_DASH;
    else if (basic == PS_ALTERNATE)
        p.style = PS_DOT;
    else
        p.style = PS_SOLID;
    // A cosmetic or zero width keeps the default width of Pen; a geometric width scales with the
    // mapping, is capped at kPlayerMaxPenWidth and never rounds below 1.
    if (!s_.pen.cosmetic && s_.pen.width > 0) {
        const double w = std::min(s_.pen.width * penScale(), double(kPlayerMaxPenWidth));
        p.width = std::max<int32_t>(1, int32_t(std::lround(w)));
    }
    return p;
}

LogFont MetafilePlayer::destFont() const
{
    LogFont f = s_.font;
    const int32_t limit = fontLimit_;
    auto scaled = [limit](int32_t v, double s) {
        // Zero keeps its meaning of a default size; any other value is clamped to fontLimit_ and
        // never rounds to zero, keeping its sign, so a tiny font stays 1 or -1 and a negative
        // height keeps its sign.
        if (v == 0)
            return 0;
        const double d = std::clamp(v * s, -double(limit), double(limit));
        const int32_t r = int32_t(std::lround(d));
        return r != 0 ? r : (v < 0 ? -1 : 1);
    };
    f.height = scaled(s_.font.height, scaleY());
    f.width = std::max(0, scaled(s_.font.width, scaleX()));
    const int32_t turn = rotationTenths();
    // Remainder keeps the angle within plus or minus 3599 and the turn within plus or minus 1800,
    // so adding 7200 keeps the sum positive: -900 with a turn of 450 gives 6750 % 3600 = 3150.
    f.escapement = int32_t((int64_t(s_.font.escapement % 3600) + turn + 7200) % 3600);
    f.orientation = int32_t((int64_t(s_.font.orientation % 3600) + turn + 7200) % 3600);
    return f;
}

void MetafilePlayer::applyObjects()
{
    // Pen, brush and font are sent to the Dc only after something changed them, not on every
    // drawing record.
    if (!objectsDirty_)
        return;
    dc_.selectPen(destPen());
    dc_.selectBrush(s_.brush);
    dc_.selectFont(destFont());
    objectsDirty_ = false;
}

namespace {

int64_t PatternPixels(const PlayerObject& o)
{
    // Width times height in 64 bits; objects that are not pattern brushes cost nothing.
    return o.kind == PlayerObject::kBrush && o.brush.image ? int64_t(o.brush.image->width()) * o.brush.image->height()
                                                          : 0;
}

}  // namespace

void MetafilePlayer::createObject(uint32_t index, PlayerObject object)
{
    // Index 0 is the metafile itself; the table holds at most 65535.
    if (index == 0 || index > 0xFFFF)
        return;
    // A repeated index replaces the old object, whose pattern pixels are released first so the
    // total is not counted twice.
    deleteObject(index);
    const int64_t pixels = PatternPixels(object);
    // patternPixels_ never exceeds kPlayerMaxPatternPixels, so this branch is reached only with a
    // positive pixel count, which needs an image; such a brush becomes a solid brush of its
    // top-left pixel and adds nothing to the total.
    if (patternPixels_ + pixels > kPlayerMaxPatternPixels) {
        object.brush = Brush::Solid(FromQColor(QColor(object.brush.image->pixel(0, 0))));
    } else {
        patternPixels_ += pixels;
    }
    objects_[index] = std::move(object);
}

void MetafilePlayer::deleteObject(uint32_t index)
{
    auto it = objects_.find(index);
    if (it == objects_.end())
        return;
    patternPixels_ -= PatternPixels(it->second);
    objects_.erase(it);
}

void MetafilePlayer::selectObject(uint32_t index)
{
    // Stock objects carry the kEmfStockObject bit and never live in objects_; DC_BRUSH and DC_PEN
    // get white and default black.
    if (index & kEmfStockObject) {
        const uint32_t stock = index & ~kEmfStockObject;
        switch (stock) {
        case WHITE_BRUSH:
        case DC_BRUSH:
            s_.brush = Brush::Solid(kWhite);
            break;
        case LTGRAY_BRUSH:
            s_.brush = Brush::Solid(0xC0C0C0);
            break;
        case GRAY_BRUSH:
            s_.brush = Brush::Solid(0x808080);
            break;
        case DKGRAY_BRUSH:
            s_.brush = Brush::Solid(0x404040);
            break;
        case BLACK_BRUSH:
            s_.brush = Brush::Solid(kBlack);
            break;
        case NULL_BRUSH:
            s_.brush = Brush::Hollow();
            break;
        case WHITE_PEN:
            s_.pen = PlayerPen{PS_SOLID, 0, true, kWhite};
            break;
        case BLACK_PEN:
        case DC_PEN:
            s_.pen = PlayerPen{};
            break;
        case NULL_PEN:
            s_.pen = PlayerPen{PS_NULL, 0, true, kBlack};
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            s_.font = StockFont("Courier New");
            break;
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case DEFAULT_GUI_FONT:
            s_.font = StockFont("Arial");
            break;
        default:
            // An unknown stock index changes nothing and leaves the objects clean.
            return;
        }
        objectsDirty_ = true;
        return;
    }
    auto it = objects_.find(index);
    // A selection of an index never created, or already deleted, is ignored.
    if (it == objects_.end())
        return;
    switch (it->second.kind) {
    case PlayerObject::kPen:
        s_.pen = it->second.pen;
        break;
    case PlayerObject::kBrush:
        s_.brush = it->second.brush;
        break;
    case PlayerObject::kFont:
        s_.font = it->second.font;
        break;
    }
    objectsDirty_ = true;
}

// --- Saved states ------------------------------------------------------------

void MetafilePlayer::saveDc()
{
    // Saves past kPlayerMaxSaveDepth only count, so the level numbers that restoreDc receives
    // still match what the file expects.
    if (saved_.size() >= kPlayerMaxSaveDepth) {
        ++ignoredSaves_;
        return;
    }
    // The current position lives in the Dc, so it is copied into the state before saving.
    s_.position = dc_.currentPosition();
    saved_.push_back(s_);
}

void MetafilePlayer::restoreDc(int32_t relative)
{
    const int64_t depth = int64_t(saved_.size()) + ignoredSaves_;
    // A negative value pops that many states; a positive one names an absolute level: with depth
    // 3, level 2 pops 2 and leaves 1.
    int64_t pops = relative < 0 ? -int64_t(relative) : depth - relative + 1;
    if (pops <= 0 || pops > depth)
        return;
    // Ignored saves are the newest, so they are popped first; if they cover every pop, the state
    // stays as it is.
    const int64_t ignored = std::min<int64_t>(pops, ignoredSaves_);
    ignoredSaves_ -= uint32_t(ignored);
    pops -= ignored;
    if (pops == 0)
        return;
    // The oldest popped state is the one restored.
    s_ = saved_[saved_.size() - size_t(pops)];
    saved_.resize(saved_.size() - size_t(pops));
    updateTransform();
    resetDc();
    dc_.setBrushOrg(s_.brushOrg.x, s_.brushOrg.y);
    dc_.moveTo(s_.position.x, s_.position.y);
}

void MetafilePlayer::setWorld(const QTransform& x, uint32_t mode)
{
    // A default QTransform is the identity, which MWT_IDENTITY keeps.
    QTransform next;
    switch (mode) {
    case MWT_IDENTITY:
        break;
    case MWT_LEFTMULTIPLY:
        next = x * s_.world;
        break;
    case MWT_RIGHTMULTIPLY:
        next = s_.world * x;
        break;
    case MWT_SET:
        next = x;
        break;
    default:
        return;
    }
    // A non-finite or singular world leaves the previous one in place.
    if (!Finite(next) || std::fabs(next.determinant()) < 1e-300)
        return;
    s_.world = next;
    updateTransform();
}

void MetafilePlayer::setMapMode(int32_t mode)
{
    // Modes outside MM_TEXT to MM_ANISOTROPIC are ignored, which also bounds the index into the
    // scale table.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    s_.mapMode = mode;
    updateTransform();
}

// --- Dispatch ------------------------------------------------------------------

void MetafilePlayer::dispatch(uint32_t type, const RecordBytes& r)
{
    // Reads two 32-bit coordinates at off; data starts at offset 8, after the record's type and
    // size.
    auto pointAt = [&](uint32_t off) { return QPointF(r.i32(off), r.i32(off + 4)); };
    if (const EmrShape shape = EmrShapeOf(type); shape != EmrShape::None) {
        // Shape records draw nothing while the mapping is unusable.
        if (!transformValid_)
            return;
        if (shape == EmrShape::List)
            polyRecord(type, r);
        else if (shape == EmrShape::Lists)
            polyPolyRecord(type, r);
        else if (shape == EmrShape::Drawn)
            polyDraw(r, type == EMR_POLYDRAW16);
        else
            boxRecord(type, r);
        return;
    }
    switch (type) {
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX: {
        if (!r.has(8, 8))
            break;
        const QPointF p = pointAt(8);
        QPointF& target = type == EMR_SETWINDOWEXTEX     ? s_.windowExt
                          : type == EMR_SETWINDOWORGEX   ? s_.windowOrg
                          : type == EMR_SETVIEWPORTEXTEX ? s_.viewportExt
                                                         : s_.viewportOrg;
        // A zero extent cannot map anything; the call fails.
        if ((type == EMR_SETWINDOWEXTEX || type == EMR_SETVIEWPORTEXTEX) && (p.x() == 0 || p.y() == 0))
            break;
        target = p;
        updateTransform();
        break;
    }
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        if (!r.has(8, 16))
            break;
        const double xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
        if (xd == 0 || yd == 0 || xn == 0 || yn == 0)
            break;
        QPointF& ext = type == EMR_SCALEWINDOWEXTEX ? s_.windowExt : s_.viewportExt;
        // Each extent is scaled by numerator over denominator and truncated: 100 times 1/3 gives
        // 33.
        ext = QPointF(std::trunc(ext.x() * xn / xd), std::trunc(ext.y() * yn / yd));
        // Truncation can reach zero, as 1 times 1/2 does; the extent then becomes (1, 1) so later
        // divisions stay defined.
        if (ext.x() == 0 || ext.y() == 0)
            ext = QPointF(1, 1);
        updateTransform();
        break;
    }
    case EMR_SETBRUSHORGEX:
        if (r.has(8, 8)) {
            // Brush origins map through play_ only, then through the Dc's own logical-to-device
            // step, ignoring world and page mappings.
            const QPointF d = play_.map(pointAt(8));
            IntPoint p = Round(d);
            dc_.lpToDp(&p, 1);
            s_.brushOrg = p;
            dc_.setBrushOrg(p.x, p.y);
        }
        break;
    case EMR_SETPIXELV:
        // The 12 bytes cover the point and the colour read at 16.
        if (r.has(8, 12) && transformValid_) {
            const IntPoint p = map(r.i32(8), r.i32(12));
            dc_.setPixel(p.x, p.y, r.u32(16) & 0xFFFFFF);
        }
        break;
    case EMR_SETMAPMODE:
        if (r.has(8, 4))
            setMapMode(r.i32(8));
        break;
    case EMR_SETBKMODE:
        if (r.has(8, 4) && (r.u32(8) == uint32_t(TRANSPARENT) || r.u32(8) == uint32_t(OPAQUE))) {
            s_.bkMode = r.i32(8);
            dc_.setBkMode(s_.bkMode);
        }
        break;
    case EMR_SETPOLYFILLMODE:
        if (r.has(8, 4) && (r.u32(8) == uint32_t(ALTERNATE) || r.u32(8) == uint32_t(WINDING))) {
            s_.polyFillMode = r.i32(8);
            dc_.setPolyFillMode(s_.polyFillMode);
        }
        break;
    case EMR_SETROP2:
        if (r.has(8, 4) && r.u32(8) >= uint32_t(R2_BLACK) && r.u32(8) <= uint32_t(R2_WHITE)) {
            s_.rop2 = r.i32(8);
            dc_.setRop2(s_.rop2);
        }
        break;
    case EMR_SETTEXTALIGN:
        if (r.has(8, 4)) {
            s_.textAlign = r.u32(8) & 0x1F;
            dc_.setTextAlign(s_.textAlign);
        }
        break;
    case EMR_SETTEXTCOLOR:
        if (r.has(8, 4)) {
            s_.textColor = r.u32(8) & 0xFFFFFF;
            dc_.setTextColor(s_.textColor);
        }
        break;
    case EMR_SETBKCOLOR:
        if (r.has(8, 4)) {
            s_.bkColor = r.u32(8) & 0xFFFFFF;
            dc_.setBkColor(s_.bkColor);
        }
        break;
    case EMR_OFFSETCLIPRGN:
        offsetClip(r);
        break;
    case EMR_MOVETOEX:
    case EMR_LINETO:
        if (r.has(8, 8) && transformValid_) {
            const IntPoint p = map(r.i32(8), r.i32(12));
            // Moving draws nothing, so only a line needs the current objects.
            if (type == EMR_MOVETOEX) {
                dc_.moveTo(p.x, p.y);
            } else {
                applyObjects();
                dc_.lineTo(p.x, p.y);
            }
        }
        break;
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
        clipRect(r, type == EMR_EXCLUDECLIPRECT);
        break;
    case EMR_SAVEDC:
        saveDc();
        break;
    case EMR_RESTOREDC:
        if (r.has(8, 4))
            restoreDc(r.i32(8));
        break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
        if (r.has(8, 24)) {
            // Six floats from offset 8 give the 2x3 world matrix; the modify record's mode follows
            // at 32.
            const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
            if (type == EMR_SETWORLDTRANSFORM)
                setWorld(x, MWT_SET);
            else if (r.has(32, 4))
                setWorld(x, r.u32(32));
        }
        break;
    case EMR_SELECTOBJECT:
        if (r.has(8, 4))
            selectObject(r.u32(8));
        break;
    case EMR_CREATEPEN:
        // Index at 8, style at 12, width at 16, colour at 24; the 20 bytes cover all four.
        if (r.has(8, 20)) {
            PlayerObject o;
            o.kind = PlayerObject::kPen;
            o.pen.style = r.u32(12);
            o.pen.width = std::max(0, r.i32(16));
            // A width of zero is a cosmetic one-pixel pen.
            o.pen.cosmetic = o.pen.width == 0;
            o.pen.color = r.u32(24) & 0xFFFFFF;
            createObject(r.u32(8), o);
        }
        break;
    case EMR_EXTCREATEPEN:
        createExtPen(r);
        break;
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        createBrush(type, r);
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        createFont(r);
        break;
    case EMR_DELETEOBJECT:
        if (r.has(8, 4))
            deleteObject(r.u32(8));
        break;
    case EMR_ANGLEARC:
        if (transformValid_)
            angleArc(r);
        break;
    case EMR_SETARCDIRECTION:
        if (r.has(8, 4) && (r.u32(8) == AD_COUNTERCLOCKWISE || r.u32(8) == AD_CLOCKWISE))
            s_.arcDirection = r.u32(8);
        break;
    case EMR_BEGINPATH:
        // inPath_ follows the Dc's path so play can abort one left open when playing ends.
        dc_.beginPath();
        inPath_ = true;
        break;
    case EMR_ENDPATH:
        dc_.endPath();
        inPath_ = false;
        break;
    case EMR_CLOSEFIGURE:
        dc_.closeFigure();
        break;
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
        // Filling and stroking use the current brush and pen, so pending objects are applied
        // before the path is drawn.
        applyObjects();
        if (type == EMR_FILLPATH)
            dc_.fillPath();
        else if (type == EMR_STROKEPATH)
            dc_.strokePath();
        else
            dc_.strokeAndFillPath();
        break;
    case EMR_FLATTENPATH:
        dc_.flattenPath();
        break;
    case EMR_SELECTCLIPPATH:
        if (r.has(8, 4))
            selectClipPath(r.i32(8));
        break;
    case EMR_ABORTPATH:
        dc_.abortPath();
        inPath_ = false;
        break;
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        regionRecord(type, r);
        break;
    case EMR_EXTSELECTCLIPRGN:
        selectClipRegion(r);
        break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        if (transformValid_)
            bitBlt(type, r);
        break;
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        if (transformValid_)
            blendBlt(type, r);
        break;
    case EMR_STRETCHDIBITS:
        if (transformValid_)
            stretchDIBits(r);
        break;
    case EMR_SETDIBITSTODEVICE:
        if (transformValid_)
            setDIBitsToDevice(r);
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        if (transformValid_)
            extTextOut(r, type == EMR_EXTTEXTOUTW);
        break;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
        if (transformValid_)
            polyTextOut(r, type == EMR_POLYTEXTOUTW);
        break;
    case EMR_SMALLTEXTOUT:
        if (transformValid_)
            smallTextOut(r);
        break;
    default:
        break;
    }
}

bool PlayEnhMetaFile(Dc& dc, const EnhMetafileRec& mf, const IntRect& rect, MetafileOutcome* outcome)
{
    MetafilePlayer player(dc, mf, rect);
    const MetafileOutcome ended = player.play();
    // The outcome pointer is optional; the return value is true only when every record was played.
    if (outcome)
        *outcome = ended;
    return ended == MetafileOutcome::kDrawn;
}
