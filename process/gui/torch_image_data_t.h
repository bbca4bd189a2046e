#pragma once

#include <QList>
#include <QtGlobal>

class KImageView;
class KSvgButton;
class KomboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class SLabel;

// One picture frame of the torch picture browser: its layouts, its widget, the six key
// selectors, the row labels, the buttons it has (the others null), its image view and the id
// of its delete button. The widgets belong to the frame widget; the browser deletes it.
struct torch_image_data_t {
    QHBoxLayout *layout = nullptr;
    QGridLayout *grid = nullptr;
    QFrame *frame = nullptr;
    KomboBox *torchType = nullptr;
    KomboBox *materialType = nullptr;
    KomboBox *specificMaterial = nullptr;
    KomboBox *currentMin = nullptr;
    KomboBox *currentMax = nullptr;
    KomboBox *gases = nullptr;
    QList<SLabel *> labels;
    KSvgButton *openButton = nullptr;
    KSvgButton *addButton = nullptr;
    KSvgButton *deleteButton = nullptr;
    KImageView *imageView = nullptr;
    qint32 buttonId = 0;
};
