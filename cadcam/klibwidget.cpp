// The shape library panel: its widgets and both layouts, the shape loaded with its variables
// and program, the values edited and saved, and the shape turned into CAM parts and CAD
// polylines.
#include <cadcam/klibwidget.h>

#include <cad/kentitypolyline.h>
#include <cam/gui/libshapedocument.h>
#include <cam/gui/libtablewidget.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <core/kitemregistry.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <nc/nclist.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/zelsvgwidget.h>
#include <views/ncview.h>

#include <QDebug>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QShowEvent>

#include <cmath>

namespace
{

// Null when there is no core or it is of another type, so each caller tests the result before
// using it.
ZelCNC *libraryCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

// The design places of the panel's fixed widgets in one orientation.
struct KLibWidget::LibLayout {
    // Rectangles are x, y, width and height in the design size that resizeEvent sets for the same
    // orientation; `variables` is the corner of the first variable row, from which the others are
    // counted.
    const char *skin;
    QRect table;
    QRect picture;
    QRect preview;
    QRect addButton;
    QPoint variables;
};

namespace
{

using LibLayout = KLibWidget::LibLayout;

// Made for a design size of 413 by 664: the preview lies under the picture and the variable rows
// stand to the right of both.
const LibLayout WideLayout = {"ucad/skin-cam-shapes", {11, 27, 390, 250}, {12, 303, 173, 168},
                              {11, 482, 175, 170},    {340, 598, 60, 55}, {200, 302}};
// Made for 768 by 480: the preview moves beside the picture, and the variables and the add button
// use the space to the right of x = 413, which the wide design does not have.
const LibLayout TallLayout = {"ucad/skin-cam-shapes-v", {11, 27, 390, 250}, {12, 303, 173, 168},
                              {210, 303, 173, 168},     {630, 415, 60, 55}, {420, 30}};

// A value field is 24 high, so this pitch leaves 5 between one field and the next.
constexpr int RowPitch = 29;

// The value as a field shows it.
QString valueText(double value)
{
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. updateVariables
    // reads this text back for every row, so it is also the precision a value keeps after an edit.
    return QString::number(value, 'g', 12);
}

} // namespace

// Builds the widgets once and in the wide layout; the first resizeEvent chooses the layout that
// fits the page. `records` is one vector for the panel's whole life: parseShape has it filled, the
// preview is handed the same pointer, and getParts and getPolylines read it.
KLibWidget::KLibWidget(QWidget *parent) : ZelItemsWidget(parent, QStringLiteral("CAM-Shape-Import"))
{
    baseWidth = 413;
    baseHeight = 664;
    setStyleSheet(HMIStyle);
    parser = new CProgram(nullptr);
    boundShapeParser(parser);
    program = new NCList;
    records = new QVector<QCmdRec *>;

    shapeTable = new LibTableWidget(this, 5);
    shapeTable->setFocusPolicy(Qt::NoFocus);
    // cellClicked gives the row first and then the column, the order in which selectionChanged
    // passes them to cellWidget.
    connect(shapeTable, &QTableWidget::cellClicked, this, &KLibWidget::selectionChanged);

    preview = new NCView(this, QStringLiteral("libview"));
    preview->initWorkview();
    preview->setPreviewMode(true);

    faultLine = new KLabel(this, nullptr);
    faultLine->setObjectName(QStringLiteral("libfault"));
    faultLine->setBCodeColor(QStringLiteral("#1d2121"));
    faultLine->setFCodeColor(QStringLiteral("red"));
    faultLine->setWordWrap(true);
    faultLine->setAlignment(Qt::AlignCenter);
    // Stays hidden until parseShape has a fault to show, because it takes the same place as the
    // preview.
    faultLine->hide();

    picture = new ZelSvgWidget(this, QString(), QString());

    addButton = new KSvgButton(this, QStringLiteral("transparent"), 55);
    addButton->setImages(QStringLiteral("ucad/button-shapes-add-to-nest"),
                         QStringLiteral("ucad/button-shapes-add-to-nest"));

    placeWidgets(WideLayout);
}

KLibWidget::~KLibWidget()
{
    // The writer may copy the library set at any time: the document goes off it first.
    if (ZelCNC *core = libraryCore())
        core->forgetLibXML(shapeDocument);
    delete shapeDocument;
    shapeDocument = nullptr;
    // The entries still point at items of the document just deleted. clearVariables only frees the
    // entries and does not follow those pointers.
    clearVariables();
    qDeleteAll(*records);
    delete records;
    records = nullptr;
    delete parser;
    delete program;
}

bool KLibWidget::landscape() const
{
    // The page is measured, not the panel: beside a landscape page the panel is itself higher than
    // wide (413 by 664) and would give the wrong answer. A square page is not landscape here.
    const QWidget *page = parentWidget() ? parentWidget() : this;
    return page->width() > page->height();
}

void KLibWidget::resizeEvent(QResizeEvent *event)
{
    const bool wide = landscape();
    const LibLayout &l = wide ? WideLayout : TallLayout;
    // The page gives the panel its side in landscape, the band above the canvas in portrait.
    baseWidth = wide ? 413 : 768;
    // Base size, skin and places must change together, since the coordinates of one layout have no
    // meaning in the design size of the other: the tall add button at x = 630 would fall outside a
    // width of 413.
    baseHeight = wide ? 664 : 480;
    setBgSkin(QLatin1String(l.skin));
    placeWidgets(l);
    placeVariableRows(wide);
    showFlex();
    ZelItemsWidget::resizeEvent(event);
}

void KLibWidget::placeWidgets(const LibLayout &l)
{
    // The fault line gets the rectangle of the preview on purpose, so that a fault covers a
    // drawing that is not complete.
    const QPair<QWidget *, QRect> places[] = {{shapeTable, l.table},
                                              {picture, l.picture},
                                              {preview, l.preview},
                                              {faultLine, l.preview},
                                              {addButton, l.addButton}};
    for (const auto &place : places) {
        const QRect &r = place.second;
        putFlexWidget(place.first, r.x(), r.y(), r.width(), r.height(), false);
    }
}

void KLibWidget::placeVariableRows(bool wide)
{
    const QPoint origin = (wide ? WideLayout : TallLayout).variables;
    for (int i = 0; i < nameLabels.size(); ++i) {
        // For the third row in the wide layout i is 2, so y = 302 + 2 * 29 = 360: the label goes
        // to 200, 360 and its field to 330, 357. The field is 4 higher than the label, and raising
        // it by 3 keeps their middles nearly level.
        const int y = origin.y() + RowPitch * i;
        putFlexWidget(nameLabels.at(i), origin.x(), y, 120, 20, false);
        if (i < valueFields.size())
            putFlexWidget(valueFields.at(i), origin.x() + 130, y - 3, 70, 24, false);
    }
}

// Runs each time the panel is shown, so the table is filled again and the choice goes back to the
// first cell. With no widget in that cell nothing is loaded.
void KLibWidget::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    shapeTable->fillShapes();
    // The first shape is chosen as a click on it would choose it, so that the add button adds
    // a shape from the start.
    if (shapeTable->cellWidget(0, 0))
        selectionChanged(0, 0);
}

// Here x is the row and y the column. A cell that holds no picture widget is ignored and the
// present shape stays. For a cell named ring.svg in folder shapes the base becomes shapes/ring, to
// which setShape adds the endings of the program and the picture.
void KLibWidget::selectionChanged(int x, int y)
{
    auto *cell = qobject_cast<ZelSvgWidget *>(shapeTable->cellWidget(x, y));
    if (!cell)
        return;
    shapeName = cell->name();
    shapeName.remove(QStringLiteral(".svg"), Qt::CaseSensitive);
    shapeFolder = cell->folder();
    setShape(shapeFolder + QLatin1Char('/') + shapeName);
    // Must follow setShape, which has parsed the new shape into `records` by then.
    preview->changeProgram(records);
}

void KLibWidget::setShape(QString base)
{
    // The order matters. The old variable entries point into the document being replaced, so
    // fillLibVars has to drop them before anything else uses them. Parsing comes last because it
    // needs both the new variables and the new program.
    shapeDocument = replaceLibDocument(base, shapeDocument);
    fillLibVars();
    program->read(base + QStringLiteral(".lbf"), false);
    picture->setImage(base + QStringLiteral(".svg"));
    parseShape();
}

void KLibWidget::clearVariables()
{
    qDeleteAll(variables);
    variables.clear();
}

// Rebuilds the variable entries from the document, then one label and one field for each. The
// three lists are matched by index only, so they must be filled in the same order.
void KLibWidget::fillLibVars()
{
    clearVariables();
    if (!shapeDocument)
        return;
    {
        // The writer copies the document under this lock; the walk reads it under the same.
        ZelCNC *core = libraryCore();
        // Without a core the locker gets a null mutex and does nothing, so the walk runs unlocked.
        // The inner block ends the hold before any widget is made.
        QMutexLocker lock(core ? core->registry().documentLock() : nullptr);
        for (KXmlItem *item : qAsConst(shapeDocument->Root->Children)) {
            // Passes over only those top items that have another tag and no children; addLibVar
            // would find nothing in them.
            if (item->Tag == QLatin1String("item") || item->Tag == QLatin1String("value") ||
                !item->Children.isEmpty())
                addLibVar(item);
        }
    }
    // updateVariables, the slot of these fields, does not lead back here, so a field is not
    // deleted in the middle of its own signal.
    for (KLabel *label : qAsConst(nameLabels)) {
        removeFlexWidget(label);
        delete label;
    }
    nameLabels.clear();
    for (KLabel *field : qAsConst(valueFields)) {
        removeFlexWidget(field);
        delete field;
    }
    valueFields.clear();

    QFont nameFont = font();
    nameFont.setFamily(QStringLiteral("Titillium Web"));
    nameFont.setWeight(75);
    QFont valueFont = nameFont;
    nameFont.setPixelSize(14);
    valueFont.setPixelSize(16);
    for (const shape_variable_t *variable : qAsConst(variables)) {
        auto *label = new KLabel(this, nullptr);
        label->setText(variable->text);
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("white"));
        label->setFont(nameFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        nameLabels.append(label);

        auto *field = new KLabel(this, nullptr);
        field->setType(QStringLiteral("bdisplay"));
        field->setFont(valueFont);
        field->setBCodeColor(QStringLiteral("#1d2121"));
        field->setFCodeColor(QStringLiteral("cyan"));
        field->setText(valueText(variable->value));
        field->setAlignment(Qt::AlignCenter);
        // Connected after the first setText, so that filling in the start value cannot call
        // updateVariables while the rows are still being made.
        connect(field, &KLabel::dataChanged, this, &KLibWidget::updateVariables);
        field->setCaption(variable->text);
        valueFields.append(field);
    }
    // A square page counts as wide here; the next resize lays it out tall.
    const QWidget *page = parentWidget() ? parentWidget() : this;
    placeVariableRows(!(page->height() > page->width()));
    showFlex();
}

// Walks the tree depth first and adds an entry for each "value" item, so the rows follow document
// order. The children of a "value" item are walked too. The entry keeps the item pointer, through
// which saveXml writes the value back, and is therefore valid only as long as the document is.
void KLibWidget::addLibVar(KXmlItem *item)
{
    if (!item)
        return;
    if (item->Tag == QLatin1String("value")) {
        variables.append(
            new shape_variable_t{libVariableNumber(item), item->Value, item->message(), item});
    }
    for (KXmlItem *child : qAsConst(item->Children))
        addLibVar(child);
}

void KLibWidget::parseShape()
{
    // The variables have to be set before the parse, as the program is worked out with the values
    // the parser holds at that moment.
    for (const shape_variable_t *variable : qAsConst(variables))
        parser->setVariable(variable->number, variable->value);
    parser->parseList(program, records, false);
    // The parser posted the fault as a message; the panel, which covers the screen that
    // shows messages, shows it in place of the preview as well.
    const QString fault = parseFault();
    faultLine->setText(fault);
    faultLine->setVisible(!fault.isEmpty());
    // Both widgets share one rectangle, so the line has to be on top to be seen.
    if (!fault.isEmpty())
        faultLine->raise();
}

// The text belongs to the last parse. getParts and getPolylines ask for it without parsing again
// and so judge the same run that filled `records`.
QString KLibWidget::parseFault() const
{
    return parser->lastFaultMessage();
}

// A shape whose program stopped on a fault would be added as the part of it parsed so far.
static bool refusedForFault(const QString &fault)
{
    if (fault.isEmpty())
        return false;
    kmessage(fault, 1);
    return true;
}

void KLibWidget::updateVariables()
{
    // Reads all the fields, whichever one was changed. Text that is not a number, such as "12x",
    // "1,5" or an empty field, leaves the variable alone and the field goes back to the stored
    // value.
    for (int i = 0; i < valueFields.size() && i < variables.size(); ++i) {
        bool ok = false;
        const double value = valueFields.at(i)->text().simplified().toDouble(&ok);
        if (ok)
            variables.at(i)->value = value;
        else
            valueFields.at(i)->setText(valueText(variables.at(i)->value));
    }
    // The new values now live in the variable entries and the parser; the document gets them in
    // saveXml.
    parseShape();
    preview->changeProgram(records);
}

// Edited values reach the document only here. Choosing another shape first discards them, because
// fillLibVars deletes the entries that hold them. Without a document or a core nothing is saved.
void KLibWidget::saveXml()
{
    ZelCNC *core = libraryCore();
    if (!shapeDocument || !core)
        return;
    // With two panels the library set is whichever loaded last: this panel's own document is
    // made the set again before the write is asked, all in one hold of the lock the writer
    // copies under.
    QMutexLocker lock(core->registry().documentLock());
    core->setLibraryDocument(shapeDocument);
    for (const shape_variable_t *variable : qAsConst(variables)) {
        if (variable->item)
            variable->item->setValue(variable->value);
    }
    core->saveXmlLConfig();
}

// Saves the values even when the shape is then refused. Null means a fault, while a shape without
// records gives a list with one part that has no segments. The panel keeps no pointer to the list
// or its parts, so they are the caller's to free.
QVector<KImportPart *> *KLibWidget::getParts()
{
    saveXml();
    if (refusedForFault(parseFault()))
        return nullptr;
    auto *parts = new QVector<KImportPart *>;
    KImportPart *part = new KImportPart(0, QStringLiteral("lib"));
    parts->append(part);
    if (records->isEmpty())
        return parts;
    // Segments are chained: each starts where the last handled record ended, and only the very
    // first start is taken from a record. Z is 0 throughout.
    X3Point current(records->first()->start.x, records->first()->start.y, 0);
    for (const QCmdRec *rec : qAsConst(*records)) {
        const X3Point end(rec->end.x, rec->end.y, 0);
        switch (rec->code) {
        case QCmdRec::CodeLine: {
            auto *segment = new KImport2D(KImport2D::Line);
            segment->start = current;
            segment->end = end;
            part->appendCmd(segment);
            current = end;
            break;
        }
        case QCmdRec::CodeArc: {
            // A direction of 0 counts as counter-clockwise, here and in getPolylines.
            auto *segment = new KImport2D(rec->arcDir >= 0 ? KImport2D::ArcCounterClockwise
                                                           : KImport2D::ArcClockwise);
            segment->start = current;
            segment->end = end;
            segment->center = X3Point(rec->center.x, rec->center.y, 0);
            // The radius is the distance from the centre to the end point: centre 4, 0 and end 10,
            // 0 give 6.
            segment->rx = segment->ry = std::hypot(end.x - rec->center.x, end.y - rec->center.y);
            part->appendCmd(segment);
            current = end;
            break;
        }
        case QCmdRec::CodeRapid:
            // A rapid begins a new part only when the present one has segments, so a leading rapid
            // or several in a row add nothing. Rapid, line, arc, rapid, line gives two parts:
            // "lib" with two segments and "cad" with one.
            if (part->import_2d && !part->import_2d->isEmpty()) {
                part = new KImportPart(0, QStringLiteral("cad"));
                parts->append(part);
            }
            current = end;
            break;
        // Other codes neither draw nor move `current`, so the next segment joins on to the last
        // line, arc or rapid.
        default:
            break;
        }
    }
    return parts;
}

// Unlike getParts, this makes a separate polyline of each line and each arc and does not chain
// them. A fault and a shape without records both give an empty list. The polylines are handed over
// to the caller.
QList<KEntityPolyline *> KLibWidget::getPolylines()
{
    saveXml();
    QList<KEntityPolyline *> result;
    if (refusedForFault(parseFault()))
        return result;
    if (records->isEmpty())
        return result;
    KPoint current(records->first()->start.x, records->first()->start.y);
    const auto arcSegment = [](const KPoint &start, const KPoint &end, const KPoint &center,
                               double direction, double sweep) {
        auto *segment = new KEntitySegment;
        segment->type = KEntitySegment::Arc;
        segment->start = start;
        segment->end = end;
        segment->center = center;
        segment->direction = direction;
        segment->radius = std::hypot(start.x - center.x, start.y - center.y);
        // The bulge is the tangent of a quarter of the sweep and carries its sign: a half turn
        // gives tan(45°) = 1, a quarter turn about 0.414, and a clockwise half turn with a
        // negative sweep -1.
        segment->bulge = std::tan(sweep / 4);
        return segment;
    };
    for (const QCmdRec *rec : qAsConst(*records)) {
        const KPoint end(rec->end.x, rec->end.y);
        switch (rec->code) {
        case QCmdRec::CodeLine: {
            auto *polyline = new KEntityPolyline(QStringLiteral("cad"));
            polyline->addPoint(current.x, current.y);
            polyline->addPoint(end.x, end.y);
            result.append(polyline);
            current = end;
            break;
        }
        case QCmdRec::CodeArc: {
            auto *polyline = new KEntityPolyline(QStringLiteral("cad"));
            const KPoint center(rec->center.x, rec->center.y);
            const double direction = rec->arcDir >= 0 ? 1.0 : -1.0;
            const double sweep = rec->getDeltaAn();
            // Compared with a tolerance, as the angle is a computed one; the inner fabs lets turns
            // of either sign through.
            if (std::fabs(std::fabs(sweep) - 2 * M_PI) < 1e-9) {
                // A whole turn has no bulge (tan of a quarter turn): two halves in its sense.
                const KPoint opposite(2 * center.x - current.x, 2 * center.y - current.y);
                // With centre 5, 0 and start 0, 0 the opposite point is 10, 0. Each half sweeps
                // 180 degrees and gets a bulge of 1 or -1, and both stay in one polyline.
                polyline->segments.append(
                    arcSegment(current, opposite, center, direction, sweep / 2));
                polyline->segments.append(arcSegment(opposite, end, center, direction, sweep / 2));
            } else {
                polyline->segments.append(arcSegment(current, end, center, direction, sweep));
            }
            result.append(polyline);
            current = end;
            break;
        }
        // A rapid draws nothing and only moves the start of the next line or arc.
        case QCmdRec::CodeRapid:
            current = end;
            break;
        default:
            break;
        }
    }
    return result;
}
