// Feeds arbitrary bytes to the game-server message decoder. Besides crashes and sanitizer
// reports it checks that the format is canonical: whatever decodes must encode back to the very
// same bytes. A HELLO or WELCOME of another version is read as far as its version only, so of
// those the kind and version must come back, and the message must decode again to itself.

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
    auto again = platform::net::Decode(encoded.Value());
    if (!again || !(again.Value() == decoded.Value())) {
        std::fprintf(stderr, "re-encoded message does not decode to itself\n");
        std::abort();
    }
    const bool otherVersion = std::visit(
        [](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, platform::net::Hello> ||
                          std::is_same_v<M, platform::net::Welcome>)
                return m.protocolVersion != platform::net::kProtocolVersion;
            else
                return false;
        },
        decoded.Value());
    // The kind and the version.
    constexpr size_t kVersionPrefix = 3;
    const size_t compared = otherVersion ? kVersionPrefix : size;
    if ((otherVersion ? encoded->size() < compared : encoded->size() != size) ||
        !std::equal(data, data + compared, encoded->begin())) {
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
