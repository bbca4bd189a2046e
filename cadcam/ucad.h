#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CADArea;
class CADAreaR;
class CADCommandBar;
class CADLeftBar;
class KCdr;
class KDxf;
class KHpgl;
class KImportPart;
class KLabel;
class KLibWidget;
class KSvgButton;
class KXButton;
class KImportRead;
class KEntityPolyline;
class KXmlItem;
class QFileDialog;
class QJsonObject;
class QThread;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;
struct UCADLayout;

// UCAD: the CAD page, the screen panel "UCAD-KProject" that frames the 2D CAD editor: a top bar
// "UCAD-TopBar" of page and file buttons with the grid-step chooser (G-variable 8752, 0 for
// the free step of G-variable 8753), the editor's left bar of drawing modes and command bar of
// value fields, the drawing area with its rulers, a bar of four snap toggles and the shape
// library panel. The page relays between the drawing area and the command bar and turns typed
// values into drawing-area calls. With `tube` it is the tube CAD screen's cutout editor.
//
// The host is the parent widget, called by slot name only: showUCAM() and showUCADImage() of
// the CAD/CAM screen, closeCAD() of the tube screen; a host without such a slot gets no
// connection and the button does nothing. Lengths are in the machine unit. GUI thread.
class UCAD : public ZelItemsWidget
{
    Q_OBJECT

public:
    UCAD(QWidget *parent, KXmlItem *item, bool tube);
    ~UCAD() override;

    // The editor canvas of the ruler frame; every editing call goes here.
    CADArea *cadArea = nullptr;
    bool tube = false;
    KLibWidget *libWidget = nullptr;
    ZelItemsWidget *snapBar = nullptr;
    ZelItemsWidget *topBar = nullptr;
    CADCommandBar *commandBar = nullptr;
    CADLeftBar *leftBar = nullptr;
    // The configuration items made here for the item-based buttons and the free-grid label;
    // they live as long as the page.
    QList<KXmlItem *> ownedItems;
    KLabel *gridLabel = nullptr;
    KLabel *flexGridLabel = nullptr;
    KXButton *pageButton = nullptr;
    KXButton *importButton = nullptr;
    KXButton *shapesButton = nullptr;
    KSvgButton *imageButton = nullptr;
    KSvgButton *loadButton = nullptr;
    KSvgButton *closeButton = nullptr;
    KSvgButton *newButton = nullptr;
    KSvgButton *openButton = nullptr;
    KSvgButton *saveButton = nullptr;
    KXButton *snapGridButton = nullptr;
    KXButton *snapVertexButton = nullptr;
    KXButton *snapTangentButton = nullptr;
    KXButton *snapXlineButton = nullptr;
    CADAreaR *cadAreaR = nullptr;
    // The one open file dialog, null when none.
    QFileDialog *fileDialog = nullptr;
    // Drawing readers, made on first use and kept for the page's life.
    KHpgl *hpgl = nullptr;
    KCdr *cdr = nullptr;
    KDxf *dxf = nullptr;
    // Layer names of the last imported drawing.
    QStringList lastLayers;
    // The parts of an import while they become editor polylines; empty between operations.
    QVector<KImportPart *> *pageParts = nullptr;
    // The drawing read of an import while it runs, and the worker of a hand-over; null when
    // none runs.
    KImportRead *importRead = nullptr;
    QThread *handOverThread = nullptr;

    // Files and imports (ucad_files.cpp).
    // The parts' segments added to the drawing as polylines named "cad"; the caller keeps them.
    void loadParts(QVector<KImportPart *> parts);
    void loadJsonObject(QJsonObject &object, QString key);
    // Every polyline broken into one-segment polylines (the pieces named "cad" at the end of
    // the drawing), then every segment another one repeats taken out of the drawing.
    void filterEntityList();
    // The de-duplication of filterEntityList over one-segment polylines: the walk in list order
    // that drops a later polyline when the earlier one's segment repeats it (isEqualX), else the
    // earlier one when the later repeats it; only pairs whose end-point boxes meet are compared.
    // The polylines taken out of `list`, in the order they were taken.
    static QList<KEntityPolyline *> removeDuplicateSegments(QList<KEntityPolyline *> &list);
    void fixOverlay(QVector<KImportPart *> *parts);

    // The hand-over (ucad_parts.cpp).
    // `list` emptied (its parts deleted) and filled from the drawing; null is left alone.
    void makeCadParts(QVector<KImportPart *> *list, int target);
    // The same over `polylines`: every segment one part per piece, numbered from 2 in the order
    // made, layer the polyline's name. Target 2 is the CAM page, any other the tube screen; it
    // and the unit choose the lines per Bezier curve. `step` is called with the number of
    // segments done after every 1,000. Any thread.
    static void makeCadParts(const QList<KEntityPolyline *> &polylines,
                             QVector<KImportPart *> *list, int target, bool inch,
                             const std::function<void(int)> &step = {});
    // Whether a hand-over's conversion runs.
    bool handingOver() const { return handOverThread != nullptr; }

signals:
    // The page is left for the CAM page.
    void hideUCAD();
    // The drawing is to go to the CAM project.
    void addCADToProject();
    // The drawing is to go to the tube screen as its custom cutout.
    void addCustomCutout();

public slots:
    // The drawing and its undo lists emptied.
    void newProject();
    // The project open and save dialogs and the import dialog, one open at a time.
    void openProject();
    void saveProject();
    void openDxf();
    void fileDialogRejected();
    // A ".ucad" project read into the drawing; written from it (".ucad" added unless the name
    // ends so); a drawing imported beside the drawing. Each behind the progress box, 100 ms on.
    void loadJsonProject(QString name);
    void saveJProject(QString name);
    void importDxf(QString name);
    // The drawing handed to the CAM page (CadParts) or to the tube screen (Cad3dParts),
    // converted on a worker while the CAM project's busy gate is held.
    void loadCADProject();
    void loadCAD3D();

    // The library panel's shape added to the drawing as one undoable step.
    void addShape();
    // Each flips its snap flag of CADdata between 0 and 1 and shows it on its button.
    void buttonSnapGrid();
    void buttonSnapVertex();
    void buttonSnapTangent();
    void buttonSnapXline();
    // The library panel shown when hidden, else hidden.
    void showLibWidget();
    // Smoothing of the selected contour: back (0), new copy (100), longer (1), shorter (-1).
    void buttonSmooth0();
    void buttonSmooth1();
    void buttonSmoothPlus();
    void buttonSmoothMinus();
    // A typed free grid step: a number with a point goes to G-variable 8753 and the grid.
    void flexGridChanged(QString text);

    // The drawing modes, each with its command-bar page.
    void changeModeSelect();
    void changeModeRectangle();
    void changeModePolyline();
    void changeModeCircle();
    void changeModeArc();
    void changeModeFace();
    void changeModeDot();
    void changeModeIntersection();
    void changeModeCut();
    void changeModeSplit();
    void changeModeText();
    void changeModeTangent();
    void changeModeSpline();
    void changeModeXline();

    // Typed values: simplified, read with a point; a text that is no number changes nothing.
    void changeRectWidth(QString text);
    void changeRectHeight(QString text);
    void changeRectStartX(QString text);
    void changeRectStartY(QString text);
    void changePolylineAngle(QString text);
    void changePolylineLength(QString text);
    void changePolylineDx(QString text);
    void changePolylineDy(QString text);
    void changePolylineStartX(QString text);
    void changePolylineStartY(QString text);
    void changeCircleCenterX(QString text);
    void changeCircleCenterY(QString text);
    void changeCircleRadius(double value);
    void changeArcRadius(double value);
    // The simplified text as the split count of CADdata; a text that is no integer stores 0.
    void changeSplitCount(QString text);

    // The step chosen in G-variable 8752 (0: the free step of 8753) shown and set as the grid.
    void gridChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct HandOver;
    void buildTopBar();
    void buildSnapBar();
    void connectRelays();
    // A top-bar button from an item made here with the given attributes.
    KXButton *itemButton(const QString &xattr, const QString &images, int width, int height,
                         const QString &address = QString());
    KSvgButton *svgButton(const QString &normal, const QString &active);
    void switchMode(void (CADArea::*mode)(), int page);
    void typedValue(const QString &text, void (CADArea::*setter)(double));
    void toggleSnap(int &flag, KXButton *button);
    void placeLandscape();
    void placePortrait();
    void applyLayout(const UCADLayout &layout);
    // A new file dialog with the filter, accept mode and target slot; nothing while one is open.
    void openFileDialog(const QString &filter, bool save, void (UCAD::*target)(QString),
                        bool styled);
    void dropFileDialog();
    // `work` on the drawing area 100 ms after the progress box opened; `failure` told the
    // operator when it returns false.
    void fileWork(const QString &text, const QString &failure,
                  const std::function<bool(CADArea *)> &work);
    void startImportRead(const QString &name);
    void importReadEnded(const QString &name, bool read, const QString &error);
    void startHandOver(bool tube);
    void storeCadSettings(const QString &itemName);
};

// Appends one polyline per segment of `part` and, depth first, of its holes, named after the
// part's layer.
void partToPolyline(KImportPart *part, QList<KEntityPolyline *> *list);
