#pragma once

#include <nc/shape_variable_t.h>
#include <screen/nwidget.h>

#include <QList>
#include <QString>
#include <QVector>

class CProgram;
class KXmlConfig;
class KXmlItem;
class LibSettings;
class NCList;
class NCView;
class QCmdRec;
class ZelSvgWidget;

// LibApp: the shape library page of the screen container. The operator picks a shape in the
// editor's table (LibSettings), edits its variables there while the preview ("libview")
// follows, and "lib-run" writes the shape's program, evaluated with the edited values, as the
// job "lib-shape-<name>.nc" (in the configured library job folder when it exists, else in the
// working directory) and loads it as the current job from the machine's position. A shape is
// three files of one base path: the picture (".svg"), the variables (".xml", every "value"
// element one #-variable by its "number") and the program (".lbf"). The shape's own parser
// starts from the machine's G-variables and stops an endless program within the shape bounds
// (boundShapeParser); a program that stopped on a fault writes no job. Its widgets are built
// on the first show.
//
// Owns the shape document, parser, program text and records. The shape document is the core
// object's library document from its load: the next shape's document is registered under the
// document lock before the old one is taken off and deleted, so the disk writer, which copies
// the library document in one hold of that lock, never copies a document that is gone. GUI
// thread.
class LibApp : public NWidget
{
    Q_OBJECT

public:
    explicit LibApp(QWidget *parent);
    ~LibApp() override;

    // Loads the shape of base path `base`: variables, editor rows, program, picture, preview.
    void setShape(QString base);
    // The variables made anew from the shape document, the parser preloaded with the machine's
    // G-variables and then set from them in order.
    void fillVars();
    // A variable for `item` when it is a "value" element, then the same for its children.
    void addVar(KXmlItem *item);
    // The program parsed with the parser's variables and drawn in the preview.
    void updateShape();

    QList<shape_variable_t> variables;
    LibSettings *editor = nullptr;
    ZelSvgWidget *picture = nullptr;
    KXmlConfig *shapeDocument = nullptr;
    CProgram *parser = nullptr;
    NCView *preview = nullptr;
    NCList *program = nullptr;
    QVector<QCmdRec *> *records = nullptr;
    QString shapeBase;

public slots:
    // Builds the preview, the editor and the layout; once.
    void init();
    // The preview and the picture hidden (the editor shows its table).
    void showTable();
    // The chosen shape: the editor to its shape state, the shape loaded when one is chosen.
    void newShape();
    // One variable or a list of them set in the parser, then the preview drawn again; a null
    // list does nothing.
    void updateVariable(int number, double value);
    void updateVariables(QList<shape_variable_t> *list);
    // The job written from the last preview's records and loaded; refused while a job runs.
    void applyLib();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_initialised = false;
};
