#pragma once

#include <nc/shape_variable_t.h>
#include <screen/zelitemswidget.h>

#include <QList>
#include <QString>
#include <QVector>

class CProgram;
class KEntityPolyline;
class KImportPart;
class KLabel;
class KSvgButton;
class KXmlConfig;
class KXmlItem;
class LibTableWidget;
class NCList;
class NCView;
class QCmdRec;
class ZelSvgWidget;

// KLibWidget: the shape library panel of the CAM and CAD pages, the screen panel
// "CAM-Shape-Import" (design size 413 x 664, 768 x 480 when its page is not wider than high).
// It lists the library's shapes as pictures (five to a row), and for the
// chosen shape shows its picture, one row per variable (its text and an editable value) and a
// toolpath preview of the shape's program ("libview") parsed with the current values. A shape is
// three files of one base path: the picture (".svg"), the variables (".xml", a profile-format
// document of items whose "value" items are the variables) and the program (".lbf", G-code
// using them as #-variables). The pages take the shape as CAM parts (getParts) or as CAD
// polylines (getPolylines); both write the values back into the variable file first.
//
// The shape document is the core object's library set while the panel is the last to load or
// save one: registered, replaced and unregistered under the registry's document lock, so the
// configuration writer never copies a document that is gone, and each panel's save writes its
// own shape. A variable file that did not read is never written. The shape's parser stops an
// endless program within the shape bounds (boundShapeParser), and the panel shows the fault.
// GUI thread.
class KLibWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KLibWidget(QWidget *parent);
    ~KLibWidget() override;

    // Loads the shape of `base` (path without extension): its variables, program and picture,
    // the program parsed with the variables' values into the records.
    void setShape(QString base);
    // The variables and their rows made anew from the shape document.
    void fillLibVars();
    // A variable for `item` when it is a "value" item, then the same for its children.
    void addLibVar(KXmlItem *item);
    // Every variable's value into its item (clamped by the item), then the shape document
    // saved by the configuration writer; nothing is saved before a shape was loaded.
    void saveXml();
    // The shape as CAM parts, the first on layer "lib", one more on layer "cad" after each rapid
    // that follows segments; owned by the caller with its parts. Null, the fault posted again,
    // when the shape's program did not parse (its records are a part of the shape only).
    QVector<KImportPart *> *getParts();
    // The shape as CAD polylines named "cad", one a line or arc, a full circle as two halves;
    // the caller owns the polylines and their segments. None, the fault posted again, when the
    // shape's program did not parse.
    QList<KEntityPolyline *> getPolylines();
    // The text of the fault that stopped the shape's last parse; empty when it ran through.
    QString parseFault() const;

    // The widgets.
    LibTableWidget *shapeTable = nullptr;
    KSvgButton *addButton = nullptr;
    QList<KLabel *> nameLabels;
    QList<KLabel *> valueFields;
    // The shape.
    QList<shape_variable_t *> variables;
    KXmlConfig *shapeDocument = nullptr;
    CProgram *parser = nullptr;
    NCList *program = nullptr;
    QVector<QCmdRec *> *records = nullptr;
    NCView *preview = nullptr;
    // The fault that stopped the shape's last parse, over the preview; hidden while the
    // program parses through. A shape whose parse failed adds nothing.
    KLabel *faultLine = nullptr;
    ZelSvgWidget *picture = nullptr;
    QString shapeName;
    QString shapeFolder;

public slots:
    // The shape of the picture at row `x`, column `y` loaded and previewed; nothing for an
    // empty cell.
    void selectionChanged(int x, int y);
    // The values typed into the fields taken (a text that is no number keeps its variable's
    // value), the program parsed again and previewed.
    void updateVariables();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    struct LibLayout;

private:
    // Whether the page holding the panel (else the panel) is wider than high.
    bool landscape() const;
    // The table, the picture, the preview and the add button at their places.
    void placeWidgets(const LibLayout &layout);
    // The variable rows at their places for the orientation.
    void placeVariableRows(bool wide);
    // Every variable set in the parser, the program parsed into the records.
    void parseShape();
    void clearVariables();
};
