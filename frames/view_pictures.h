// The pictures the window draws from. A picture of many more pixels than
// its place on the screen shows (a phone's photograph in a frame of two
// inches) is brought down once to the pixels it covers there, each the
// mean of the pixels it stands for, and the window draws that copy: the
// copy is kept by what the picture holds and the pixels it was made at, so
// that a repaint, a scroll or another frame holding the same picture (a
// pasted copy) draws it again without the picture itself, and a zoom that
// asks for other pixels makes it anew.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "graphics/dib_handle.h"
#include "platform/gdi_types.h"

class ViewPictures {
public:
    struct Copy {
        Copy() = default;
        ~Copy()
        {
            DibHandleFree(&picture);
            DibHandleFree(&mask);
        }
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        // 24 bits; with a mask of one bit, a pixel that stands mostly for
        // the key colour is the key colour; graded, the mean of all.
        DibHandle picture = nullptr;
        // One bit, white where the picture shows the key colour; graded,
        // grey: the mean of what the pixels it stands for leave out. Null
        // for a copy made without one.
        DibHandle mask = nullptr;
        bool graded = false;
    };

    // The one the window's frames draw through.
    static ViewPictures& Shared();

    // The copy made of the picture known by `key` at width x height pixels
    // (with its mask of `maskKey` when masked, graded or of one bit); null
    // when none is kept.
    std::shared_ptr<const Copy> Find(uint64_t key, bool masked, ColorRef maskKey, int32_t width, int32_t height,
                                     bool graded = false);
    // The same, made from picture when none is kept; null when the picture
    // has no more pixels than that across and down (it is drawn as it is)
    // or the copy cannot be made. With `grades` (how much of each pixel
    // is left out: a grey graded mask, or the mask of one bit, white where
    // left out) the copy's mask is graded: a target that lays a picture
    // through one then shows, for each of its pixels, as much of what lies
    // beneath as the pixels it stands for do on paper. `keyGrades` grades
    // it by the share of the key colour among them, as a mask of one bit
    // made from the picture by that key would.
    std::shared_ptr<const Copy> Get(DibHandle picture, uint64_t key, bool masked, ColorRef maskKey, int32_t width,
                                    int32_t height, DibHandle grades = nullptr, bool keyGrades = false);
    void Clear();

private:
    std::shared_ptr<const Copy> Keep(uint64_t key, bool masked, ColorRef maskKey, bool graded, int32_t width,
                                     int32_t height, std::shared_ptr<const Copy> copy);

    struct Entry {
        uint64_t key;
        bool masked;
        ColorRef maskKey;
        bool graded;
        int32_t width;
        int32_t height;
        std::shared_ptr<const Copy> copy;
        uint64_t bytes;
    };
    // The pictures of a few pages at a few zooms.
    static constexpr size_t kKept = 64;
    static constexpr uint64_t kKeptBytes = 64ull << 20;

    std::mutex mutex_;
    // The latest first.
    std::list<Entry> kept_;
    uint64_t bytes_ = 0;
};

// picture brought down to width x height pixels of 24 bits, each the mean
// of the pixels it stands for; with key, the key colour where more than
// half of them are of it, else the mean of the others. With keyShare (and
// key), the mean is of all of them and *keyShare is set to a grey copy of
// the same size, each pixel the share of the key colour among the pixels
// it stands for. Null for an empty picture, a size larger than the
// picture's, or no memory.
DibHandle DibHandleReduced(DibHandle picture, int32_t width, int32_t height, const ColorRef* key,
                           DibHandle* keyShare = nullptr);
