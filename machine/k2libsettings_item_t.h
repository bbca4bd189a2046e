#pragma once

#include <QList>
#include <QString>

class KSvgButton;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;

// One folder of the shape library: whether its shapes are listed, its path ("lib/" and the
// sub-folder's name) and its description. Entries made by the library-folder settings page
// carry its row's widgets; entries made by the shape table carry only the path and the enabled
// flag (every widget pointer null). A plain record; the list that holds it owns it.
struct k2libsettings_item_t {
    QHBoxLayout *row = nullptr;
    QCheckBox *enabledBox = nullptr;
    QLineEdit *pathEdit = nullptr;
    QLineEdit *descriptionEdit = nullptr;
    bool enabled = false;
    QString path;
    QString description;
    KSvgButton *removeButton = nullptr;
};

// The library folders in row order, shared by the shape tables and the library-folder settings
// page; filled by whichever finds it empty first. GUI thread.
extern QList<k2libsettings_item_t *> LibFolders;

// The library folders the profile names, as records without widgets, in the order the readers
// take them: the items of the main variables document whose name holds "cnc-library-path-"
// (document order), then the machine builder's items "cnc-library-path-001" to "-099" of its
// configuration file whose name the variables document does not hold (the operator's item of a
// name wins). Each gives the path, the description and enabled (its "enabled" exactly "yes").
// Empty without a core object. GUI thread.
QList<k2libsettings_item_t> libraryFolderItems();
// Whether `path` names a folder of its own, outside "lib" of the working directory: the home
// tree ("~...") or an absolute path. Such a folder is listed by its item alone (the factory
// profile keeps its shapes in the user's zelCNC folder).
bool isFolderOutsideLib(const QString &path);
