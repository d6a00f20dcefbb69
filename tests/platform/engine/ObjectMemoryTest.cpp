#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectMemory.h"
#include "tests/support/TestEngine.h"

using namespace platform;

namespace {

uintptr_t Address(void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(ObjectMemory, NewObjectsSitSideBySideAndFreedMemoryGoesToTheNextOfItsSize) {
    object_memory::Pool pool;
    const uintptr_t grain = alignof(std::max_align_t);
    void* a = pool.Allocate(200);
    void* b = pool.Allocate(24);
    void* c = pool.Allocate(200);
    for (void* p : {a, b, c}) EXPECT_EQ(Address(p) % grain, 0u);
    // Made one after another, whatever their sizes: adjacent.
    EXPECT_EQ(Address(b), Address(a) + 208);
    EXPECT_EQ(Address(c), Address(b) + 32);
    pool.Free(a, 200);
    // Another size does not take it; the same size class does.
    void* small = pool.Allocate(16);
    EXPECT_NE(small, a);
    void* again = pool.Allocate(193);
    EXPECT_EQ(again, a);
    EXPECT_EQ(pool.CurrentUsage().liveObjects, 4u);
    // Past the largest pooled size: the general heap, given back there.
    void* large = pool.Allocate(64 * 1024);
    ASSERT_NE(large, nullptr);
    pool.Free(large, 64 * 1024);
    // A block of 2 MB holds what fits beside the four above (1,023 more); the next starts another.
    std::vector<void*> many;
    while (pool.CurrentUsage().blocks < 2) many.push_back(pool.Allocate(2048));
    EXPECT_EQ(many.size(), 1024u);
    for (void* p : many) pool.Free(p, 2048);
    for (auto [p, size] : {std::pair{again, 193}, {b, 24}, {c, 200}, {small, 16}})
        pool.Free(p, static_cast<size_t>(size));
    EXPECT_EQ(pool.CurrentUsage().liveObjects, 0u);
}

class SmallPart : public Behaviour {
    int value_ = 1;
};
class LargePart : public Behaviour {
    std::array<char, 1500> bytes_{};
};
class HugePart : public Behaviour {
    std::array<char, 8192> bytes_{};
};

class ObjectMemoryEngineTest : public testing_support::EngineTest {};

// Each destroyed object and part goes back under its own size (a wrong size would strand it in
// another class and the next round would need new blocks).
TEST_F(ObjectMemoryEngineTest, DestroyedObjectsComeBackAndLaterRoundsNeedNoNewBlocks) {
    const auto before = object_memory::CurrentUsage();
    size_t blocksAfterFirst = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < 500; ++i) {
            GameObject* object = GameObject::Create("Piece");
            object->AddComponent<SmallPart>();
            object->AddComponent<LargePart>();
            if (i % 100 == 0) object->AddComponent<HugePart>();
            GameObject::Create("Child", &object->transform)->AddComponent<SmallPart>();
            objects.push_back(object);
        }
        if (object_memory::Packed()) {
            EXPECT_GE(object_memory::CurrentUsage().liveObjects, before.liveObjects + 500 * 5);
        }
        for (GameObject* object : objects) GameObject::Destroy(object);
        engine().Tick(1.0 / 60);
        const auto now = object_memory::CurrentUsage();
        EXPECT_EQ(now.liveObjects, before.liveObjects) << "round " << round;
        if (round == 0) blocksAfterFirst = now.blocks;
        EXPECT_EQ(now.blocks, blocksAfterFirst) << "round " << round;
    }
}

}  // namespace
