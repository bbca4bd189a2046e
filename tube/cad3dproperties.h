#pragma once

#include <tube/model/cad3d_properties_line_t.h>

#include <QFont>
#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

class KXmlItem;
class NWidget;
class QScrollArea;
struct cad3d_properties_t;
struct cad3d_propertes_item_t;

// Cad3DProperties: the tube CAD screen's property panel. It shows the parameters of one node
// of the tube project tree (the main tube, an end or a cutout) as rows of a caption and one
// editing widget chosen by the parameter code: a numeric field, the name's text field, a row
// of picture buttons for a choice, the motion strategy's toggle or the custom cutout's push
// button. The choices decide which rows are shown. Every change is written straight into the
// node's parameters and announced with signalUpdateTube(). Rows are made on demand (at least
// 20) and never destroyed; a row not needed is hidden and kept for reuse. The node is not
// owned; the editor owns the button groups and the fields' configuration items. GUI thread.
class Cad3DProperties : public QWidget
{
    Q_OBJECT

public:
    explicit Cad3DProperties(QWidget *parent);
    ~Cad3DProperties() override;

    // Makes `node` the edited node and lays its rows out.
    void updateProperties(cad3d_properties_t *node);
    // The layout pass on the current node: visibility, rows, values, placement and the
    // content height. Without a node no row is in use.
    void updateProperties();
    // Gives row `row` the widget of parameter code `kind`; nothing when it already has it.
    void changeKLinesType(int row, int kind);
    // Appends one row with a caption and a numeric field at `y`, which then grows by 24; the
    // first argument is not used.
    void addLine(int row, int &y);
    // A numeric input item of the given "type" with "format" "%1.3f" and "displayAlignment"
    // "_center", kept in bItems.
    KXmlItem *makeBItem(QString type);

    // Emits signalUpdateTube(); the screen calls it once the drawn contours are in the node.
    void updateCutoutCustom();
    // A standard profile from the pickers into the node: profile code, sizes; then the
    // layout pass and signalUpdateTube(). G-variable 789 is not written.
    void updateTubeRound(double diameter, double thickness);
    void updateTubeRect(double width, double height, double thickness);
    void updateACHBeam(int type, double width, double height, double thickness);

    // Unused by the system: the first two do nothing, the third only shows `widget`.
    void clearProperties();
    void removeFlexWidget(QWidget *widget);
    void putFlexWidget(QWidget *widget, int x, int y, int w, int h);

    QScrollArea *scrollArea = nullptr;
    NWidget *mainWidget = nullptr;
    // The edited node; null until the first updateProperties(node); not owned.
    cad3d_properties_t *P = nullptr;
    QFont labelFont;
    // The parameters with a visible row, in row order; pointers into P's list, rebuilt by
    // every layout pass.
    QList<cad3d_propertes_item_t *> shownItems;
    QVector<cad3d_properties_line_t> KLines;
    QList<KXmlItem *> bItems;

    // The cutout node whose custom cutout button was pressed last; null from the editor's
    // construction until then.
    static cad3d_properties_t *CurrentProp;

signals:
    void signalUpdateTube();
    void openCAD();

public slots:
    // The field whose edit finished (the sender), when typed into, into its parameter; the
    // name is read back on every call and counts as a change.
    void propertiesChanged();
    void tubeTypeChanged(int index);
    void tubeTypeEndChanged(int index);
    void tubeEndWeld(int index);
    void tubeEndContourBase(int index);
    void tubeCutoutChanged(int index);
    void tubeCutoutDepth(int index);
    void tubeCutoutBase(int index);
    void tubeCutoutArray(int index);
    void tubeCutoutWeld(int index);
    // Flips the row's toggle, whatever the index.
    void tubeCutoutStrategy(int index);
    void tubeCutoutCustomEdit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The shared part of the choice handlers: the row's buttons, the parameters, the layout
    // pass and the signal. The row of `code`, or -1.
    int findRow(int code) const;
    void markChoice(int row, int index);
    void writeParameters(int code, double value);
    void finishChoice(int code, int index);
    KLineEdit *makeField();
    void placeRow(cad3d_properties_line_t &line, int &y);
    void clearRow(cad3d_properties_line_t &line);
};
