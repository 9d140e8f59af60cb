#include <gtest/gtest.h>

#include "editing_fixture.h"
#include "frames/style_runs.h"
#include "support/alert_capture.h"
#include "text/clipboard_text.h"
#include "text/format_commands.h"
#include "text/paragraph_commands.h"

namespace {

class RandomEditing : public EditingTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    uint32_t Next(uint32_t n)
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % n;
    }
    void Step()
    {
        static const uint32_t keys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyDelete};
        static const char typed[] = {'x', ' ', '\r', '\b', '"', '\t'};
        switch (Next(20)) {
        case 0: CopySelectionToClipboard(&ctx); break;
        case 1: PasteText(&ctx); break;
        case 2: SetStyle(&ctx, int16_t(Next(2) ? 0x4001 : 1), false); break;
        case 3: SetSize(&ctx, int16_t(8 + Next(20))); break;
        case 4: SetAlignment(&ctx, int16_t(1 + Next(4))); break;
        case 5: FlowPendingText(&ctx); break;
        default:
            if (Next(3) == 0) {
                const char ch = typed[Next(sizeof typed)];
                HandleKey(&ctx, TypedKey(uint8_t(ch), Next(4) == 0));
            } else {
                const uint32_t key = keys[Next(7)];
                HandleKey(&ctx, DownKey(key, Next(3) == 0));
            }
        }
    }

    uint32_t seed_ = GetParam();
    AlertCapture alerts;
};

// Keys, copies, pastes and formatting at random over a chain of two frames:
// whatever the sequence, each paragraph keeps one end mark and its runs
// inside it, the caret stays inside the story, the frame in edit shows only
// paragraphs that exist, and a field left in the text is whole.
TEST_P(RandomEditing, KeepsTheStorySound)
{
    previewed = true;
    // Odd seeds: a longer story that overflows a short chain.
    if (seed_ % 2)
        Chain({"aaaa bbbb cccc dddd", "ee", "CompanyX yy", "", "ffff gggg hhhh iiii jjjj"}, 31, 76);
    else
        Chain({"aaaa bbbb cccc", "dd ee", "CompanyX"});
    ctx.SelectParagraph(2);
    ParagraphText field = ctx.Current();
    ASSERT_TRUE(MarkFieldRun(&field, 0, 5, 7));
    ctx.StoreFlags(field);
    Caret(0, 0);

    for (int i = 0; i < 1200; ++i) {
        Step();
        ASSERT_EQ(ctx.Frame(), host.editFrame);
        if (!ctx.edit.reflowPending) {
            for (int k = 1; k <= ctx.Lines().Count(); ++k)
                ASSERT_LT(ctx.Lines().At(k).paragraph, ctx.ParagraphCount()) << "step " << i;
        }
        const TextPosition caret = CaretAt();
        const std::vector<std::string> texts = Texts();
        ASSERT_LT(caret.paragraph, texts.size());
        ASSERT_LT(caret.character, texts[caret.paragraph].size());
        for (size_t p = 0; p < texts.size(); ++p) {
            ASSERT_EQ(texts[p].find('\r'), texts[p].size() - 1) << "step " << i;
            ctx.SelectParagraph(int32_t(p));
            const ParagraphText para = ctx.Current();
            for (const RunEntry& r : ReadRunTable(para)) {
                ASSERT_LE(r.end, texts[p].size()) << "step " << i;
                if (r.flags & kRunField) {
                    ASSERT_EQ(texts[p].substr(r.start, r.fieldLength), "Company") << "step " << i;
                }
            }
        }
        Caret(caret.paragraph, caret.character);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Range(1u, 13u));

}  // namespace
