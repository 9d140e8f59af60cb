// A metafile's share of a printed page. A print's page keeps every shape
// drawn on it until the page is written, and a metafile may hold millions
// of them: played as shapes on every card of a job, one such file would
// take its memory and time many times over. A page therefore takes the
// shapes of metafiles up to kMetafilePagePoints; a metafile that would
// take it past them is printed as the screen shows it (its picture in
// pixels), which costs the same whatever the file holds.
#pragma once

#include <cstdint>

#include "graphics/emf_reader.h"

class Dc;

// Points of metafiles' shapes one printed page takes.
constexpr uint64_t kMetafilePagePoints = 200000;
// Points a box, ellipse, arc or picture becomes on a page, at most.
constexpr uint64_t kMetafileShapePoints = 16;
// Points of lines a point of a path becomes when the path is flattened.
constexpr uint64_t kMetafileFlattenedPoints = 8;

// The points of the shapes the metafile draws: those of its lines, curves
// and polygons, kMetafileShapePoints for each box, arc or picture, each
// rectangle of a region, a character of text (as many as a box inside a
// path, where a character becomes its outline); a path both filled and
// outlined counts twice, and one flattened into lines
// kMetafileFlattenedPoints times its points more. Counting stops
// once past cap, so that judging a file of millions of records costs what
// its first cap points cost.
uint64_t MetafileShapePoints(const EnhMetafileRec& mf, uint64_t cap);

// True when the metafile's shapes fit on the page of dc beside the shapes
// of metafiles already there; the page's count (Dc::pageShapePoints) then
// grows by them. False, and the page's count unchanged, when they would
// take it past kMetafilePagePoints.
bool MetafileTakePageShare(Dc& dc, const EnhMetafileRec& mf);
