#pragma once

#include <QString>
#include <QVector>

class KLineEdit;
class KXButton;
class QButtonGroup;
class QLabel;

// cad3d_properties_line_t: one row of the tube property editor: the parameter code it shows,
// its place and its widgets. The widgets belong to the editor; a copy shares them (member by
// member), and the record deletes none of them. GUI thread.
struct cad3d_properties_line_t {
    // The parameter code shown (Cad3dParameter); -1 while the row is unassigned.
    int Type = -1;
    // Vertical position of the row, pixels; rows lie 24 pixels apart.
    int y = 0;
    QString text;
    // The caption.
    QLabel *label = nullptr;
    // The field of a number or text row; null on choice rows.
    KLineEdit *edit = nullptr;
    // The option buttons of a choice row and the group that holds them.
    QVector<KXButton *> buttons;
    QButtonGroup *group = nullptr;
};
