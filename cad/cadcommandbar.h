#pragma once

#include <cad/draw_arc_t.h>
#include <cad/draw_circle_t.h>
#include <cad/draw_polyline_t.h>
#include <cad/draw_rectangle_t.h>
#include <screen/zelitemswidget.h>

#include <QFont>
#include <initializer_list>

class KLabel;
class KomboBox;
class KSvgButton;
class KXButton;
class KXmlItem;

// CADCommandBar: the panel "UCAD-STATUS", the strip above the drawing area of the CAD screen.
// It always shows the pointer position and the snap switches, and one page for the command
// mode in use: the fields of the shape being drawn (typed values go to the parent screen's
// slots by name), the split count, the selection tools with their parameter fields, the
// smoothing buttons. It holds no drawing: it writes the operator's choices into CADdata and
// emits the signals the CAD screen connects to the drawing area. A field is refreshed only
// when its value changed (or is not a number), so a pointer move that changes nothing
// formats no text. Laid out in design units given by the parent (1316 x 66). GUI thread.
class CADCommandBar : public ZelItemsWidget
{
    Q_OBJECT

public:
    CADCommandBar(QWidget *parent, KXmlItem *item, bool cutoutEditor);

    // Shows the page of a command mode 1..14 (the bar's own numbers: 1 select, 2 rectangle,
    // 3 polyline, 4 circle, 5 arc, 6 face, 7 and 8 none, 9 split, 10 text, 11 tangent,
    // 12 spline, 13 smoothing, 14 guide line) after hiding the others; any other value changes
    // nothing.
    void switchCommandMode(int mode);
    // Hides the twelve mode pages; snapBar stays.
    void hideBars();
    // Lights the button of the current face kind (chamfer_type 0, 1, 2); another kind changes
    // no light.
    void updateFaceState();
    // Refills the font list from the folder "fonts" of the working directory ("*.ttf" files,
    // by name ignoring case; the first becomes current) and lights the placement button of
    // font_mode.
    void updateFontList();
    // The four text fields show their settings; font_name follows the list's current entry.
    void updateTextBar();

    bool cutoutEditor = false;
    QFont barFont;

    KLabel *mouseXField = nullptr;
    KLabel *mouseYField = nullptr;
    double lastMouseX = 0.0;
    double lastMouseY = 0.0;
    draw_rectangle_t lastRect;
    draw_polyline_t lastPolyline;
    draw_polyline_t lastSpline;
    draw_arc_t lastArc;
    draw_circle_t lastCircle;

    ZelItemsWidget *smoothBar = nullptr;
    ZelItemsWidget *rectangleBar = nullptr;
    ZelItemsWidget *circleBar = nullptr;
    ZelItemsWidget *selectBar = nullptr;
    ZelItemsWidget *polylineBar = nullptr;
    ZelItemsWidget *arcBar = nullptr;
    ZelItemsWidget *faceBar = nullptr;
    ZelItemsWidget *textBar = nullptr;
    ZelItemsWidget *tangentBar = nullptr;
    ZelItemsWidget *splitBar = nullptr;
    ZelItemsWidget *splineBar = nullptr;
    ZelItemsWidget *xlineBar = nullptr;
    ZelItemsWidget *snapBar = nullptr;
    ZelItemsWidget *selectParamsPanel = nullptr;

    KLabel *rectXField = nullptr;
    KLabel *rectYField = nullptr;
    KLabel *rectWidthField = nullptr;
    KLabel *rectHeightField = nullptr;
    KLabel *splineXField = nullptr;
    KLabel *splineYField = nullptr;
    KLabel *xlineXField = nullptr;
    KLabel *xlineYField = nullptr;
    KLabel *polylineXField = nullptr;
    KLabel *polylineYField = nullptr;
    KLabel *polylineLengthField = nullptr;
    KLabel *polylineAngleField = nullptr;
    KLabel *polylineDxField = nullptr;
    KLabel *polylineDyField = nullptr;
    KXButton *circleSizeButton = nullptr;
    KLabel *circleRadiusField = nullptr;
    KLabel *circleCenterXField = nullptr;
    KLabel *circleCenterYField = nullptr;
    KXButton *arcSizeButton = nullptr;
    KLabel *arcRadiusField = nullptr;
    KLabel *splitCountField = nullptr;

    KXButton *smoothNoneButton = nullptr;
    KXButton *smoothOnButton = nullptr;
    KXButton *smoothPlusButton = nullptr;
    KXButton *smoothMinusButton = nullptr;

    KXButton *snapGridButton = nullptr;
    KXButton *snapVertexButton = nullptr;
    KXButton *snapTangentButton = nullptr;
    KXButton *snapXLineButton = nullptr;

    KXButton *selectButton = nullptr;
    KXButton *moveButton = nullptr;
    KXButton *deleteButton = nullptr;
    KXButton *reflectXButton = nullptr;
    KXButton *reflectYButton = nullptr;
    KXButton *copyButton = nullptr;
    KXButton *rotateButton = nullptr;
    KXButton *scaleButton = nullptr;
    KXButton *offsetButton = nullptr;
    KXButton *lengthenButton = nullptr;
    KXButton *smoothButton = nullptr;

    KLabel *scaleLabel = nullptr;
    KLabel *scaleField = nullptr;
    KLabel *rotateAngleLabel = nullptr;
    KLabel *rotateAngleField = nullptr;
    KLabel *translateXLabel = nullptr;
    KLabel *translateXField = nullptr;
    KLabel *translateYLabel = nullptr;
    KLabel *translateYField = nullptr;
    KLabel *lengthenLabel = nullptr;
    KLabel *lengthenField = nullptr;
    KLabel *offsetCountLabel = nullptr;
    KLabel *offsetCountField = nullptr;
    KLabel *offsetLabel = nullptr;
    KLabel *offsetField = nullptr;

    KXButton *chamferButton = nullptr;
    KLabel *chamferSizeField = nullptr;
    KXButton *filletButton = nullptr;
    KLabel *filletRadius1Field = nullptr;
    KXButton *fillet1Button = nullptr;
    KLabel *filletRadius2Field = nullptr;

    KXButton *tangent1Button = nullptr;
    KXButton *tangent2Button = nullptr;
    KXButton *tangent3Button = nullptr;

    KLabel *fontLabel = nullptr;
    KomboBox *fontList = nullptr;
    KXButton *textLineButton = nullptr;
    KXButton *textArc1Button = nullptr;
    KXButton *textArc2Button = nullptr;
    KLabel *fontAngleLabel = nullptr;
    KLabel *fontAngleField = nullptr;
    KSvgButton *fontAngleMinusButton = nullptr;
    KSvgButton *fontAnglePlusButton = nullptr;
    KLabel *fontRadiusLabel = nullptr;
    KLabel *fontRadiusField = nullptr;
    KSvgButton *fontRadiusMinusButton = nullptr;
    KSvgButton *fontRadiusPlusButton = nullptr;
    KLabel *fontSpaceField = nullptr;
    KSvgButton *fontSpaceMinusButton = nullptr;
    KSvgButton *fontSpacePlusButton = nullptr;
    KLabel *fontSizeField = nullptr;
    KSvgButton *fontSizeMinusButton = nullptr;
    KSvgButton *fontSizePlusButton = nullptr;

    // Every static text label the bar made, in the order of creation.
    QList<KLabel *> textLabels;

signals:
    void circleRadiusChanged(double r);
    void arcRadiusChanged(double r);
    void selectModeChanged();
    void updateSelectScale();
    void updateSelectRotation();
    void updateSelectTranslateX();
    void updateSelectTranslateY();
    void tangentChanged();
    void fontChanged();

public slots:
    void mouseChanged(double x, double y);
    void changeRect(draw_rectangle_t *rect);
    void changePolyline(draw_polyline_t *poly);
    void changeSpline(draw_polyline_t *spline);
    void changeCircle(draw_circle_t *circle);
    void changeArc(draw_arc_t *arc);
    void changeCircleRadius(QString text);
    void changeArcRadius(QString text);
    void buttonCircleSize();
    void buttonArcSize();

    void buttonSnapGrid();
    void buttonSnapVertex();
    void buttonSnapTangent();
    void buttonSnapXLine();

    void offSelect();
    void buttonSelect();
    void buttonTranslate();
    void buttonCopy();
    void buttonRemove();
    void buttonReflectX();
    void buttonReflectY();
    void buttonRotate();
    void buttonScale();
    void buttonCadLengthen();
    void buttonCadOffset();
    void buttonSmooth();
    void endSelect();

    void changeSelectScale(QString text);
    void changeSelectRotateAngle(QString text);
    void changeSelectTranslateX(QString text);
    void changeSelectTranslateY(QString text);
    void changeSelectLengthen(QString text);
    void changeSelectOffset(QString text);
    void changeSelectOffsetCount(QString text);

    // The angle in radians, shown in degrees.
    void selectionRotationAngleChanged(double angle);
    void selectionTranslateChanged();

    void buttonChamfer();
    void buttonFillet();
    void buttonFillet1();
    void changeChamfer(QString text);
    void changeFilletRadius1(QString text);
    void changeFilletRadius2(QString text);

    void buttonTangent1();
    void buttonTangent2();
    void buttonTangent3();

    void slotFontChanged(QString name);
    void changeFontSize(QString text);
    void changeFontSpace(QString text);
    void changeFontAngle(QString text);
    void changeFontRadius(QString text);
    void slotFontSizePlus();
    void slotFoontSizeMinus();
    void slotFontSpacePlus();
    void slotFontSpaceMinus();
    void slotFontAnglePlus();
    void slotFontAngleMinus();
    void slotFontRadisuPlus();
    void slotFontRadiusMinus();
    void buttonCadTextLine();
    void buttonCadTextArc1();
    void buttonCadTextArc2();

    // A trace line only; nothing connects it.
    void updateRect(QString text);

    // The chamfer, fillet and snap settings of CADdata (the guide-line snap left out) written
    // into `item`'s attributes "chamfer-type" to "snap-tangent"; the caller holds the document
    // lock.
    static void storeShapeAndSnapSettings(KXmlItem *item);

protected:
    // Lays the text page out for the parent's aspect (portrait when its height is not below
    // its width), then re-places every widget.
    void resizeEvent(QResizeEvent *event) override;
    // Refreshes the face, split, snap, text and tangent controls from CADdata.
    void showEvent(QShowEvent *event) override;
    // Stores the settings into the editor's profile item ("cnc-cad-settings1", or
    // "cnc-cad3d-cad-settings1" for the cutout editor) when the profile has it.
    void hideEvent(QHideEvent *event) override;

private:
    ZelItemsWidget *addPage(int x, int width, const QString &skin);
    KLabel *addText(ZelItemsWidget *page, const QString &text, int x, int y, int width, int height,
                    bool rightAligned);
    // An editable value field; `slot` is the parent's slot by name (a SLOT() text), or null.
    KLabel *addField(ZelItemsWidget *page, int x, int y, int width, int height,
                     const QString &background, const char *parentSlot);
    KXButton *addButton(ZelItemsWidget *page, int x, int y, int width, int height,
                        const QString &unlit, const QString &lit, void (CADCommandBar::*slot)());
    void buildPointerDisplay();
    void buildDrawingPages();
    void buildSelectPage();
    void buildSnapPage();
    void buildFacePage();
    void buildTangentPage();
    void buildTextPage();
    // The text page's widgets at their landscape or portrait rectangles.
    void layoutTextBar(bool landscape);
    KSvgButton *addImageButton(ZelItemsWidget *page, const QString &picture,
                               void (CADCommandBar::*slot)());
    // `lit` alone of the three lit.
    void lightOne(KXButton *lit, std::initializer_list<KXButton *> group);
    // setting := value, `button` alone of the group lit, then the signal.
    void chooseOne(int &setting, int value, KXButton *button,
                   std::initializer_list<KXButton *> group, void (CADCommandBar::*signal)());
    // A typed text setting: stored and shown when it reads; fontChanged() in every case.
    void typedFont(const char *trace, const QString &text, double &setting, KLabel *field);
    void stepFont(double &setting, double step, KLabel *field);
    // offSelect, `button` lit (none when null), the parameter widgets shown, `select_mode`
    // := mode, selectModeChanged().
    void chooseTool(KXButton *button, std::initializer_list<QWidget *> fields, int mode);
    // The text read as a decimal number; false, `value` 0, when it is not one.
    static bool readNumber(const QString &text, double &value);
    // A typed number stored into `setting` and the signal emitted; text that is not a number
    // changes nothing.
    void storeTyped(const QString &text, double &setting, void (CADCommandBar::*signal)());
    // Flips the lowest bit of a snap setting and shows it on its button.
    void flipSnap(int &setting, KXButton *button);
    // A size field's text read again through its radius slot with the switch flipped.
    void flipSize(KXButton *button, KLabel *field, void (CADCommandBar::*slot)(QString));
};
