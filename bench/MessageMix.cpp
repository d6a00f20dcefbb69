/*
 * Builds a fixed set of 100 encoded network messages, then times decoding them in a loop and
 * counts the allocations of the position states alone. The set holds two parallel vectors, the
 * bytes and a flag for states, so the loop knows a state before it decodes one. A single decoded
 * object is reused throughout and meets the whole set once before timing starts.
 */
#include "bench/MessageMix.h"

#include <cstdint>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/net/NetCodec.h"

namespace bench {

namespace {

using namespace platform;

std::vector<uint8_t> Bytes(const net::Message& message) {
    return net::Encode(message).Value();
}

// The values are positional, so each must keep its place; lists and objects travel as JSON text
// inside strings.
NetArgs CreateValues() {
    return {"Copy3",
            103,
            "",
            "[]",
            3,
            "[]",
            R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":-1}])",
            "[]",
            1,
            1,
            1,
            0,
            0,
            "",
            R"({"jumpData":[8,6],"canClimb":true})",
            R"([{"Type":1,"value":10}])",
            0,
            1,
            1,
            1,
            "Copy3 slot",
            0,
            0,
            "",
            0};
}

struct Mix {
    std::vector<std::vector<uint8_t>> messages;
    std::vector<bool> isState;
};

// Each block of five is four states and one other message, picked by the block number i / 5; the
// cases cover 0 to 19. For i = 39 the block is 7, so a CREATE is added for copy 2001 + 39 % 15 =
// 2010.
Mix MakeMix() {
    Mix mix;
    // Fills both vectors together, so an index means the same message in each.
    auto add = [&](const net::Message& m) {
        mix.messages.push_back(Bytes(m));
        mix.isState.push_back(std::holds_alternative<net::State>(m));
    };
    double t = 500;
    for (int i = 0; i < 100; ++i, t += 0.004) {
        uint32_t copy = 2001 + static_cast<uint32_t>(i % 15);
        if (i % 5 != 4) {
            add(net::State{copy, t, {Vector3{0.5f * i, 0.05f, 0}, Vector3{1.2f, 0, 0}}});
            continue;
        }
        switch ((i / 5) % 20) {
            case 0:
            case 4:
            case 8:
            case 12:
            case 15:
            case 18:
                add(net::Call{copy,
                              "RequestTechnique",
                              t,
                              {12, 9, Vector2{2, 3}, Vector2{-1, 0}, 1, 2, -1, 30,
                               std::vector<int32_t>{1, 2}, 0}});
                break;
            case 1:
            case 5:
            case 9:
            case 16:
                add(net::Call{copy, "EnableAura", t, {true}});
                break;
            case 2:
            case 10:
            case 17:
                add(net::Call{1000, "SyncTileDamage", t, {Vector3{3, -2, 0}, 0.5f}});
                break;
            case 3:
            case 11:
            case 19:
                add(net::Call{
                    1000, "ChatMessage", t, {"Copy3: nice shot, see you in the next round"}});
                break;
            case 6:
            case 13:
                add(net::Destroy{copy, t});
                break;
            case 7:
                add(net::Create{
                    copy, net::Ownership::Copy, "Player", t, {1, 0.05f, 0}, CreateValues()});
                break;
            case 14:
                add(net::TimeReply{t - 0.05, t});
                break;
        }
    }
    return mix;
}

}  // namespace

void BM_DecodeMix(benchmark::State& state) {
    const Mix mix = MakeMix();
    size_t next = 0;
    uint64_t stateAllocations = 0;
    int64_t states = 0;
    // As the connection decodes: into storage kept from one message to the next.
    net::DecodedMessage decoded;
    // The bound repeats MakeMix's message count and must not exceed it.
    for (int i = 0; i < 100; ++i)
        (void)net::DecodeInto(mix.messages[static_cast<size_t>(i)], decoded);
    for (auto _ : state) {
        const bool isState = mix.isState[next];
        uint64_t before = isState ? AllocationCount() : 0;
        auto read = net::DecodeInto(mix.messages[next], decoded);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(decoded);
        if (isState) {
            stateAllocations += AllocationCount() - before;
            ++states;
        }
        if (++next == mix.messages.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // Divides by the states decoded, not by the iterations: 100 iterations from the start count
    // 80.
    state.counters["allocs/STATE"] =
        states ? static_cast<double>(stateAllocations) / static_cast<double>(states) : 0;
}

}  // namespace bench
