/*
 * Holds the one shared list of library folders, empty at start.
 */
#include <settings/k2libsettings_item_t.h>

QList<k2libsettings_item_t *> LibFolders;
