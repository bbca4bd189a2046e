#pragma once

#include <QString>

class KomboBox;
class QHBoxLayout;
class QLineEdit;
class ZelCNC;

// Shared by the rows of the Hotkeys and Hardkeys pages: the column of the first action over the
// second and the column of their parameters, added to a row's line (second action and
// parameter hidden until the row runs on both press and release), and the catalogue's action
// string an action box stands for. GUI thread.
void addBindingColumns(QHBoxLayout *line, KomboBox *action, KomboBox *action2, QLineEdit *parameter,
                       QLineEdit *parameter2);
// Shows the second action and parameter only while `both` (pressed and released) holds.
void showSecondAction(bool both, KomboBox *action2, QLineEdit *parameter2);
// The action string at the box's entry, "fake" for "Not defined" or an entry out of range.
QString catalogueActionAt(const ZelCNC &core, const KomboBox *box);
