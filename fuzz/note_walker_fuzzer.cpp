// Feeds arbitrary bytes to the note walker as if they were a note segment,
// padded to 4 and to 8. The sanitizers catch reads outside the span and
// undefined arithmetic; the checks below catch answers that cannot be right.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "VersionRecord.h"

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "note_walker_fuzzer: %s\n", what);
    std::abort();
}

// "a.b.c.d", each part a decimal number 0..65535 without leading zeros.
bool LooksLikeFileVersion(const std::string &text)
{
    int parts = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = at;
        std::uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
            if (value > 0xFFFFu) {
                return false;
            }
            ++at;
        }
        const std::size_t digits = at - start;
        if (digits == 0 || (digits > 1 && text[start] == '0')) {
            return false;
        }
        ++parts;
        if (at == text.size()) {
            return parts == 4;
        }
        if (text[at] != '.' || parts == 4) {
            return false;
        }
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const std::size_t alignment : {4, 8}) {
        const std::string version =
            kostickovna::FindVersionInNotes(std::span<const unsigned char>(data, size), alignment);
        if (version.empty()) {
            continue;
        }
        if (!LooksLikeFileVersion(version)) {
            Fail("gave a file version that is not four 16-bit parts");
        }
        // A version can only come from an owner name and a signature.
        if (bytes.find(std::string_view("Kostickovna", 12)) == std::string_view::npos
            || bytes.find("\xBD\x04\xEF\xFE") == std::string_view::npos) {
            Fail("gave a version from input without the owner or the signature");
        }
    }
    return 0;
}
