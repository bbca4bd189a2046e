/*
 * Builds and tears down the CAD canvas and resets its selection. The constructor makes two hidden
 * panels, fills them from one table of value fields, chooses the first view and ends with an empty
 * selection. Other code holds plain pointers to polylines and segments, so teardown hands the
 * polylines to their owner, empties the lists that refer to them and only then frees them.
 */
#include <cad/cadarea.h>

#include <cad/kentitypolyline.h>
#include <cam/cadspline.h>
#include <cam/kentitysegment.h>
#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <screen/klabel.h>
#include <screen/zelitemswidget.h>

#include <QFont>

namespace
{

// One value field of a property panel: the panel it sits on (false: the vertex panel), its
// design position, the member that keeps it and the slot its edits reach.
struct ValueField {
    bool segmentPanel;
    int x;
    int y;
    KLabel *CADArea::*label;
    void (CADArea::*slot)(QString);
};

// Each row ties a place on a panel to a label member and a slot, so a new field needs a row here
// as well as the member and the slot. Fields are 77 by 28, which keeps them inside the panels: the
// right column ends at 116 + 77 = 193 of 200, the lowest row at 191 + 28 = 219 of 250.
const ValueField ValueFields[] = {
    {false, 22, 41, &CADArea::vertexXLabel, &CADArea::updateVertexX},
    {false, 116, 41, &CADArea::vertexYLabel, &CADArea::updateVertexY},
    {false, 22, 91, &CADArea::vertexDXLabel, &CADArea::updateVertexDX},
    {false, 116, 91, &CADArea::vertexDYLabel, &CADArea::updateVertexDY},
    {true, 22, 41, &CADArea::segmentXLabel, &CADArea::updateSegmentX},
    {true, 116, 41, &CADArea::segmentYLabel, &CADArea::updateSegmentY},
    {true, 22, 91, &CADArea::segmentDXLabel, &CADArea::updateSegmentDX},
    {true, 116, 91, &CADArea::segmentDYLabel, &CADArea::updateSegmentDY},
    {true, 22, 141, &CADArea::segmentLengthLabel, &CADArea::updateSegmentLength},
    {true, 116, 141, &CADArea::segmentBulgeLabel, &CADArea::updateSegmentBulge},
    {true, 22, 191, &CADArea::segmentAngleLabel, &CADArea::updateSegmentAngle},
};

const QString ValueFormat = QStringLiteral("%1.3f");

} // namespace

CADArea::CADArea(QWidget *parent) : QWidget(parent)
{
    // Both timers save the same backup. Each undo step restarts the idle timer, so steady editing
    // could put it off without end; the max timer, not restarted while it runs, bounds that wait.
    connect(&backupIdleTimer, &QTimer::timeout, this, &CADArea::saveJBackup);
    connect(&backupMaxTimer, &QTimer::timeout, this, &CADArea::saveJBackup);

    propertiesPanel = new ZelItemsWidget(this, QStringLiteral("CAD-properties"));
    propertiesPanel->setBgSkin(QStringLiteral("ucad/skin-cad-properties"));
    propertiesPanel->baseWidth = 200;
    propertiesPanel->baseHeight = 250;
    propertiesPanel->hide();
    vertexPanel = new ZelItemsWidget(this, QStringLiteral("CAD-VERTEX-properties"));
    vertexPanel->setBgSkin(QStringLiteral("ucad/skin-cad-vertex-properties"));
    vertexPanel->baseWidth = 200;
    vertexPanel->baseHeight = 150;
    vertexPanel->hide();

    QFont valueFont = QWidget::font();
    valueFont.setFamily(QStringLiteral("Titillium Web"));
    valueFont.setWeight(75);
    valueFont.setPixelSize(16);

    // The panels must exist by now, as each label is created on one of them.
    for (const ValueField &field : ValueFields) {
        ZelItemsWidget *panel = field.segmentPanel ? propertiesPanel : vertexPanel;
        auto *label = new KLabel(panel, makeBItem());
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("cyan"));
        label->setFont(valueFont);
        label->setAlignment(Qt::AlignCenter);
        label->parseFormat(ValueFormat);
        panel->putFlexWidget(label, field.x, field.y, 77, 28, false);
        connect(label, &KLabel::dataChanged, this, field.slot);
        // Stores the label in the member the row names; until then that member is null.
        this->*field.label = label;
    }

    entityName = QStringLiteral("cad");
    cadRect = QRectF(-1, -1, 2, 2);
    // The first view shows the sheet the drawing is cut on whole, so that two clicks draw a
    // part of a size the machine cuts, not one of a millimetre.
    if (zelcnc && zelcnc->nestingSheetWidth() > 0 && zelcnc->nestingSheetHeight() > 0) {
        // The centre goes into viewCenter before the scale is set, because the view offset is
        // worked out from both. A sheet of 3000 by 1500 is centred on (1500, 750). Without a
        // machine object or with a side of zero, the 2 by 2 square about the origin stays.
        cadRect = QRectF(0, 0, zelcnc->nestingSheetWidth(), zelcnc->nestingSheetHeight());
        viewCenter.x = cadRect.center().x();
        viewCenter.y = cadRect.center().y();
    }
    setScale(0.9, false);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    splineHelper = new CADSpline;
    clearSelection();
}

CADArea::~CADArea()
{
    clearCopySelection();
    // The undo records point at polylines and segments of this area, so they go before the
    // geometry is freed.
    dropUndoRecords();
    freeDrawing();
    freeLengthenPreview();
    freeOffsetPreview();
    freeTextPreview();
    qDeleteAll(propertyItems);
    propertyItems.clear();
    delete splineHelper;
}

void CADArea::adoptDrawing()
{
    for (KEntityPolyline *polyline : qAsConst(polylines))
        entities.adopt(polyline);
}

void CADArea::freeDrawing()
{
    // Ownership is settled before the list is emptied; a polyline not yet adopted would otherwise
    // lose its last pointer here and leak.
    adoptDrawing();
    polylines.clear();
    selectedList.clear();
    clearCopySelection();
    smoothBackup.clear();
    highlightedSegment = nullptr;
    tangentSegment1 = tangentSegment2 = nullptr;
    // Comes last, once the lists and pointers reset above no longer refer to the segments being
    // freed.
    entities.clear();
}

void CADArea::clearSelection()
{
    smoothBackup.clear();
    selectedList.clear();
    clearCopySelection();
    selectStarted = 0;
    drawStep = 0;
    // Only schedules a repaint, so the states reset below are already in place when the area is
    // painted.
    update();
    selectedVertexFound = false;
    moveStarted = 0;
    rotateStarted = 0;
    translateXSet = 0;
    translateYSet = 0;
    emit signalEndSelection();
}

KXmlItem *CADArea::makeBItem()
{
    auto *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    // The area keeps the item and frees it in its destructor, so a caller must not delete it.
    propertyItems.append(item);
    item->setAttribute(QStringLiteral("type"), QStringLiteral("kdisplay"));
    item->setAttribute(QStringLiteral("format"), ValueFormat);
    item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    return item;
}

