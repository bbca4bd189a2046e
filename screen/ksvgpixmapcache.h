#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

class QPainter;
class QRectF;
class QSizeF;

// KSvgPixmapCache: the picture of one visual state of a skinned widget. Either a skin (an SVG
// drawn over the whole area) with an image (an SVG drawn over the skin as the mode says),
// composed into one pixmap at the size the widget last painted it; or, once one is loaded, a
// PNG picture in their place for good. SVG files are read as text and their colour
// placeholders ("#abcd" and two characters) rewritten into the active colour scheme
// (SVGColors) before they are parsed. Rendering happens only after a load or when the painted
// size changes in whole pixels; a repaint at the same size copies the pixmap. Owned by the
// widget that makes it; owns its renderers and its pixmap. GUI thread only.
class KSvgPixmapCache : public QObject
{
    Q_OBJECT

public:
    // How the image layer is composed: 0 (and any unknown mode) not at all; 1 (normal) and 3
    // (hovered) stretched over the whole pixmap; 2 (pressed) shifted by 2 px right and down and
    // shrunk to end at the right and bottom edges.
    enum Mode { SkinOnly = 0, Normal = 1, Pressed = 2, Hovered = 3 };

    explicit KSvgPixmapCache(QObject *parent = nullptr);
    // Without a parent, the name loaded as the skin layer.
    explicit KSvgPixmapCache(const QString &name);

    // The three loads return whether the pixmap is null when they end: true after an SVG
    // load, false when they refuse an empty name, and for a PNG true only when it could not be
    // read. Names are resource paths (":/...") or file paths, relative ones to the working
    // directory.
    // The skin layer alone; nothing while a PNG is shown.
    bool load(const QString &name);
    // Image and skin layers and the mode (stored even when the load refuses); nothing while a
    // PNG is shown.
    bool load(const QString &image, const QString &skin, int mode);
    // The image layer and the mode; a name ending in ".png" (case-sensitive) loads a PNG
    // picture instead, which is then shown for good (an SVG image loaded after it fills its
    // layer and leaves the picture).
    bool load(const QString &image, int mode);

    // Draws the state into `target`, composing the pixmap first when its size (each side
    // rounded, halves upward) differs; a PNG picture is scaled into the rectangle.
    void render(QPainter *painter, const QRectF &target);
    // Composes the pixmap at `size` (rounded as above). Virtual, so that a widget or a test
    // can see when the costly step runs.
    virtual void updatePixmapCache(const QSizeF &size);

    // Reads one SVG file into `renderer` with its colour placeholders rewritten: the bytes up
    // to the first NUL, one character each. False, with the renderer left as it was, when the
    // file is missing (a debug line) or cannot be opened; true otherwise, whether or not the
    // renderer could parse it (an invalid layer is not drawn).
    static bool kload(QSvgRenderer &renderer, QString name);

    // Whether the skin layer holds a valid document, and that document's own size.
    bool isValid() const;
    // Whether the state shows a picture: the PNG picture; or the image layer, when one was
    // named; or else the skin layer (a picture loaded alone fills that one). False when the
    // file was missing from the start, so that the widget can show its text instead.
    bool showsPicture() const;
    QSize defaultSize() const;

    // The names last handed to the skin and the image layer (or the PNG picture), whether or
    // not the files existed; empty while none was. For diagnostics and the widgets' tests.
    QString skinName() const { return m_skinName; }
    QString imageName() const { return m_imageName; }

private:
    bool m_png = false;
    QSvgRenderer m_skin;
    QSvgRenderer m_image;
    QPixmap m_pixmap;
    int m_mode = SkinOnly;
    QString m_skinName;
    QString m_imageName;
};
