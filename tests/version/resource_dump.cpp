// Reads an executable's version resource back as Windows' own readers do
// (GetFileVersionInfoW, VerQueryValueW), with its first icon group and its
// subsystem, and prints them a line each in UTF-8: what Explorer's
// properties and the taskbar will show.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Converts in two passes: the first call only measures, the second fills. With length -1 the
// measured size counts the terminating zero, so L"ab" gives size 3 and "ab\0", and the zero is
// dropped below.
std::string Utf8(const wchar_t *text, int length = -1)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back();  // the zero
    return out;
}

void Line(const std::string &name, const std::string &value)
{
    std::string line = name + ": " + value + "\n";
    // Written with fwrite as raw bytes, so the UTF-8 text reaches stdout unchanged.
    std::fwrite(line.data(), 1, line.size(), stdout);
}

std::string Version(DWORD high, DWORD low)
{
    // Each DWORD holds two 16-bit parts, high word first; for example, 0x07E80004 and 0x00010000
    // give "2024.4.1.0".
    return std::to_string(HIWORD(high)) + '.' + std::to_string(LOWORD(high)) + '.'
        + std::to_string(HIWORD(low)) + '.' + std::to_string(LOWORD(low));
}

std::string Hex(DWORD value, int digits = 0)
{
    char text[16];
    // digits is a minimum width padded with zeros, so Hex(4, 5) gives "0x00004"; the default 0
    // adds no padding.
    std::snprintf(text, sizeof text, "0x%0*lX", digits, static_cast<unsigned long>(value));
    return text;
}

// A block's children in their stored order, each with its key: a block is
// wLength, wValueLength, wType, its key, then its value and children, each
// on a 32-bit boundary.
struct Child {
    std::wstring key;
    const unsigned char *block;
};

WORD Word(const unsigned char *at)
{
    WORD value = 0;
    // Copied byte by byte, so a WORD at an odd or unaligned offset is still read safely.
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::size_t Aligned(std::size_t offset)
{
    // Rounds up to the next multiple of 4: 38 becomes 40, and 40 stays 40.
    return (offset + 3) & ~std::size_t{3};
}

// Skips the 6-byte header, then the zero-ended key, then the value, aligning after each. It then
// steps from child to child by each child's own wLength, rounded up to 4. A wType of 1 marks text,
// whose wValueLength counts 2-byte characters. For the key VS_VERSION_INFO, 6 + 32 bytes aligns to
// 40, and a 52-byte value moves on to 92.
std::vector<Child> Children(const unsigned char *block)
{
    const std::size_t length = Word(block);
    const std::size_t valueLength = Word(block + 2);
    const bool text = Word(block + 4) == 1;
    std::size_t at = 6;
    // The key scan stops at the block's own length even if no zero is found.
    while (at + 2 <= length && Word(block + at) != 0)
        at += 2;
    at = Aligned(at + 2);
    at = Aligned(at + (text ? valueLength * 2 : valueLength));
    std::vector<Child> children;
    // A zero wLength ends the walk; otherwise the offset would never advance.
    while (at + 6 < length && Word(block + at) != 0) {
        const unsigned char *child = block + at;
        // The key is copied from child+6 up to its zero.
        children.push_back({reinterpret_cast<const wchar_t *>(child + 6), child});
        at = Aligned(at + Word(child));
    }
    return children;
}

// The pixel sizes of the first icon group among the module's resources.
BOOL CALLBACK FirstGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    *reinterpret_cast<LPWSTR *>(found) = name;
    // FALSE stops the enumeration, so only the first group name is kept.
    return FALSE;
}

#pragma pack(push, 2)
// Packed to 2-byte alignment so each entry takes 14 bytes, the stride used below after the group's
// 6-byte header.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void PrintIcons(const wchar_t *path)
{
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    LPWSTR first = nullptr;
    if (module)
        EnumResourceNamesW(module, MAKEINTRESOURCEW(14), FirstGroup,
                           reinterpret_cast<LONG_PTR>(&first));
    if (!first) {
        Line("Icon", "none");
        return;
    }
    HRSRC group = FindResourceW(module, first, MAKEINTRESOURCEW(14));
    const auto *bytes =
        static_cast<const unsigned char *>(LockResource(LoadResource(module, group)));
    // The header is three WORDs: reserved, type and count.
    const WORD count = *reinterpret_cast<const WORD *>(bytes + 4);
    std::string sizes;
    for (WORD i = 0; i < count; ++i) {
        const auto *entry =
            reinterpret_cast<const GroupEntry *>(bytes + 6 + i * sizeof(GroupEntry));
        // A stored width of 0 means 256 pixels.
        const int side = entry->width == 0 ? 256 : entry->width;
        sizes += (i ? " " : "") + std::to_string(side);
    }
    // A numeric resource ID is printed as its number, a string name as its text.
    const std::string name = IS_INTRESOURCE(first)
        ? std::to_string(reinterpret_cast<std::uintptr_t>(first))
        : Utf8(first);
    Line("Icon " + name, sizes);
}

void PrintSubsystem(const wchar_t *path)
{
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS64 nt{};
    DWORD got = 0;
    // Each step runs only if the previous one succeeded; e_lfanew gives the file offset of the NT
    // headers.
    bool read = file != INVALID_HANDLE_VALUE && ReadFile(file, &dos, sizeof dos, &got, nullptr)
        && SetFilePointer(file, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER
        && ReadFile(file, &nt, sizeof nt, &got, nullptr) && got == sizeof nt;
    // The handle is closed whether or not the reads succeeded.
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!read) {
        Line("Subsystem", "unreadable");
        return;
    }
    const WORD subsystem = nt.OptionalHeader.Subsystem;
    Line("Subsystem",
         subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI       ? "GUI"
             : subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI ? "console"
                                                        : std::to_string(subsystem));
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    // Exit codes: 2 for bad usage, 1 when there is no version resource, 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_dump PROGRAM.exe\n");
        return 2;
    }
    const wchar_t *path = argv[1];
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, info.data())) {
        Line("Version resource", "none");
        return 1;
    }
    void *value = nullptr;
    UINT length = 0;
    // "\\" asks for the fixed part; the length check rejects a part shorter than VS_FIXEDFILEINFO.
    if (VerQueryValueW(info.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        Line("Signature", Hex(fixed->dwSignature));
        Line("File version", Version(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
        Line("Product version", Version(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
        Line("Flags mask", Hex(fixed->dwFileFlagsMask));
        Line("Flags", Hex(fixed->dwFileFlags));
        // Padded to 5 digits, so a small value such as 0x4 prints as 0x00004.
        Line("OS", Hex(fixed->dwFileOS, 5));
        Line("Type", Hex(fixed->dwFileType));
        Line("Subtype", Hex(fixed->dwFileSubtype));
    } else {
        Line("Fixed file information", "none");
    }
    // Every block and key as stored; each string read back by its path.
    for (const Child &top : Children(info.data())) {
        Line("Block", Utf8(top.key.c_str()));
        if (top.key == L"VarFileInfo"
            && VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length)) {
            // Each 4-byte entry is a language WORD and a code page WORD; the bytes 09 04 B0 04
            // print as "0x0409 1200".
            for (UINT at = 0; at + 4 <= length; at += 4) {
                const auto *pair = static_cast<const unsigned char *>(value) + at;
                Line("Translation", Hex(Word(pair), 4) + " " + std::to_string(Word(pair + 2)));
            }
        }
        if (top.key != L"StringFileInfo")
            continue;
        for (const Child &table : Children(top.block)) {
            Line("String table", Utf8(table.key.c_str()));
            for (const Child &string : Children(table.block)) {
                // Builds a path such as \StringFileInfo\<table key>\<string key>, so the value is
                // read back the way Windows' own reader finds it.
                const std::wstring query = L"\\StringFileInfo\\" + table.key + L"\\" + string.key;
                if (!VerQueryValueW(info.data(), query.c_str(), &value, &length)) {
                    Line(Utf8(string.key.c_str()), "(unreadable)");
                    continue;
                }
                // The length counts characters, the zero among them.
                std::wstring text(static_cast<const wchar_t *>(value), length);
                // Any zeros at the end, however many, are trimmed before printing.
                while (!text.empty() && text.back() == L'\0')
                    text.pop_back();
                Line(Utf8(string.key.c_str()), "\"" + Utf8(text.c_str()) + "\"");
            }
        }
    }
    PrintIcons(path);
    PrintSubsystem(path);
    return 0;
}
