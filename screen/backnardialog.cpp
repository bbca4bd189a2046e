/*
 * Defines the panel identifier shared by the screens, starting at the work screen.
 */
#include <screen/backnardialog.h>

int backNarDialog = -1;
