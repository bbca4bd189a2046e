#pragma once

#include <QString>

class KXmlItem;
class QLabel;
class QPixmap;

// Applies an item's display attributes to a label: fixed width and height, foreground and
// background colours (colour codes resolved), alignment, font and word wrap. GUI thread only.
void parseDisplayAttributes(QLabel *label, KXmlItem *item);

// Fills the pixmap with transparent white and, when the SVG file `path` loads, paints it
// turned by 90 degrees clockwise into a pixmap of `size` pixels.
void render64(QPixmap *pixmap, QString path, int size);
