// The states a metafile writer's saveDc kept: each holds the object slots
// then selected (pen, brush, font) and what the writer needs back with
// them. An object a slot of a kept state still names is not deleted.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

template <class Saved>
class SavedDcStates {
public:
    using Slot = decltype(Saved::selection.pen);

    void Push(const Saved& state) { states_.push_back(state); }

    bool Holds(Slot slot) const
    {
        return std::any_of(states_.begin(), states_.end(), [slot](const Saved& s) {
            return s.selection.pen == slot || s.selection.brush == slot || s.selection.font == slot;
        });
    }

    // Takes off the states down to the one restoreDc(level) goes back to (a
    // negative level counts back from the newest) and returns it, with how
    // many states went in *popped and their slots added to *dropped. Nothing
    // changes when no kept state has that level.
    std::optional<Saved> Pop(int32_t level, int32_t* popped, std::vector<Slot>* dropped)
    {
        const int32_t count = int32_t(states_.size());
        const int32_t target = level < 0 ? count + level + 1 : level;
        if (target < 1 || target > count)
            return std::nullopt;
        for (int32_t i = target - 1; i < count; ++i) {
            const auto& s = states_[size_t(i)].selection;
            dropped->insert(dropped->end(), {s.pen, s.brush, s.font});
        }
        const Saved back = states_[size_t(target - 1)];
        states_.resize(size_t(target - 1));
        *popped = count - target + 1;
        return back;
    }

private:
    std::vector<Saved> states_;
};
