#include "graphics/metafile_page_share.h"

#include <algorithm>

#include "graphics/metafile_format.h"
#include "graphics/metafile_player_state.h"
#include "platform/dc.h"

namespace {

// Rectangles of the region data at `at`, no more than its bytes hold.
uint64_t RegionRects(const RecordBytes& r, uint32_t at)
{
    if (!r.has(at, kRgnDataHeaderSize))
        return 0;
    return std::min<uint64_t>(r.u32(at + 8), (r.size() - at - kRgnDataHeaderSize) / 16);
}

// Characters of one text, no more than the record's bytes hold.
uint64_t TextChars(const RecordBytes& r, uint32_t charsAt) { return std::min<uint64_t>(r.u32(charsAt), r.size()); }

// Walks the records, keeping the points of the path being made until it is
// flattened (its curves become lines, which a second flattening leaves).
class ShapeCount {
public:
    void add(uint32_t type, const RecordBytes& r);
    uint64_t total() const { return total_; }

private:
    void points(uint64_t n)
    {
        total_ += n;
        if (inPath_)
            pathPoints_ += n;
    }

    uint64_t total_ = 0;
    uint64_t pathPoints_ = 0;
    bool inPath_ = false;
};

void ShapeCount::add(uint32_t type, const RecordBytes& r)
{
    // The counts the records give are capped by their own bytes: a count
    // the record does not hold draws nothing.
    const uint64_t bytes = r.size();
    if (const EmrShape shape = EmrShapeOf(type); shape != EmrShape::None) {
        const uint64_t listed = std::min<uint64_t>(r.u32(shape == EmrShape::Lists ? 28 : 24), bytes);
        points(shape == EmrShape::Box ? kMetafileShapePoints : listed);
        return;
    }
    switch (type) {
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_SETPIXELV:
        points(1);
        break;
    case EMR_ANGLEARC:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_MASKBLT:
    case EMR_PLGBLT:
    case EMR_SETDIBITSTODEVICE:
    case EMR_STRETCHDIBITS:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        points(kMetafileShapePoints);
        break;
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
        const uint32_t at = type == EMR_FILLRGN ? 32 : type == EMR_FRAMERGN ? 40 : 28;
        points(RegionRects(r, at) * kMetafileShapePoints);
        break;
    }
    case EMR_EXTSELECTCLIPRGN:
        points(RegionRects(r, 16) * kMetafileShapePoints);
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
    case EMR_SMALLTEXTOUT: {
        uint64_t chars = 0;
        if (type == EMR_SMALLTEXTOUT) {
            chars = TextChars(r, 16);
        } else if (type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW) {
            chars = TextChars(r, 36 + kEmrTextChars);
        } else {
            const uint64_t strings = std::min<uint64_t>(r.u32(36), bytes / kEmrTextSize);
            for (uint64_t i = 0; i < strings; ++i)
                chars += TextChars(r, uint32_t(40 + i * kEmrTextSize + kEmrTextChars));
        }
        points(inPath_ ? chars * kMetafileShapePoints : chars);
        break;
    }
    case EMR_BEGINPATH:
        inPath_ = true;
        pathPoints_ = 0;
        break;
    case EMR_ENDPATH:
        inPath_ = false;
        break;
    case EMR_STROKEANDFILLPATH:
        // Filled and outlined, the page holds the path twice.
        total_ += pathPoints_;
        [[fallthrough]];
    case EMR_ABORTPATH:
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_SELECTCLIPPATH:
        // The path is used up.
        inPath_ = false;
        pathPoints_ = 0;
        break;
    case EMR_FLATTENPATH:
        total_ += pathPoints_ * kMetafileFlattenedPoints;
        pathPoints_ = 0;
        break;
    default:
        break;
    }
}

}  // namespace

uint64_t MetafileShapePoints(const EnhMetafileRec& mf, uint64_t cap)
{
    ShapeCount count;
    EmfRecordCursor cursor(mf);
    EmfRecord rec;
    while (count.total() <= cap && cursor.next(&rec) && rec.type != EMR_EOF)
        count.add(rec.type, RecordBytes(rec.data, rec.size));
    return count.total();
}

bool MetafileTakePageShare(Dc& dc, const EnhMetafileRec& mf)
{
    const uint64_t used = dc.pageShapePoints();
    const uint64_t left = kMetafilePagePoints > used ? kMetafilePagePoints - used : 0;
    const uint64_t points = MetafileShapePoints(mf, left);
    if (points > left)
        return false;
    dc.addPageShapePoints(points);
    return true;
}
