#pragma once

#include <screen/zelitemswidget.h>

#include <QString>

class CADImage;
class KScreenMessages;
class KXmlItem;
class UCAD;
class UCAM;

// UCADCAM: the CAD/CAM screen, the screen panel "UCADCAM-KProject" (base 1366 x 738). It holds
// three pages on top of each other, one shown at a time: the CAD page, the image page and the
// CAM page, each built with the screen's item (null allowed). Each show opens the CAM page.
// Hiding it closes the file dialogs its pages left open and hands the keyboard back to the
// screen beneath. While shown, the level-1 operator messages show in its error box, until the
// user closes them.
// The screen always fills its parent, at (0, 0) in it, following every resize of the parent;
// without a parent it takes the primary screen's size. GUI thread.
class UCADCAM : public ZelItemsWidget
{
    Q_OBJECT

public:
    UCADCAM(QWidget *parent, KXmlItem *item);

    // The job the CAM page writes of its project (UCAM::generatePlasmaProject): its path,
    // empty when nothing was written.
    QString generatePlasmaProject();

    UCAD *cadPage = nullptr;
    UCAM *camPage = nullptr;
    CADImage *imagePage = nullptr;
    // The screen's own error box over its pages: the work screen's log lies beneath it.
    KScreenMessages *messageBox = nullptr;

public slots:
    void showUCAD();
    void showUCADImage();
    // Nothing while the CAM page shows.
    void showUCAM();
    // The image page's traced polylines added to the CAD page's drawing.
    void importCADImage();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The file dialogs its pages and panels opened (separate windows) close with the screen,
    // and the keyboard goes back to the parent when it was on the screen or nowhere.
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The size of the parent, else of the primary screen, as the screen's fixed size.
    void fitToParent();
    void switchTo(ZelItemsWidget *shown, ZelItemsWidget *hidden1, ZelItemsWidget *hidden2);
};
