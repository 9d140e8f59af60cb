// The database fields of a frame shown on the screen of a card that keeps
// texts of its own (ContentFrameHost::KeepsOwnFieldTexts) read those texts,
// as they do with no database open, whatever record is current. While an
// object of this class lives, the merge texts come from the fields' preview
// texts; on paper the print command chooses.
#pragma once

class FrameObj;

class OwnFieldTexts {
public:
    explicit OwnFieldTexts(const FrameObj* frame);
    ~OwnFieldTexts();
    OwnFieldTexts(const OwnFieldTexts&) = delete;
    OwnFieldTexts& operator=(const OwnFieldTexts&) = delete;

private:
    bool set_ = false;
    bool before_ = false;
};
