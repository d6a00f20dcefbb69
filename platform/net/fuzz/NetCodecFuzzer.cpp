// Feeds arbitrary bytes to the game-server message decoder. Besides crashes and sanitizer
// reports it checks that the format is canonical: whatever decodes must encode back to the very
// same bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <variant>

#include "platform/net/NetCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto decoded = platform::net::Decode(bytes);
    (void)platform::net::HexDump(bytes);
    if (!decoded) return 0;
    auto encoded = platform::net::Encode(decoded.Value());
    if (!encoded) {
        std::fprintf(stderr, "decoded message does not encode: %s\n",
                     encoded.ErrorMessage().c_str());
        std::abort();
    }
    if (encoded->size() != size || !std::equal(encoded->begin(), encoded->end(), data)) {
        std::fprintf(stderr, "message re-encodes to other bytes\n");
        std::abort();
    }
    for (const auto& value : std::visit(
             [](const auto& m) -> platform::NetArgs {
                 using M = std::decay_t<decltype(m)>;
                 if constexpr (std::is_same_v<M, platform::net::Call>)
                     return m.args;
                 else if constexpr (std::is_same_v<M, platform::net::Create>)
                     return m.initialValues;
                 else if constexpr (std::is_same_v<M, platform::net::State>)
                     return m.values;
                 else
                     return {};
             },
             decoded.Value()))
        (void)platform::DescribeValue(value);
    return 0;
}
