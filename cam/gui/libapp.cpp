/*
 * Shows a library shape with its settings, a live preview and a picture, and turns it into a job
 * for the machine. Choosing a shape loads its document, seeds the parser's variables and parses
 * its program into records, which feed both the preview and the written job. Each edit of a
 * variable goes to the parser and triggers a new parse. The child widgets are built on first use
 * by init, so entry points that need them call it first. The page owns the parser, the records,
 * the program and the shape document.
 */
#include <cam/gui/libapp.h>

#include <cam/gui/libsettings.h>
#include <cam/gui/libshapedocument.h>
#include <core/kitemregistry.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <screen/ksvgbutton.h>
#include <screen/zelsvgwidget.h>
#include <views/ncview.h>

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QShowEvent>

namespace
{

// Gives null when the global is unset or is not a ZelCNC, so callers test the result.
ZelCNC *libCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

LibApp::LibApp(QWidget *parent) : NWidget(parent)
{
    parser = new CProgram(this);
    boundShapeParser(parser);
    records = new QVector<QCmdRec *>;
    program = new NCList;
    auto *outer = new QHBoxLayout(this);
    const ZelCNC *core = libCore();
    const int style = core ? core->hmiStyle() : 0;
    // Styles other than 0 and 1 keep the default spacing and margins of the layout.
    if (style == 0) {
        outer->setSpacing(0);
        outer->setContentsMargins(0, 0, 0, 0);
    } else if (style == 1) {
        outer->setSpacing(5);
        outer->setContentsMargins(5, 5, 5, 5);
    }
}

LibApp::~LibApp()
{
    // The core is told to forget the document while the pointer is still valid, before the delete.
    if (ZelCNC *core = libCore())
        core->forgetLibXML(shapeDocument);
    delete shapeDocument;
    // The parser names the page as its owner but is no child of it.
    delete parser;
    // The vector holds bare pointers, so the commands are deleted before the vector itself.
    qDeleteAll(*records);
    delete records;
    delete program;
}

void LibApp::init()
{
    // Called from showEvent, newShape and setShape; only the first call builds the widgets and
    // connections, so no signal gets connected twice.
    if (m_initialised)
        return;
    m_initialised = true;
    preview = new NCView(this, QStringLiteral("libview"));
    preview->initWorkview();
    preview->setPreviewMode(true);
    editor = new LibSettings(this, KSettings::LibraryWidget);
    picture = new ZelSvgWidget(this, QString(), QString());
    picture->setMinimumSize(64, 64);

    // The cast relies on the constructor having installed a QHBoxLayout.
    auto *outer = static_cast<QHBoxLayout *>(layout());
    outer->addWidget(editor, 2);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(preview, 1);
    column->addWidget(picture);
    outer->addLayout(column, 1);

    const ZelCNC *core = libCore();
    const QString background = core ? core->tabs_config.tab_bg_color : QString();
    if (!background.isEmpty()) {
        const QString sheet = QStringLiteral("background-color: %1;").arg(background);
        for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(editor),
                                static_cast<QWidget *>(picture)}) {
            // Without this attribute a QWidget subclass may not paint the background given in its
            // style sheet.
            widget->setAttribute(Qt::WA_StyledBackground, true);
            widget->setStyleSheet(sheet);
        }
    }

    connect(editor, &LibSettings::signalShowTable, this, &LibApp::showTable);
    connect(editor, &KSettings::updateLibVariable, this, &LibApp::updateVariable);
    connect(editor, &KSettings::updateLibVariables, this, &LibApp::updateVariables);
    connect(editor->okButton, &QAbstractButton::released, this, &LibApp::newShape);
    connect(editor->runButton, &QAbstractButton::pressed, this, &LibApp::applyLib);
}

void LibApp::showEvent(QShowEvent *event)
{
    init();
    NWidget::showEvent(event);
}

void LibApp::showTable()
{
    // Null until init has run.
    if (preview)
        preview->hide();
    if (picture)
        picture->hide();
}

void LibApp::newShape()
{
    init();
    preview->show();
    picture->show();
    const QString base = editor->getShapeName();
    editor->hideTable();
    // With no name chosen, the current shape stays and only the views come back.
    if (!base.isEmpty())
        setShape(base);
}

// Loads the shape whose files share the path base: "shapes/ring" reads "shapes/ring.lbf" and
// "shapes/ring.svg". The variables and the program must both be in place before updateShape parses
// them.
void LibApp::setShape(QString base)
{
    init();
    shapeDocument = replaceLibDocument(base, shapeDocument);
    shapeBase = base;
    variables.clear();
    fillVars();
    editor->fillXConfig(shapeDocument, true);
    program->read(base + QStringLiteral(".lbf"), false);
    picture->setImage(base + QStringLiteral(".svg"));
    updateShape();
}

// Rebuilds the variable list from the document and loads the parser in two layers, the core's
// values first and the shape's own on top. With 10 in the core and 25 in the shape for the same
// number, the parser ends up with 25. Without a document the list stays empty and the parser is
// not touched.
void LibApp::fillVars()
{
    variables.clear();
    if (!shapeDocument)
        return;
    {
        ZelCNC *core = libCore();
        // Guards the walk over the tree; with a null mutex the locker does nothing. The block ends
        // the lock before the core's variables are read.
        QMutexLocker lock(core ? core->registry().documentLock() : nullptr);
        for (KXmlItem *item : qAsConst(shapeDocument->Root->Children)) {
            if (item->Tag == QLatin1String("item") || item->Tag == QLatin1String("value") ||
                !item->Children.isEmpty())
                addVar(item);
        }
    }
    if (ZelCNC *core = libCore()) {
        for (int i = 0; i < CProgram::VariableCount; ++i)
            parser->setVariable(i, core->getFVariable(i));
    }
    // Runs in document order, so the last entry wins when a number occurs twice.
    for (const shape_variable_t &variable : qAsConst(variables))
        parser->setVariable(variable.number, variable.value);
}

// Walks the subtree depth first and also descends below a value, so nesting depth does not matter.
void LibApp::addVar(KXmlItem *item)
{
    if (!item)
        return;
    if (item->Tag == QLatin1String("value")) {
        variables.append({libVariableNumber(item), item->Value, QString(), nullptr});
    }
    for (KXmlItem *child : qAsConst(item->Children))
        addVar(child);
}

void LibApp::updateShape()
{
    if (ZelCNC *core = libCore())
        core->resetCurrentFeedrate();
    qDeleteAll(*records);
    // qDeleteAll leaves the freed pointers in the vector, so it is emptied before the parser fills
    // it again.
    records->clear();
    parser->parseList(program, records, false);
    if (preview)
        preview->changeProgram(records);
}

void LibApp::updateVariable(int number, double value)
{
    // Changes the parser only; the variables list keeps the value read from the document.
    parser->setVariable(number, value);
    updateShape();
}

void LibApp::updateVariables(QList<shape_variable_t> *list)
{
    if (!list)
        return;
    // Sets the whole list before the single parse, so the shape is never drawn with half of the
    // new values. The list is only read here.
    for (const shape_variable_t &variable : qAsConst(*list))
        parser->setVariable(variable.number, variable.value);
    updateShape();
}

// Writes the records of the last parse as a job file, loads it and switches to the work screen.
// Each check returns before anything is written.
void LibApp::applyLib()
{
    ZelCNC *core = libCore();
    if (!core)
        return;
    if (!core->isLoadAllowed()) {
        kmessage(tr("NC program is running. Library Shape loading is locked."), 1);
        return;
    }
    // A program that stopped on a fault holds only the records before it: no job of those.
    if (parser->lastFault()) {
        kmessage(parser->lastFaultMessage(), 1);
        return;
    }
    // Reloads the variables without parsing again, so the job still comes from the records that
    // the preview was last given.
    fillVars();
    QString folder = core->xml_cfg.lib_folder;
    folder.replace(QLatin1Char('~'), QDir::homePath());
    // fileName drops the folders, so "shapes/ring" gives "lib-shape-ring.nc".
    const QString name =
        QStringLiteral("lib-shape-") + QFileInfo(shapeBase).fileName() + QStringLiteral(".nc");
    const QDir jobs(folder);
    // The test for an empty folder is needed because QDir takes an empty path as the current
    // directory, which exists. Without a usable folder the bare name is used.
    const QString job = !folder.isEmpty() && jobs.exists()
                            ? jobs.absolutePath() + QLatin1Char('/') + name
                            : name;
    core->resetCurrentFeedrate();
    // A job that was not written is not loaded: whatever stands at the name is not this shape.
    if (!core->generateGCodes_FromPrg(records, job, false, nullptr, true, nullptr))
        return;
    core->loadJobFile(job, true, false, false);
    core->slotShowWork();
}

void LibApp::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        // An ignored key event is passed on to the parent widget.
        event->ignore();
        return;
    }
    // Space parses the shape again with the parser's present variables and redraws the preview.
    if (event->key() == Qt::Key_Space) {
        updateShape();
        event->accept();
        return;
    }
    NWidget::keyPressEvent(event);
}

void LibApp::paintEvent(QPaintEvent *event)
{
    NWidget::paintEvent(event);
}
