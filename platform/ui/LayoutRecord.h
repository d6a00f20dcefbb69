#pragma once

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
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    }
    void Add(std::string_view text) {
        Add(text.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    void Clear() { bytes_.clear(); }
    bool operator==(const LayoutBytes& other) const { return bytes_ == other.bytes_; }

private:
    std::vector<uint8_t> bytes_;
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
