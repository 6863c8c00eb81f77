// Writes the seed corpus for fuzzing ParseVersionRecord into the folder
// given as the only argument. The seeds are committed in corpus/; run this
// only to remake them:
//   kostickovna_version_seed_writer tests/version/corpus
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ElfImageBuilder.h"

namespace {

bool Write(const std::string &folder, const char *name, const std::vector<unsigned char> &bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace images = kostickovna::elf_images;
    const std::string folder = argv[1];

    const std::vector<unsigned char> record64 = images::BuildElfImage().bytes;
    images::ElfImageOptions options32;
    options32.is64 = false;
    const std::vector<unsigned char> record32 = images::BuildElfImage(options32).bytes;
    // Cut inside the descriptor, so the headers are whole but the note is not.
    const std::vector<unsigned char> truncated(record64.begin(), record64.end() - 20);
    std::vector<unsigned char> wrongMagic = record64;
    wrongMagic[1] = 'e';

    const bool written = Write(folder, "record64.elf", record64)
        && Write(folder, "record32.elf", record32) && Write(folder, "truncated.elf", truncated)
        && Write(folder, "wrong_magic.elf", wrongMagic);
    if (!written) {
        std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
