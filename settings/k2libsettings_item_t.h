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
