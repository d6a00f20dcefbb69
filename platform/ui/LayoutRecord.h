#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

class Behaviour;
class GameObject;
class ILayoutController;
class ILayoutElement;
class RectTransform;

// Bytes that stand for what a layout reads: equal bytes, equal layout.
class LayoutBytes {
public:
    template <class T>
    void Add(const T& value) {
        Append(&value, sizeof(T));
    }
    void Add(std::string_view text) {
        Add(text.size());
        Append(text.data(), text.size());
    }
    void Clear() { used_ = 0; }
    bool operator==(const LayoutBytes& other) const {
        return used_ == other.used_ && std::memcmp(bytes_.data(), other.bytes_.data(), used_) == 0;
    }

private:
    void Append(const void* data, size_t size) {
        if (used_ + size > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        if (size) std::memcpy(bytes_.data() + used_, data, size);
        used_ += size;
    }
    // Room kept from one reading to the next; the first `used_` bytes are this reading's.
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

// What a canvas's layout read last: each object of the tree it lays out with its parts, its
// rectangle and what its layout parts size by, in the order the layout visits them. A frame that
// reads the same is laid out already. Parts are known by instance id, never by address alone, so
// an object made where a destroyed one was is a new one.
class LayoutRecord {
public:
    // Reads the tree under `root` as it stands; true when it reads as it did at the last call.
    bool Read(RectTransform* root);

private:
    struct Part {
        int id = 0;
        const Behaviour* behaviour = nullptr;
        RectTransform* rect = nullptr;
        const ILayoutElement* element = nullptr;
        const ILayoutController* controller = nullptr;
    };
    struct Node {
        int id = 0;
        size_t firstPart = 0;
        size_t partCount = 0;
    };
    struct Reading {
        std::vector<Node> nodes;
        std::vector<Part> parts;
        LayoutBytes bytes;
    };
    void Visit(GameObject* object);

    Reading last_;
    Reading next_;
    bool read_ = false;
};

}  // namespace platform
