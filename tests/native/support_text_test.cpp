// The Windows-free text helpers under the sanitizers: the same cases that run
// under Wine.
#include "../unit/command_line_test.cpp"
#include "../unit/format_text_test.cpp"
#include "../unit/strings_test.cpp"
