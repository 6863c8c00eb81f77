// Writes the seed corpus for fuzzing FindVersionInNotes into the folder given
// as the only argument. The seeds are committed in corpus/; run this only to
// remake them:
//   kostickovna_version_seed_writer tests/version/corpus
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "note_builder.h"

namespace {

namespace notes = kostickovna::notes;

bool Write(const std::string &folder, const char *name, const std::vector<unsigned char> &bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The notes of a real executable's segment padded to `alignment`, the
// version note last.
std::vector<unsigned char> Segment(std::size_t alignment, const notes::Note &version = {})
{
    std::vector<notes::Note> all = notes::GnuNotes(alignment);
    all.push_back(version);
    return notes::Area(all, alignment);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    const std::vector<unsigned char> record4 = Segment(4);
    // Cut inside the descriptor: the headers are whole but the note is not.
    const std::vector<unsigned char> truncated(record4.begin(), record4.end() - 20);
    notes::Note unsigned_;
    unsigned_.descriptor[0] ^= 1;

    const bool written = Write(folder, "record4.note", record4)
        && Write(folder, "record8.note", Segment(8)) && Write(folder, "truncated.note", truncated)
        && Write(folder, "wrong_signature.note", Segment(4, unsigned_));
    if (!written) {
        std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
