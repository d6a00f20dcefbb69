#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Which slots of a pool are idle, a bit each. The first idle slot is found by reading these
// words rather than the pooled objects: in a crowded pool the first idle object can lie behind
// hundreds of busy ones, each a read of memory of its own.
class IdleSlots {
public:
    static constexpr size_t kNone = SIZE_MAX;

    // Room for `slots` slots, so that marking allocates nothing; new slots are busy.
    void Cover(size_t slots) {
        const size_t words = (slots + 63) / 64;
        if (words > words_.size()) words_.resize(words, 0);
    }
    void Mark(size_t slot, bool idle) {
        const size_t word = slot / 64;
        if (word >= words_.size()) {
            if (!idle) return;
            words_.resize(word + 1, 0);
        }
        const uint64_t bit = uint64_t{1} << (slot % 64);
        if (idle)
            words_[word] |= bit;
        else
            words_[word] &= ~bit;
    }
    void Clear() {
        for (uint64_t& word : words_) word = 0;
    }
    // The pool's first idle slot, kNone when none is (the pool then grows): by the marks, a mark
    // whose object `isIdle` no longer finds idle (taken other than through the pool, or gone)
    // being dropped; then by the objects themselves, should one have gone idle unmarked.
    template <class Objects, class IsIdle>
    size_t FirstIdle(const Objects& objects, IsIdle isIdle) {
        for (size_t i = First(); i != kNone; i = First()) {
            if (i < objects.size() && isIdle(objects[i])) return i;
            Mark(i, false);
        }
        for (size_t i = 0; i < objects.size(); ++i)
            if (isIdle(objects[i])) return i;
        return kNone;
    }

private:
    size_t First() const {
        for (size_t w = 0; w < words_.size(); ++w)
            if (words_[w]) return w * 64 + static_cast<size_t>(std::countr_zero(words_[w]));
        return kNone;
    }

    std::vector<uint64_t> words_;
};
