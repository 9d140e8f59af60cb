// The current-page manager: its lists, loading and storing pages, guides,
// the zoom and alignment.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frames/frame_obj_group.h"
#include "frames/frame_obj_rect.h"
#include "frames/frame_record_format.h"
#include "frames/frame_store.h"
#include "frames/page_table.h"
#include "frames/shared_frame_list.h"
#include "page_test_support.h"
#include "support/alert_capture.h"

namespace {

using PageManager = PageTest;

// Frames the test owns, for list operations that need no store.
struct LooseFrames {
    explicit LooseFrames(int n, FrameDocument* doc)
    {
        for (int i = 0; i < n; ++i) {
            frames.push_back(std::make_unique<FrameObjRect>());
            frames.back()->SetDocument(doc);
            frames.back()->SetFrameId(uint16_t(1000 + i));
        }
    }
    FrameObj* operator[](size_t i) const { return frames[i].get(); }
    std::vector<std::unique_ptr<FrameObj>> frames;
};

// The list stops at 449 frames and shows its limit alert only once until pages are loaded again.
// Appending a frame that is already listed succeeds without taking a place.
TEST_F(PageManager, The450SlotListHolds449AndSaysSoOnce)
{
    AlertCapture alerts;
    CurrPageMng m(doc_.get());
    LooseFrames frames(451, doc_.get());
    for (int i = 0; i < 449; ++i)
        ASSERT_TRUE(m.AppendFrame(frames[size_t(i)]));
    // The 450th frame is refused and raises the one alert. The insert refused next adds no second
    // box.
    EXPECT_FALSE(m.AppendFrame(frames[449]));
    EXPECT_FALSE(m.InsertFrameAt(frames[450], 3));
    EXPECT_EQ(m.FrameCount(), 449);
    ASSERT_EQ(alerts.boxes().size(), 1u);
    EXPECT_NE(alerts.lastText().find("Out of limit frames"), std::string::npos);
    // A frame already listed is no refusal.
    EXPECT_TRUE(m.AppendFrame(frames[5]));
    // Removing one frame frees exactly one place: the 450th frame then fits, and the 451st is
    // refused again still without a new box.
    ASSERT_TRUE(m.RemoveFrame(frames[0]));
    EXPECT_TRUE(m.AppendFrame(frames[449]));
    EXPECT_FALSE(m.AppendFrame(frames[450]));
    EXPECT_EQ(alerts.boxes().size(), 1u);
    // Loading pages arms the message again.
    m.LoadCurrentPages(0);
    for (int i = 0; i < 449; ++i)
        m.AppendFrame(frames[size_t(i)]);
    EXPECT_FALSE(m.AppendFrame(frames[450]));
    EXPECT_EQ(alerts.boxes().size(), 2u);
}

// The four frames share one rectangle, so a hit test can only choose among them by stacking.
TEST_F(PageManager, InsertingClampsTheIndexAndHitsSkipTheTop)
{
    CurrPageMng m(doc_.get());
    LooseFrames frames(4, doc_.get());
    for (size_t i = 0; i < 4; ++i) {
        // Recompute after setting the rectangle so that the point hits below see the geometry.
        frames[i]->SetFromRect(IntRect{0, 0, 100, 100});
        frames[i]->Recompute(1);
    }
    m.AppendFrame(frames[0]);
    m.AppendFrame(frames[1]);
    // An index below zero clamps to the bottom and one past the end clamps to the top, so the list
    // becomes 2, 0, 1, 3 from bottom to top.
    m.InsertFrameAt(frames[2], -5);
    m.InsertFrameAt(frames[3], 40);
    EXPECT_EQ(m.FrameAt(0), frames[2]);
    EXPECT_EQ(m.FrameAt(3), frames[3]);
    // The second argument skips that many frames from the top. Skipping 0 hits frames[3]; skipping
    // 2 passes 3 and 1 and hits 0; skipping 4 passes all of them. A point at x 150 lies outside
    // every 100-wide rectangle.
    EXPECT_EQ(m.FrameAtPoint(IntPoint{50, 50}, 0), frames[3]);
    EXPECT_EQ(m.FrameAtPoint(IntPoint{50, 50}, 2), frames[0]);
    EXPECT_EQ(m.FrameAtPoint(IntPoint{50, 50}, 4), nullptr);
    EXPECT_EQ(m.FrameAtPoint(IntPoint{150, 50}, 0), nullptr);
}

TEST_F(PageManager, RestackingChecksItsArguments)
{
    CurrPageMng m(doc_.get());
    LooseFrames frames(5, doc_.get());
    for (size_t i = 0; i < 4; ++i)
        m.AppendFrame(frames[i]);
    // Down to the bottom.
    EXPECT_EQ(m.MoveFrameTo(frames[2], 0), frames[2]);
    EXPECT_EQ(m.FrameAt(0), frames[2]);
    EXPECT_EQ(m.FrameAt(1), frames[0]);
    // Moving up, or a frame that is not listed, changes nothing.
    EXPECT_EQ(m.MoveFrameTo(frames[2], 3), nullptr);
    EXPECT_EQ(m.MoveFrameTo(frames[4], 0), nullptr);
    EXPECT_EQ(m.FrameAt(0), frames[2]);
    // With 2, 0, 1, 3 listed, one below the top is index 2. Moving frames[2] there gives 0, 1, 2,
    // 3.
    m.MoveFrameBelowTop(frames[2], 1);
    EXPECT_EQ(m.FrameAt(2), frames[2]);
    EXPECT_EQ(m.FrameAt(3), frames[3]);
    m.MoveFrameBelowTop(frames[3], 2);  // already above that place
    EXPECT_EQ(m.FrameAt(3), frames[3]);
    // An index past the count and a null frame are both taken without a crash.
    m.MoveFrameBelowTop(frames[0], 9);
    m.MoveFrameBelowTop(nullptr, 0);
    // With 0 as its second argument this brings frames[2] to the top. A second call leaves it
    // there.
    m.MoveFrameUp(frames[2], 0);
    EXPECT_EQ(m.FrameAt(3), frames[2]);
    m.MoveFrameUp(frames[2], 0);
    EXPECT_EQ(m.FrameAt(3), frames[2]);

    // Once it is marked as the backdrop, frames[1] is the one GetBackdropFrame reports, and it
    // sits at the bottom of the list.
    frames[1]->SetBackdrop(1);
    EXPECT_EQ(m.GetBackdropFrame(), frames[1]);
    EXPECT_EQ(m.FrameAt(0), frames[1]);
}

// A frame that touches no page goes to the pasteboard and comes back
// beneath the page's frames, unmoved, and the card is not changed.
TEST_F(PageManager, PasteboardFramesComeBackBeneathThePage)
{
    Add(kFrameRect, IntRect{10, 10, 50, 50}, kSampleRed, kSampleRed);
    // This frame starts at x 500, beyond the page, so it touches no page.
    FrameObj* off = Add(kFrameRect, IntRect{500, 10, 560, 50}, kSampleBlue, kSampleBlue);
    Add(kFrameRect, IntRect{60, 10, 90, 50}, kSampleRed, kSampleRed);
    CurrPageMng& m = Manager();
    // The flag is cleared here so that the check at the end shows closing and reloading leave it
    // unset.
    doc_->modified = false;
    // Closing moves the off-page frame into the shared pasteboard list and empties the manager's
    // own list.
    m.CloseCurrentPages();
    EXPECT_EQ(off->Block().residence, kOnPasteboard);
    EXPECT_EQ(doc_->SharedFrames()->FrameCount(), 1);
    EXPECT_EQ(m.FrameCount(), 0);
    // Page 1 alone is selected, with no second page, for LoadCurrentPages to fill.
    ASSERT_TRUE(m.SetPageNumbers(1, kNoPageNumber));
    m.LoadCurrentPages(1);
    ASSERT_EQ(m.FrameCount(), 3);
    EXPECT_EQ(m.FrameAt(0), off);
    EXPECT_EQ(off->Geometry().x, 500);
    EXPECT_EQ(m.FrameAt(1)->Geometry().x, 10);
    // Slot 0 counts only the two page frames: the pasteboard frame is listed at the bottom but is
    // not counted in the slot.
    EXPECT_EQ(m.SlotFrameCount(0), 2);
    // Putting the pages away and back (to print, save or turn them) is no
    // change of the card's.
    EXPECT_FALSE(doc_->modified);
}

// The page comes back in the order its frames were last stacked in, and a
// group lying wholly off the page comes back with its frames.
TEST_F(PageManager, APageComesBackAsItWasLeftWithAGroupOffThePage)
{
    std::vector<uint16_t> ids;
    for (int32_t left : {10, 60, 100})
        ids.push_back(Add(kFrameRect, IntRect{left, 10, left + 30, 50}, kSampleRed, kSampleRed)->FrameId());
    CurrPageMng& m = Manager();
    // Moving the top frame (ids[2]) to the bottom gives ids[2], ids[0], ids[1], which is the order
    // expected after the reload.
    FrameObj* top = m.FrameAt(2);
    ASSERT_EQ(m.MoveFrameTo(top, 0), top);
    FrameObj* x = Add(kFrameRect, IntRect{500, 10, 540, 50}, kSampleBlue, kSampleBlue);
    FrameObj* y = Add(kFrameRect, IntRect{550, 10, 590, 50}, kSampleBlue, kSampleBlue);
    FrameObj* group = doc_->AddFrame(kFrameGroup, IntRect{0, 0, 1, 1});
    ASSERT_NE(group, nullptr);
    // x and y both name the group by its id, and UpdateGroup is then called on the group.
    x->AppendId(group->FrameId());
    y->AppendId(group->FrameId());
    static_cast<FrameObjGroup*>(group)->UpdateGroup();
    m.CloseCurrentPages();
    ASSERT_TRUE(m.SetPageNumbers(1, kNoPageNumber));
    m.LoadCurrentPages(1);
    // The pasteboard frames x and y are left out, so only the page's own stacking is compared.
    std::vector<uint16_t> onPage;
    for (int16_t i = 0; i < m.FrameCount(); ++i)
        if (m.FrameAt(i) != x && m.FrameAt(i) != y)
            onPage.push_back(m.FrameAt(i)->FrameId());
    EXPECT_EQ(onPage, (std::vector<uint16_t>{ids[2], ids[0], ids[1]}));
    ASSERT_EQ(m.GroupCount(), 1);
    EXPECT_EQ(m.GroupAt(0), group);
}

// More frames than the store's old working lists held: the page comes back
// whole, in its order.
TEST_F(PageManager, AFullPageComesBackWhole)
{
    CurrPageMng& m = Manager();
    for (int i = 0; i < CurrPageMng::kMaxFrames; ++i) {
        // Frames are laid out 40 to a row, each 9 wide and 20 tall. For example, i = 448 gives
        // column 8, row 11, and the rectangle {72, 220, 80, 238}.
        FrameObj* f = doc_->AddFrame(kFrameRect, IntRect{i % 40 * 9, i / 40 * 20, i % 40 * 9 + 8, i / 40 * 20 + 18});
        ASSERT_NE(f, nullptr);
        f->SetColour(uint8_t(i % 16), 1);
    }
    ASSERT_EQ(m.FrameCount(), CurrPageMng::kMaxFrames);
    const uint16_t top = m.FrameAt(448)->FrameId();
    const uint16_t low = m.FrameAt(150)->FrameId();
    m.CloseCurrentPages();
    ASSERT_TRUE(m.SetPageNumbers(1, kNoPageNumber));
    m.LoadCurrentPages(1);
    ASSERT_EQ(m.FrameCount(), CurrPageMng::kMaxFrames);
    EXPECT_EQ(m.FrameAt(448)->FrameId(), top);
    EXPECT_EQ(m.FrameAt(150)->FrameId(), low);
    // The fill colour survives the store round trip: 448 % 16 = 0.
    EXPECT_EQ(m.FrameAt(448)->Attributes().fillColour, 448 % 16);
}

// A page a caller opens for cards that each lay their text out for their
// own record is not laid out as it opens, unless a chain needs it: a
// chained frame's text starts where the frame before it ended.
TEST(PageManagerText, APageOpenedForCardsLeavesItsUnchainedTextToThem)
{
    struct CountingPage : SamplePageDocument {
        using SamplePageDocument::SamplePageDocument;
        // The override records each frame laid out and reports its end as its start, so no text
        // engine runs.
        void LayOutIntoFrame(FrameObj* frame, const IntRect&, TextPosition start, TextPosition* end) override
        {
            laidOut.push_back(frame->FrameId());
            *end = start;
        }
        std::vector<uint16_t> laidOut;
    };
    TempDir dir;
    CountingPage doc(dir.path(), IntSize{400, 300}, 100);
    ASSERT_TRUE(doc.ok());
    FrameObj* a = doc.AddFrame(kFrameText, IntRect{10, 10, 150, 60});
    FrameObj* b = doc.AddFrame(kFrameText, IntRect{10, 100, 150, 160});
    ASSERT_TRUE(a && b);
    CurrPageMng& m = *doc.PageManager();
    // Each reopen closes the pages, selects page 1 again, clears the record and loads with or
    // without flowing text.
    auto reopen = [&](bool flowText) {
        m.CloseCurrentPages();
        EXPECT_TRUE(m.SetPageNumbers(1, kNoPageNumber));
        doc.laidOut.clear();
        m.LoadCurrentPages(1, flowText);
        EXPECT_EQ(m.FrameCount(), 2);
    };
    reopen(true);
    EXPECT_EQ(doc.laidOut.size(), 2u);
    reopen(false);
    EXPECT_TRUE(doc.laidOut.empty());

    doc.Frames()->LinkTextAfter(m.FrameAt(0), m.FrameAt(1));
    reopen(false);
    // Once the two frames are chained, two layouts are recorded even with flowText false.
    EXPECT_EQ(doc.laidOut.size(), 2u);
}

TEST_F(PageManager, GuidesTravelWithTheirPage)
{
    Make(IntSize{100, 35}, 100);
    CurrPageMng& m = Manager();
    // A first argument of 0 gives no vertical guides. Horizontal guides come every 10 points (10,
    // 20, 30), and 40 would pass the 35-high page, so entry 3 stays empty.
    m.MakeGuideGrid(0, 10);
    EXPECT_EQ(m.Guide(0, 0).position, 10);
    EXPECT_EQ(m.Guide(0, 1).position, 20);
    EXPECT_EQ(m.Guide(0, 2).position, 30);
    EXPECT_EQ(m.Guide(0, 2).kind, kGuideHorizontal);
    EXPECT_EQ(m.Guide(0, 3).kind, kGuideEmpty);
    int16_t x = 0, y = 0;
    m.GetGuideSpacing(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 10);

    // Vertical guides at 40 and 80 (120 would pass the 100-wide page) share the entries with the
    // horizontal ones: entry 1 holds 40, entry 3 holds 80, and the horizontal at 30 moves to entry
    // 4.
    m.MakeGuideGrid(40, 10);
    EXPECT_EQ(m.Guide(0, 0).kind, kGuideHorizontal);
    EXPECT_EQ(m.Guide(0, 1).kind, kGuideVertical);
    EXPECT_EQ(m.Guide(0, 1).position, 40);
    EXPECT_EQ(m.Guide(0, 3).position, 80);
    EXPECT_EQ(m.Guide(0, 4).position, 30);
    EXPECT_EQ(m.Guide(0, 5).kind, kGuideEmpty);
    EXPECT_TRUE(doc_->modified);

    m.SetZoom(200, 100, 4, 1);
    m.CloseCurrentPages();
    uint8_t record[kPageRecordSize];
    doc_->Pages()->GetPage(0, record);
    EXPECT_EQ(GetI16LE(record + kPageZoomNumOffset), 200);
    // In the stored record, guide entry 1 begins 4 bytes into the guides. Its position is a
    // little-endian 16-bit value, and its kind is the byte two after that.
    EXPECT_EQ(GetI16LE(record + kPageGuidesOffset + 4), 40);
    EXPECT_EQ(record[kPageGuidesOffset + 6], kGuideVertical);
    ASSERT_TRUE(m.SetPageNumbers(1, kNoPageNumber));
    m.LoadCurrentPages(1);
    EXPECT_EQ(m.Guide(0, 3).position, 80);
}

TEST_F(PageManager, GuidesAreAddedWhereTheMouseIsAndSnapPointsNearThem)
{
    CurrPageMng& m = Manager();
    // A horizontal guide takes the mouse's y (100) and a vertical one takes its x (200). A
    // vertical at x 900 lies beyond the page and is refused. Only the two successes refresh.
    ASSERT_TRUE(m.AddGuide(kGuideHorizontal, IntPoint{50, 100}));
    ASSERT_TRUE(m.AddGuide(kGuideVertical, IntPoint{200, 100}));
    EXPECT_FALSE(m.AddGuide(kGuideVertical, IntPoint{900, 100}));
    EXPECT_EQ(doc_->refreshes, 2);
    IntPoint out;
    // The point (208, 92) is 8 away on each axis and snaps to both guides. At 9 away, (209, 91)
    // stays where it is.
    m.SnapPoint(IntPoint{208, 92}, &out);
    EXPECT_EQ(out.x, 200);
    EXPECT_EQ(out.y, 100);
    m.SnapPoint(IntPoint{209, 91}, &out);
    EXPECT_EQ(out.x, 209);
    EXPECT_EQ(out.y, 91);
    // Zoom mode 1 doubles the reach.
    m.SetZoom(1, 1, 1, 0);
    // After this zoom, 17 away still snaps and 18 does not.
    m.SnapPoint(IntPoint{217, 83}, &out);
    EXPECT_EQ(out.x, 200);
    EXPECT_EQ(out.y, 100);
    m.SnapPoint(IntPoint{218, 82}, &out);
    EXPECT_EQ(out.x, 218);

    int16_t slot = -1, entry = -1;
    // With a reach of 3, x 202 finds the vertical guide at 200 in entry 1. No horizontal guide
    // lies near y 10.
    EXPECT_TRUE(m.FindGuideNear(IntPoint{202, 10}, &slot, &entry, kGuideVertical, 3));
    EXPECT_EQ(entry, 1);
    EXPECT_FALSE(m.FindGuideNear(IntPoint{202, 10}, &slot, &entry, kGuideHorizontal, 3));
    // Removing a guide empties its entry and does not shift the later entries down.
    EXPECT_TRUE(m.RemoveGuideAt(IntPoint{201, 10}));
    EXPECT_EQ(m.Guide(0, 1).kind, kGuideEmpty);
}

TEST_F(PageManager, FramesAlignToTheirAnchors)
{
    FrameObj* anchor = Add(kFrameRect, IntRect{100, 100, 120, 150}, kSampleRed, kSampleRed);
    FrameObj* f = Add(kFrameRect, IntRect{0, 0, 11, 30}, kSampleRed, kSampleRed);
    // Across, f is centred on the anchor (mode 2). Down, mode 1 sets f's top to the anchor's top,
    // 100.
    f->SetAlignment(anchor->FrameId(), anchor->FrameId(), 2, 1);
    // Changed flags are cleared first, so the check below shows that aligning set none.
    Manager().ClearChanged();
    ASSERT_TRUE(Manager().ApplyAlignments());
    // Centres: (100 + 120) / 2 - (0 + 11) / 2 = 110 - 5.
    EXPECT_EQ(f->Geometry().x, 105);
    EXPECT_EQ(f->Geometry().y, 100);
    EXPECT_EQ(f->AlignOffset().x, 0);
    EXPECT_EQ(f->AlignOffset().y, 100);
    // Aligning is no edit of the frame.
    EXPECT_FALSE(f->IsChanged());
    // The second pass moves nothing and returns false.
    EXPECT_FALSE(Manager().ApplyAlignments());

    Manager().ClearAlignmentsTo(anchor->FrameId(), 0);
    // The non-zero starting values show that GetAlignment writes each out value.
    uint16_t h = 1, v = 1;
    int16_t mh = 1, mv = 1;
    f->GetAlignment(&h, &v, &mh, &mv);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(mh, 0);
}

TEST_F(PageManager, PageLookupsThatFailSayWhatFailed)
{
    AlertCapture alerts;
    CurrPageMng& m = Manager();
    // The handle of slot 0 is page 1's handle, and the lookups map between number, handle and slot
    // in both directions.
    const uint32_t handle = m.PageHandleOfSlot(0);
    EXPECT_EQ(m.GetPIndex(1), handle);
    EXPECT_EQ(m.GetPageNumber(handle), 1);
    uint16_t slot = 9;
    EXPECT_EQ(m.GetIndex(handle, &slot), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(alerts.boxes().empty());
    // Each failing lookup returns its failure value (0 or 1) and raises its own alert, three boxes
    // in all.
    EXPECT_EQ(m.GetPIndex(7), 0u);
    EXPECT_EQ(m.GetIndex(handle + 50, &slot), 1);
    EXPECT_EQ(m.GetPageNumber(handle + 50), 0);
    ASSERT_EQ(alerts.boxes().size(), 3u);
    EXPECT_EQ(alerts.boxes()[0].text, " GetPIndex Error .....");
    uint8_t residence = 0;
    // A rectangle that reaches onto the page, as 390..420 does, counts as on it. One starting at
    // 401 touches no page and falls to the pasteboard.
    EXPECT_EQ(m.PageAtRect(IntRect{390, 10, 420, 20}, &residence), handle);
    EXPECT_EQ(residence, kOnPage);
    EXPECT_EQ(m.PageAtRect(IntRect{401, 10, 420, 20}, &residence), kNoPageHandle);
    EXPECT_EQ(residence, kOnPasteboard);
}

TEST_F(PageManager, EachListTakesAFrameOnceAndHasItsOwnLimit)
{
    AlertCapture alerts;
    CurrPageMng m(doc_.get());
    LooseFrames frames(450, doc_.get());
    // A null frame is refused.
    EXPECT_FALSE(m.AppendFrame(nullptr));
    EXPECT_TRUE(m.AppendFrame(frames[0]));
    // Listing the bottom frame again neither lists it twice nor modifies.
    doc_->SetModified(false);
    EXPECT_TRUE(m.AppendFrame(frames[0]));
    EXPECT_EQ(m.FrameCount(), 1);
    EXPECT_FALSE(doc_->IsModified());
    for (int i = 0; i < 449; ++i)
        ASSERT_TRUE(m.AddGroupFrame(frames[size_t(i)]));
    EXPECT_TRUE(m.AddGroupFrame(frames[0]));
    EXPECT_EQ(m.GroupCount(), 449);
    EXPECT_FALSE(doc_->IsModified());
    // Both refusals of frames[449] raise only the one alert.
    EXPECT_FALSE(m.AddGroupFrame(frames[449]));
    EXPECT_FALSE(m.AddGroupFrame(frames[449]));
    ASSERT_EQ(alerts.boxes().size(), 1u);
    EXPECT_EQ(alerts.lastText(), "Out of limit group frames on current page.");
    // A full group list leaves the frame list its room.
    EXPECT_TRUE(m.AppendFrame(frames[449]));
    EXPECT_EQ(m.FrameCount(), 2);
    // Removing null reports success, while removing an unlisted frame fails.
    EXPECT_TRUE(m.RemoveGroupFrame(nullptr));
    EXPECT_TRUE(m.RemoveGroupFrame(frames[0]));
    EXPECT_FALSE(m.RemoveGroupFrame(frames[0]));
    // Removal shifts later entries down: frames[1] moves to 0 and frames[448] to 447, leaving 448
    // empty.
    EXPECT_EQ(m.IndexOfGroupFrame(frames[1]), 0);
    EXPECT_EQ(m.GroupAt(447), frames[448]);
    EXPECT_EQ(m.GroupAt(448), nullptr);
}

}  // namespace
