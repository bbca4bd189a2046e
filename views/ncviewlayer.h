#pragma once

#include <views/ncmarker_t.h>
#include <views/ncmessage.h>

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

class Show2DCmd;

// NCViewLayer: one layer of the 2D view's layer stack: its type, the cached image, the display
// list and numbers it draws, its markers and overlay messages, and its repaint counters. A value
// held in the view's list; copying shares images and lists until written. GUI thread.
class NCViewLayer
{
public:
    enum Type { Program = 4, Trace = 5, Markers = 6, Cursor = 7, Highlight = 8, Messages = 9 };

    explicit NCViewLayer(int type);
    // The same; the cursor image is loaded from `file` when it exists, otherwise the warning
    // "Cursor bitmap file: <file> does not exists!" is logged and `pixmap` stays null.
    NCViewLayer(int type, const QString &file);

    // drawn = 0 and numberCursor = 0.
    void clearView();
    // Walks `numbers` with a caller that visits items in ascending order: -2 on an empty list;
    // 1 (highlighted, more follow) or 2 (the last) when the number at the cursor is n; -1 when
    // it is greater than n. A smaller number moves the cursor on: -1, or -2 at the end. The
    // cursor goes back to 0 at the end of the list.
    int highNum(int n);
    // Removes every message with `id`; one removed makes the image invalid. Whether any was.
    bool removeMessage(int id);

    int drawn = 0;
    QList<int> numbers;
    bool valid = false;
    int type = 0;
    QList<Show2DCmd *> *displayList = nullptr; // not owned
    QPixmap pixmap;
    QImage image;
    // While a render of a large program draws `image` over several turns of the event loop:
    // the layer's last whole picture, shown in its place (null otherwise).
    QImage front;
    bool changed = true;
    QList<NCMessage> messages;
    QList<NCMarker_t> markers;
    int numberCursor = 0;
    // The notice painted into the image in place of a program ("No preview"); empty while the
    // image holds none.
    QString text;
};
