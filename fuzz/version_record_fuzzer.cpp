// Feeds arbitrary bytes to the version-record parser as if they were an
// executable image. The sanitizers catch reads outside the span and undefined
// arithmetic; the checks below catch answers that cannot be right.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "VersionRecord.h"

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "version_record_fuzzer: %s\n", what);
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
    const auto info = kostickovna::ParseVersionRecord(std::span<const unsigned char>(data, size));
    if (!info) {
        return 0;
    }
    if (info->dwSignature != 0xFEEF04BDu) {
        Fail("accepted a record without the VS_FIXEDFILEINFO signature");
    }
    if (!LooksLikeFileVersion(kostickovna::FormatFileVersion(*info))) {
        Fail("formatted a file version that is not four 16-bit parts");
    }
    return 0;
}
