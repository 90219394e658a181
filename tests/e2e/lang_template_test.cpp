// The translator's tool against the English language file kept in the
// repository: every key the tool writes has an English entry, and no entry is
// left over from texts the program no longer has.
#include <gtest/gtest.h>

#include "harness/harness.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

const DWORD kToolLimit = 30000;

// Entry lines "xxxxxxxx="text"": the key and the text between the quotes.
std::map<std::string, std::string> Entries(const std::string& file) {
    std::map<std::string, std::string> entries;
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() < 11 || line[8] != '=' || line[9] != '"' || line.back() != '"' ||
            line.find_first_not_of("0123456789abcdef") != 8) {
            continue;
        }
        entries[line.substr(0, 8)] = line.substr(10, line.size() - 11);
    }
    return entries;
}

TEST(LanguageTemplateTest, EnglishFileCoversEveryKeyOfTheTemplate) {
    std::string folder = std::string("C:\\vexlor tests\\lang template ") +
                         harness::FamilyName(harness::CurrentFamily());
    harness::RemoveTree(folder);
    ASSERT_TRUE(harness::MakeFolders(folder));
    std::string templatePath = folder + "\\template.lng";
    {
        harness::Program tool(harness::BuildFolder() + "\\tools\\lang_template\\lang_template.exe",
                              "\"" + templatePath + "\"", folder);
        std::optional<DWORD> exitCode = tool.WaitForExit(kToolLimit);
        ASSERT_TRUE(exitCode.has_value()) << "the tool did not end";
        ASSERT_EQ(0u, *exitCode);
    }
    std::map<std::string, std::string> keys = Entries(harness::ReadFileBytes(templatePath));
    harness::RemoveTree(folder);
    std::map<std::string, std::string> english =
        Entries(harness::ReadFileBytes(harness::BuildFolder() + "\\english\\uninstall.lng"));

    // 14 messages, the direction entry, 3 size entries, 3 titles and the control texts.
    EXPECT_GT(keys.size(), 60u);
    const std::set<std::string> fixedKeys = {"3b590d53", "9432898b", "c2989d97", "31e0ff52",
                                             "e08794f9", "9b889d24", "50a17ae8"};
    for (const std::string& key : fixedKeys) {
        EXPECT_EQ(1u, keys.count(key)) << key;
    }
    for (const auto& entry : keys) {
        SCOPED_TRACE("key " + entry.first + " for \"" + entry.second + "\"");
        ASSERT_EQ(1u, english.count(entry.first)) << "not translated";
        const std::string& text = english[entry.first];
        EXPECT_FALSE(text.empty());
        for (char c : text) {
            ASSERT_EQ(0, c & 0x80) << "not English: " << text;
        }
    }
    for (const auto& entry : english) {
        EXPECT_EQ(1u, keys.count(entry.first)) << "no such text: " << entry.first;
    }
}

}  // namespace
