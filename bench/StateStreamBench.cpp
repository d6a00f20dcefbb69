// Cost of the fighters' position stream on a copy: one state as it arrives (40 bytes: position
// and velocity), decoded as the connection decodes it, then read by the copy's stream, which takes
// it as its new target. Reports the bytes of a state on the wire, and allocations per state next
// to the time.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/MessageMix.h"
#include "fighters/OpponentInstance.h"
#include "match/NetworkSync.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkView.h"

namespace {

using namespace platform;

std::vector<uint8_t> StateBytes(double timestamp) {
    return net::Encode(net::State{2000, timestamp, {Vector3{12.5f, 3.25f, 0}, Vector3{3, -1, 0}}})
        .Value();
}

void BM_StateDecode(benchmark::State& state) {
    std::vector<uint8_t> bytes = StateBytes(512.25);
    uint64_t allocations = 0;
    net::DecodedMessage decoded;
    for (auto _ : state) {
        uint64_t before = AllocationCount();
        auto read = net::DecodeInto(bytes, decoded);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(decoded);
        allocations += AllocationCount() - before;
    }
    state.counters["bytes_per_state"] = static_cast<double>(bytes.size());
    state.counters["allocs_per_state"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StateDecode);

// Decode and the copy's read, as the network hands a state to the copy.
void BM_StateDecodeAndApply(benchmark::State& state) {
    Engine engine;
    GameObject* object = GameObject::Create("copy");
    object->AddComponent<NetworkView>();
    auto* instance = object->AddComponent<OpponentInstance>();
    auto* sync = object->AddComponent<NetworkSync>();
    sync->_instance = instance;
    engine.Tick();
    NetworkBehaviour* reader = sync;
    // Fresh stamps, so that every state is newer than the last and is taken.
    std::vector<std::vector<uint8_t>> messages;
    for (int i = 0; i < 4096; ++i) messages.push_back(StateBytes(100.0 + i * 0.1));
    size_t next = 0;
    double base = 0;
    uint64_t allocations = 0;
    // As the connection reads them: decoded into storage kept from one to the next, the values
    // lent to the copy's stream and given back.
    net::DecodedMessage decoded;
    for (auto _ : state) {
        if (next == messages.size()) {
            // Start the stamps over from a later base.
            state.PauseTiming();
            base += 1000;
            for (size_t i = 0; i < messages.size(); ++i)
                messages[i] = StateBytes(100.0 + base + static_cast<double>(i) * 0.1);
            next = 0;
            state.ResumeTiming();
        }
        uint64_t before = AllocationCount();
        (void)net::DecodeInto(messages[next++], decoded);
        net::State& received = decoded.state;
        NetStream stream = NetStream::ForReading(std::move(received.values));
        reader->OnSerializeNetworkView(stream, NetMessageInfo{received.timestamp, received.viewId});
        received.values = stream.TakeValues();
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(sync->target);
    state.counters["allocs_per_state"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StateDecodeAndApply);

BENCHMARK(bench::BM_DecodeMix)->Name("BM_DecodeMix");

}  // namespace
