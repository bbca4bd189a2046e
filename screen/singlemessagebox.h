#pragma once

#include <QPointer>
#include <QString>

class KMessageBox;
class QObject;

// A message box of an owner that keeps at most one open: a box of `text` and `style` is made
// and shown unless `slot` holds one, and `slot` forgets it as it ends (accepted or closed),
// before its deletion later, so that the next box may open at once. The new box, null when one
// was open already. GUI thread.
KMessageBox *openSingleMessageBox(QPointer<KMessageBox> &slot, QObject *owner,
                                  const QString &text, int style);
