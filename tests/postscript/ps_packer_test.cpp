// Pieces of a PostScript job packed on the packer's thread come back in the
// order they were handed over, each as the ASCII85 text of its Flate data,
// also when many wait at once or one is asked for before it is packed, and
// a packer given up with pieces waiting ends without them.
#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "postscript/ps_packer.h"
#include "postscript/ps_words.h"
#include "support/postscript_as_run.h"

namespace {

std::string Piece(int n)
{
    std::string bytes;
    for (int i = 0; i < 20000 + n * 977; ++i)
        bytes += char('a' + (i * (n + 3)) % 26);
    return bytes + " piece " + std::to_string(n);
}

TEST(PsPacker, PiecesComeBackInTheirOrderAsTheyWouldBePackedHere)
{
    PsPacker packer;
    EXPECT_EQ(packer.take(), "");
    int given = 0, taken = 0;
    // Taken now and then, and ten left waiting at once.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 10; ++k)
            packer.add(Piece(given++));
        EXPECT_GT(packer.waiting(), 0u);
        while (packer.waiting() > (round == 2 ? 0u : 4u)) {
            SCOPED_TRACE(taken);
            const std::string packed = packer.take();
            std::string here;
            PsAppendFlateAscii85(&here, Piece(taken));
            EXPECT_EQ(packed, here);
            std::string back;
            size_t end = 0;
            ASSERT_TRUE(DecodeAscii85(packed, 0, &back, &end));
            ++taken;
        }
    }
    EXPECT_EQ(taken, given);
    EXPECT_EQ(packer.waiting(), 0u);
    EXPECT_FALSE(packer.ready());
    {
        PsPacker left;
        for (int k = 0; k < 8; ++k)
            left.add(Piece(k));
    }
}

// Asked for while the packer is still at it, or before it was woken (a
// piece smaller than the batch that wakes it), a piece is waited for until
// the packer says it is done. Bounded: were that word never said, a batch
// handed over wakes the wait, and the test fails.
TEST(PsPacker, APieceAskedForBeforeItIsPackedIsWaitedFor)
{
    std::string large(size_t(4) << 20, '\0');
    uint32_t seed = 1;
    for (char& c : large)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    for (const std::string& piece : {large, std::string("small")}) {
        PsPacker packer;
        packer.add(piece);
        EXPECT_EQ(packer.waitingBytes(), piece.size());
        auto taken = std::async(std::launch::async, [&packer] { return packer.take(); });
        const bool woken = taken.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        EXPECT_TRUE(woken) << "a piece of " << piece.size() << " bytes was asked for and the wait never ended";
        for (size_t k = 0; !woken && k < PsPacker::kBatchPieces; ++k)
            packer.add("wake");
        std::string here;
        PsAppendFlateAscii85(&here, piece);
        EXPECT_TRUE(taken.get() == here);
        EXPECT_EQ(packer.waitingBytes(), woken ? 0u : PsPacker::kBatchPieces * 4);
    }
}

}  // namespace
