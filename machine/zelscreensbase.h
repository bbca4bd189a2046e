#pragma once

class KXmlConfig;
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
    // Opens the rotate page for the loaded job (CNCView::rotateNC), which performs the
    // rotation.
    virtual void rotateNC() {}
};
