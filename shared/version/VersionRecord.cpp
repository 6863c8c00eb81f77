// Finds the version note in an ELF executable, from memory or from a file.
// The same walk serves both through ByteSource, so every read, whichever the
// origin, goes through one bounds check. Offsets and sizes come straight from
// the file and are not trusted: all arithmetic on them is done in 64 bits on
// values that are first checked against what is really there.
#include "VersionRecord.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "VersionNote.h"

namespace kostickovna {
namespace {

namespace note = version_note;

// ELF constants this reader needs; <elf.h> is not on every system the game
// is built on.
constexpr unsigned char kElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kIdentSize = 16;
constexpr std::size_t kIdentClass = 4;
constexpr std::size_t kIdentData = 5;
constexpr std::size_t kIdentVersion = 6;
constexpr unsigned char kClass32 = 1;
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kDataLittleEndian = 1;
constexpr unsigned char kCurrentVersion = 1;
constexpr std::uint32_t kSectionTypeNote = 7;  // SHT_NOTE
constexpr std::uint32_t kSegmentTypeNote = 4;  // PT_NOTE
constexpr std::size_t kHeaderSize32 = 52;
constexpr std::size_t kHeaderSize64 = 64;
constexpr std::uint64_t kSectionHeaderSize32 = 40;
constexpr std::uint64_t kSectionHeaderSize64 = 64;
constexpr std::uint64_t kProgramHeaderSize32 = 32;
constexpr std::uint64_t kProgramHeaderSize64 = 56;
constexpr std::uint64_t kNoteHeaderSize = 12;

// Real note sections hold a few hundred bytes; a larger one is not worth
// reading, and the cap bounds what a hostile file can make us allocate.
constexpr std::uint64_t kMaxNoteBytes = std::uint64_t{1} << 20;

// Little-endian loads; callers have checked that the bytes are there.
std::uint16_t LoadU16(const unsigned char *at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}
std::uint32_t LoadU32(const unsigned char *at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
        | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint64_t LoadU64(const unsigned char *at)
{
    return static_cast<std::uint64_t>(LoadU32(at))
        | static_cast<std::uint64_t>(LoadU32(at + 4)) << 32;
}

// Where the bytes come from. Bytes() hands out the `size` bytes at `offset`
// only when all of them exist; the view lasts until the next call.
class ByteSource {
public:
    virtual std::uint64_t Size() const = 0;
    virtual std::optional<std::span<const unsigned char>> Bytes(std::uint64_t offset,
                                                                std::uint64_t size) = 0;

protected:
    ~ByteSource() = default;
    bool Holds(std::uint64_t offset, std::uint64_t size) const
    {
        return offset <= Size() && size <= Size() - offset;
    }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::optional<std::span<const unsigned char>> Bytes(std::uint64_t offset,
                                                        std::uint64_t size) override
    {
        if (!Holds(offset, size)) {
            return std::nullopt;
        }
        return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    }

private:
    std::span<const unsigned char> bytes_;
};

// Reads on demand, so a large executable costs a few small reads. `size` is
// the size seen when the file was opened; if the file shrinks afterwards the
// short read is a failure like any other.
class FileSource final : public ByteSource {
public:
    FileSource(std::ifstream &file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    std::optional<std::span<const unsigned char>> Bytes(std::uint64_t offset,
                                                        std::uint64_t size) override
    {
        constexpr auto kMaxOffset =
            static_cast<std::uint64_t>(std::numeric_limits<std::streamoff>::max());
        if (!Holds(offset, size) || size > kMaxNoteBytes || offset > kMaxOffset) {
            return std::nullopt;
        }
        buffer_.resize(static_cast<std::size_t>(size));
        file_.clear();  // an earlier failed read must not poison this one
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(reinterpret_cast<char *>(buffer_.data()), static_cast<std::streamsize>(size));
        if (!file_ || static_cast<std::uint64_t>(file_.gcount()) != size) {
            return std::nullopt;
        }
        return std::span<const unsigned char>(buffer_);
    }

private:
    std::ifstream &file_;
    std::uint64_t size_;
    std::vector<unsigned char> buffer_;
};

// A table of fixed-size entries (section or program headers) as the ELF
// header describes it.
struct Table {
    std::uint64_t offset = 0;
    std::uint64_t entrySize = 0;
    std::uint64_t count = 0;
};

struct ElfLayout {
    bool is64 = false;
    Table sections;
    Table segments;
};

std::optional<ElfLayout> ReadElfHeader(ByteSource &source)
{
    const auto ident = source.Bytes(0, kIdentSize);
    if (!ident || std::memcmp(ident->data(), kElfMagic, sizeof kElfMagic) != 0) {
        return std::nullopt;
    }
    const unsigned char elfClass = (*ident)[kIdentClass];
    if ((elfClass != kClass32 && elfClass != kClass64) || (*ident)[kIdentData] != kDataLittleEndian
        || (*ident)[kIdentVersion] != kCurrentVersion) {
        return std::nullopt;
    }

    ElfLayout layout;
    layout.is64 = elfClass == kClass64;
    const auto header = source.Bytes(0, layout.is64 ? kHeaderSize64 : kHeaderSize32);
    if (!header) {
        return std::nullopt;
    }
    const unsigned char *h = header->data();
    if (layout.is64) {
        layout.segments = {LoadU64(h + 32), LoadU16(h + 54), LoadU16(h + 56)};
        layout.sections = {LoadU64(h + 40), LoadU16(h + 58), LoadU16(h + 60)};
    } else {
        layout.segments = {LoadU32(h + 28), LoadU16(h + 42), LoadU16(h + 44)};
        layout.sections = {LoadU32(h + 32), LoadU16(h + 46), LoadU16(h + 48)};
    }
    return layout;
}

// The whole table must lie inside the image; a table that does not is
// corrupt, so none of its entries is believed. Counts and entry sizes are
// 16-bit, so their product cannot overflow; the sum is checked.
bool TableFits(const ByteSource &source, const Table &table, std::uint64_t minimumEntrySize)
{
    if (table.count == 0 || table.entrySize < minimumEntrySize) {
        return false;
    }
    const std::uint64_t span = table.count * table.entrySize;
    return table.offset <= source.Size() && span <= source.Size() - table.offset;
}

std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

FixedFileInfo DecodeFixedFileInfo(const unsigned char *words)
{
    FixedFileInfo info;
    std::uint32_t *const fields[note::kWordCount] = {
        &info.dwSignature,     &info.dwStrucVersion,     &info.dwFileVersionMS,
        &info.dwFileVersionLS, &info.dwProductVersionMS, &info.dwProductVersionLS,
        &info.dwFileFlagsMask, &info.dwFileFlags,        &info.dwFileOS,
        &info.dwFileType,      &info.dwFileSubtype,      &info.dwFileDateMS,
        &info.dwFileDateLS,
    };
    for (std::size_t i = 0; i < note::kWordCount; ++i) {
        *fields[i] = LoadU32(words + 4 * i);
    }
    return info;
}

// Walks the notes packed in `notes`, padded to `alignment` (4 or 8). A note
// whose declared sizes run past the end ends the walk: what follows cannot
// be located.
std::optional<FixedFileInfo> FindInNotes(std::span<const unsigned char> notes,
                                         std::uint64_t alignment)
{
    const std::uint64_t size = notes.size();
    std::uint64_t at = 0;
    // Each step moves by at least a note header, and every value below is at
    // most size + 2^33, far from overflowing 64 bits.
    while (at <= size && size - at >= kNoteHeaderSize) {
        const unsigned char *header = notes.data() + at;
        const std::uint64_t ownerSize = LoadU32(header);
        const std::uint64_t descriptorSize = LoadU32(header + 4);
        const std::uint32_t type = LoadU32(header + 8);
        const std::uint64_t ownerAt = at + kNoteHeaderSize;
        const std::uint64_t descriptorAt = ownerAt + AlignUp(ownerSize, alignment);
        if (descriptorAt > size || descriptorSize > size - descriptorAt) {
            return std::nullopt;
        }
        if (ownerSize == note::kOwnerSize && type == note::kType
            && descriptorSize == note::kDescriptorSize
            && std::memcmp(notes.data() + ownerAt, note::kOwner, note::kOwnerSize) == 0) {
            const FixedFileInfo info = DecodeFixedFileInfo(notes.data() + descriptorAt);
            if (info.dwSignature == note::kSignature) {
                return info;
            }
        }
        at = descriptorAt + AlignUp(descriptorSize, alignment);
    }
    return std::nullopt;
}

// Notes in a section or segment aligned to 8 are padded to 8 (as
// .note.gnu.property is); all others to 4, whatever the header claims.
std::optional<FixedFileInfo> FindInNoteArea(ByteSource &source, std::uint64_t offset,
                                            std::uint64_t size, std::uint64_t alignment)
{
    if (size < kNoteHeaderSize || size > kMaxNoteBytes) {
        return std::nullopt;
    }
    const auto notes = source.Bytes(offset, size);
    if (!notes) {
        return std::nullopt;
    }
    return FindInNotes(*notes, alignment == 8 ? 8 : 4);
}

// Where a header table entry keeps what the note search needs. Section and
// program headers hold the same facts at different places, per class.
struct NoteEntryFields {
    std::uint64_t entrySize;
    std::uint32_t noteType;
    unsigned typeAt, offsetAt, sizeAt, alignAt;
};

constexpr NoteEntryFields kSectionFields32{kSectionHeaderSize32, kSectionTypeNote, 4, 16, 20, 32};
constexpr NoteEntryFields kSectionFields64{kSectionHeaderSize64, kSectionTypeNote, 4, 24, 32, 48};
constexpr NoteEntryFields kSegmentFields32{kProgramHeaderSize32, kSegmentTypeNote, 0, 4, 16, 28};
constexpr NoteEntryFields kSegmentFields64{kProgramHeaderSize64, kSegmentTypeNote, 0, 8, 32, 48};

std::optional<FixedFileInfo> FindInTable(ByteSource &source, const Table &table, bool is64,
                                         const NoteEntryFields &fields)
{
    if (!TableFits(source, table, fields.entrySize)) {
        return std::nullopt;
    }
    const auto word = [is64](const unsigned char *at) -> std::uint64_t {
        return is64 ? LoadU64(at) : LoadU32(at);
    };
    for (std::uint64_t i = 0; i < table.count; ++i) {
        const auto entry = source.Bytes(table.offset + i * table.entrySize, table.entrySize);
        if (!entry) {
            return std::nullopt;
        }
        const unsigned char *e = entry->data();
        if (LoadU32(e + fields.typeAt) != fields.noteType) {
            continue;
        }
        if (auto info = FindInNoteArea(source, word(e + fields.offsetAt), word(e + fields.sizeAt),
                                       word(e + fields.alignAt))) {
            return info;
        }
    }
    return std::nullopt;
}

// Sections first: they are what a linked executable normally has. The
// program headers are the fallback for files whose section headers were
// stripped or damaged; the loader needs those, so they are always there.
// Extended numbering (more than 65279 sections) is not followed: such a
// table counts as empty here.
std::optional<FixedFileInfo> FindVersionRecord(ByteSource &source)
{
    const auto layout = ReadElfHeader(source);
    if (!layout) {
        return std::nullopt;
    }
    const bool is64 = layout->is64;
    if (auto info = FindInTable(source, layout->sections, is64,
                                is64 ? kSectionFields64 : kSectionFields32)) {
        return info;
    }
    return FindInTable(source, layout->segments, is64, is64 ? kSegmentFields64 : kSegmentFields32);
}

}  // namespace

std::optional<FixedFileInfo> ParseVersionRecord(std::span<const unsigned char> executableBytes)
{
    MemorySource source(executableBytes);
    return FindVersionRecord(source);
}

std::string FormatFileVersion(const FixedFileInfo &info)
{
    const auto part = [](std::uint32_t half) { return std::to_string(half & 0xFFFFu); };
    return part(info.dwFileVersionMS >> 16) + '.' + part(info.dwFileVersionMS) + '.'
        + part(info.dwFileVersionLS >> 16) + '.' + part(info.dwFileVersionLS);
}

std::string ReadProgramVersionFrom(const std::string &executablePath)
{
    try {
        // Only regular files: opening a FIFO for reading would block until
        // someone writes to it, and a directory has nothing to read.
        std::error_code error;
        if (!std::filesystem::is_regular_file(executablePath, error)) {
            return {};
        }
        const std::uintmax_t size = std::filesystem::file_size(executablePath, error);
        if (error) {
            return {};
        }
        std::ifstream file(executablePath, std::ios::binary);
        if (!file) {
            return {};
        }
        FileSource source(file, size);
        if (const auto info = FindVersionRecord(source)) {
            return FormatFileVersion(*info);
        }
    } catch (...) {
        // A missing version is shown as empty; there is nobody to tell.
    }
    return {};
}

std::string ReadRunningProgramVersion()
{
    return ReadProgramVersionFrom("/proc/self/exe");
}

}  // namespace kostickovna
