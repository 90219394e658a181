// Fills a translatable message that holds a "%s" with its one argument. The
// format comes from a language file, so it is never handed to printf: the first
// "%s" takes the argument, "%%" gives "%", every other "%" sequence stays as it
// stands. Plain text processing, without Windows.
#ifndef VEXLOR_LANG_MESSAGE_FORMAT_H
#define VEXLOR_LANG_MESSAGE_FORMAT_H

// Bounded by size and cut at a character boundary; false when the result was cut.
bool FormatMessageText(char* dest, int size, const char* format, const char* argument);

#endif
