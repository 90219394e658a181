// What a file type says about the files it opens, for types that a record from
// outside the machine's own keys names.
#ifndef VEXLOR_SUPPORT_FILE_TYPES_H
#define VEXLOR_SUPPORT_FILE_TYPES_H

// True for a program identifier whose files run when they are opened
// ("exefile", "batfile" and the like): named in a fixed list, or by the
// system's own judgement where it has one.
bool RunsWhatItOpens(const char* progId);
// True for a media type "type/subtype" of two tokens, as "Content Type" holds one.
bool IsMediaType(const char* text);

#endif
