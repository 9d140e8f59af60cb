// A text frame laid out and drawn by the text engine itself, straight and
// turned.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "content_test_document.h"
#include "foundation/byte_order.h"
#include "frames/frame_obj_text.h"
#include "frames/paragraph_storage.h"
#include "frames/style_sheet.h"
#include "frames/text_buffer.h"
#include "text/dc_text_measurer.h"
#include "text/frame_flow.h"
#include "text/text_context.h"
#include "text/text_context_engine.h"
#include "text/text_host.h"
#include "tools/stand_ins/stand_in_hosts.h"

namespace {

// Answers the text engine's questions about fonts, zoom, drawing context and screen output by
// asking the test document.
class EngineHost : public StandInTextHost {
public:
    explicit EngineHost(ContentTestDocument* doc) : doc_(doc) {}
    bool GetFontSpec(int16_t font, FontSpec* out) override { return doc_->LookupFont(font, out); }
    void Zoom(int32_t* n, int32_t* d) override
    {
        int16_t num = 1, den = 1, mode = 0;
        // Only numerator and denominator are passed on; the mode is ignored.
        doc_->manager.GetZoom(&num, &den, &mode);
        *n = num;
        *d = den;
    }
    Dc* ViewDc() override { return doc_->view.GetViewDC(); }
    bool IsScreenTarget() override { return doc_->view.IsScreenTarget(); }

private:
    ContentTestDocument* doc_;
};

// Sends frame layout to the engine's free LayOutIntoFrame through context, which stays null until
// the fixture's SetUp sets it.
class EngineDocument : public ContentTestDocument {
public:
    explicit EngineDocument(const std::string& folder) : ContentTestDocument(folder) {}
    void LayOutIntoFrame(FrameObj* frame, const IntRect& rect, TextPosition start, TextPosition* end) override
    {
        *end = ::LayOutIntoFrame(context, static_cast<FrameObjText*>(frame), rect, start);
    }
    TextFrameEngine* TextEngine() override { return &adapter; }

    EngineHost host{this};
    StyleSheet styles;
    DcTextMeasurer measurer{[this](int16_t font, FontSpec* out) { return LookupFont(font, out); }};
    TextContext* context = nullptr;
    // Starts with no context and is replaced in SetUp, once the TextContext exists.
    TextContextEngine adapter{nullptr};
};

class TextEngineFrames : public SwapTest {
protected:
    void SetUp() override
    {
        SwapTest::SetUp();
        doc_ = std::make_unique<EngineDocument>(dir_.path());
        // The context needs the document's styles, host and measurer, so it can only be built
        // after the document.
        context_ = std::make_unique<TextContext>(doc_.get(), &doc_->styles, &doc_->host, &doc_->measurer);
        doc_->context = context_.get();
        doc_->adapter = TextContextEngine(context_.get());
    }
    void TearDown() override
    {
        // The context is built on the document, so it goes first.
        context_.reset();
        doc_.reset();
        SwapTest::TearDown();
    }

    // Builds a text frame whose new story holds one paragraph of text, binds it to the engine's
    // context, then flows it so that its line table is filled.
    FrameObjText* FrameWithText(const IntRect& rect, const std::string& text)
    {
        auto* frame = doc_->FrameOver<FrameObjText>(kFrameText, rect);
        doc_->frames.NewStory(frame, true);
        doc_->stories.BindStory(uint16_t(frame->Block().storyId));
        TextBuffer& buffer = doc_->stories.Buffer();
        // Empties the buffer first, so the story holds only the paragraph inserted next.
        buffer.DeleteRange(0, buffer.Count());
        Handle h = NewParagraph();
        ParagraphInsertBytes(h, 0, 0, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
        buffer.InsertRecord(0, h, false);
        BindFrame(context_.get(), frame);
        doc_->frames.FlowFrame(frame->FrameId(), false);
        return frame;
    }

    // Counts pixels darker than mid-gray in the rect. The right and bottom edges are left out.
    int Ink(const IntRect& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += qGray(doc_->view.image.pixel(x, y)) < 128;
        return n;
    }

    std::unique_ptr<EngineDocument> doc_;
    std::unique_ptr<TextContext> context_;
};

TEST_F(TextEngineFrames, TheEnginesLinesShowStraightAndTurned)
{
    FrameObjText* frame = FrameWithText(IntRect{100, 60, 260, 140}, "Laid out by the text engine itself");
    ASSERT_GT(frame->LineTable().Count(), 0);
    Dc* dc = doc_->view.dc.get();
    frame->DrawContent(dc);
    EXPECT_GT(Ink(IntRect{100, 60, 260, 140}), 150);
    // Nothing drawn above the straight frame, which starts at row 60.
    EXPECT_EQ(Ink(IntRect{0, 0, 400, 55}), 0);

    // The image is cleared, so only the turned drawing is counted.
    doc_->view.image.fill(Qt::white);
    // After this change the frame draws through a rotated image, as the next check requires.
    frame->SetGeometryField(4, 30);
    frame->DrawContent(dc);
    ASSERT_NE(frame->RotatedImage(), nullptr);
    // The first line now climbs along the turned top edge: ink above the
    // straight frame, none in its lower right corner.
    EXPECT_GT(Ink(IntRect{100, 0, 260, 60}), 50);
    EXPECT_EQ(Ink(IntRect{230, 110, 260, 140}), 0);
}

}  // namespace
