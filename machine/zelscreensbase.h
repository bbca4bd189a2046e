#pragma once

class KXmlConfig;
class QKeyEvent;
class QWidget;
class QXmlStreamReader;

// ZelScreensBase: the screen layouts, the pages and the screen container as the core object
// uses them; installed with setZelGuiNeighbours. GUI thread.
class ZelScreensBase
{
public:
    virtual ~ZelScreensBase() = default;
    // Parses the rest of the document from `reader`, which stands on a start element: builds
    // the box layouts of the chosen pages and mirrors every element read into `document` (the
    // screen document), its items marked as included when `included`. True when a screen
    // section was found.
    virtual bool parseScreenLayout(QXmlStreamReader &reader, bool included,
                                   KXmlConfig *document) = 0;
    // The screen container's size in pixels; 0 without one.
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // The screen container's position within its parent; 0 without one.
    virtual int windowPosX() const { return 0; }
    virtual int windowPosY() const { return 0; }
    // The loaded job turned by the last confirmed sheet angle on the screen container's
    // rotate page (CNCView::rotateNC), written and loaded.
    virtual void rotateNC() {}
    // A hot key of the profile item that `control` was built for (the item's
    // KXmlItem::Widget): the control's own key action, as a click (a button presses, a toggle
    // switch toggles). Screens without such controls do nothing.
    virtual void keyAction(QWidget *control, QKeyEvent *event)
    {
        (void)control;
        (void)event;
    }
    // The screen design control made `dw` and `dh` pixels wider and higher (a fixed size), or
    // moved by `dx` and `dy` pixels. Screens without it do nothing.
    virtual void resizeControl(QWidget *control, int dw, int dh)
    {
        (void)control;
        (void)dw;
        (void)dh;
    }
    virtual void moveControl(QWidget *control, int dx, int dy)
    {
        (void)control;
        (void)dx;
        (void)dy;
    }
};
