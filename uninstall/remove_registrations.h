// Undoes every registration that setup made: associations, the shell extension,
// shortcuts and the program group, then the keys written without an "off" form.
#ifndef VEXLOR_UNINSTALL_REMOVE_REGISTRATIONS_H
#define VEXLOR_UNINSTALL_REMOVE_REGISTRATIONS_H

void RemoveRegistrations();

#endif
