#include "support/list_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The list's bytes, handed out a few at a time, so that lines and line ends
// fall across the reader's blocks.
struct Chunks {
    const std::string* bytes;
    size_t next;
    int chunkSize;
};

int ReadChunk(void* source, char* buffer, int size) {
    Chunks& chunks = *static_cast<Chunks*>(source);
    size_t count = std::min({static_cast<size_t>(size), static_cast<size_t>(chunks.chunkSize),
                             chunks.bytes->size() - chunks.next});
    chunks.bytes->copy(buffer, count, chunks.next);
    chunks.next += count;
    return static_cast<int>(count);
}

// The entries read from a list with the given bytes, delivered in pieces of
// chunkSize bytes.
std::vector<std::string> ReadEntries(const std::string& bytes, int chunkSize) {
    Chunks chunks = {&bytes, 0, chunkSize};
    static ListReader list;
    StartListReader(list, ReadChunk, &chunks);
    std::vector<std::string> entries;
    char line[kListLineSize];
    while (ReadListEntry(list, line, sizeof(line))) {
        entries.push_back(line);
    }
    return entries;
}

struct ListCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
};

TEST(ListEntryTest, LinesBecomeEntries) {
    const std::string overlong(kListLineSize + 10, 'x');
    // More than one block of the reader.
    std::string longList;
    std::vector<std::string> longEntries;
    for (int i = 0; longList.size() <= 2 * kListBlockSize; ++i) {
        longEntries.push_back("folder\\file" + std::to_string(i) + ".txt");
        longList += longEntries.back() + "\r\n";
    }
    const ListCase cases[] = {
        {"line feeds", "a.txt\nsub\nsub\\b.txt\n", {"a.txt", "sub", "sub\\b.txt"}},
        {"carriage returns", "a.txt\r\nb.txt\r\n", {"a.txt", "b.txt"}},
        {"trailing blanks and tabs", "a.txt  \t\r\nb.txt \n", {"a.txt", "b.txt"}},
        {"leading blanks kept", "  a.txt\n\tb.txt\n", {"  a.txt", "\tb.txt"}},
        {"empty and blank lines skipped", "\n\r\n   \na.txt\n\n", {"a.txt"}},
        {"last line without line end", "a.txt\nb.txt", {"a.txt", "b.txt"}},
        {"empty list", "", {}},
        // The tail of a cut line would name another file.
        {"overlong line passed over whole",
         "a.txt\n" + overlong + "b.txt\nc.txt\n",
         {"a.txt", "c.txt"}},
        {"overlong last line", "a.txt\n" + overlong, {"a.txt"}},
        {"longest line that fits",
         std::string(kListLineSize - 1, 'y') + "\nz\n",
         {std::string(kListLineSize - 1, 'y'), "z"}},
        {"one byte too long", std::string(kListLineSize, 'y') + "\nz\n", {"z"}},
        // A name cut at a NUL byte could name another file.
        {"NUL byte passed over", std::string("a.txt\nb\0c.txt\nd.txt\n", 20), {"a.txt", "d.txt"}},
        {"several blocks", longList, longEntries},
    };
    // Whole blocks, and pieces that end inside lines and between CR and LF.
    const int chunkSizes[] = {kListBlockSize, 1, 3};
    for (const ListCase& c : cases) {
        for (int chunkSize : chunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(chunkSize));
            EXPECT_EQ(c.entries, ReadEntries(c.bytes, chunkSize));
        }
    }
}

TEST(ListEntryTest, OnlyRelativeEntriesNameSomethingInside) {
    struct Case {
        const char* entry;
        bool relative;
    };
    const Case cases[] = {
        {"a.txt", true},     {"sub\\a.txt", true},   {" a.txt", true},
        {"..\\a.txt", true}, {"ab:c", true},         {"x", true},
        {"\\a.txt", false},  {"/a.txt", false},      {"C:\\a.txt", false},
        {"C:a.txt", false},  {"a:b", false},         {"\\\\srv\\s", false},
        {"//srv/s", false},  {"\\\\?\\C:\\", false}, {"\\\\.\\NUL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.relative, IsRelativeEntry(c.entry));
    }
}

}  // namespace
