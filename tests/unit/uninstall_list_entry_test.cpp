#include "support/list_entry.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// The entries read from a list with the given bytes.
std::vector<std::string> ReadEntries(const std::string& bytes) {
    FILE* list = tmpfile();
    EXPECT_NE(nullptr, list);
    if (list == nullptr) {
        return {};
    }
    fwrite(bytes.data(), 1, bytes.size(), list);
    rewind(list);
    std::vector<std::string> entries;
    char line[kListLineSize];
    while (ReadListEntry(list, line, sizeof(line))) {
        entries.push_back(line);
    }
    fclose(list);
    return entries;
}

struct ListCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
};

TEST(ListEntryTest, LinesBecomeEntries) {
    const std::string overlong(kListLineSize + 10, 'x');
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
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.entries, ReadEntries(c.bytes));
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
