// The Windows-free parts of the uninstall under the sanitizers: the same cases
// that run under Wine, so that an overrun the Windows runtime lets pass shows.
#include "../unit/uninstall_list_entry_test.cpp"
#include "../unit/uninstall_script_text_test.cpp"
#include "../unit/uninstall_wininit_text_test.cpp"
