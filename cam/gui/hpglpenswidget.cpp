/*
 * Turns the layers of an imported drawing into editable rows and the ticked ones into a previewed
 * move list. updateCDR builds the rows from the layer names and the core's stored layer settings,
 * and a change of a technology, tool or direction box leads through updateTools to sideChanged,
 * which redraws the highlighted contours. refreshPressed rebuilds the preview, while accept writes
 * rows, offsets, scale and contour sides back to the core. The member moveList is replaced by each
 * new list, so contours that must last are copied out of it. The feed and field values are set
 * before a list is built.
 */
#include <cam/gui/hpglpenswidget.h>

#include <cam/gui/camguishared.h>
#include <cam/gui/cut_k45_t.h>
#include <cam/gui/k45sideselection.h>
#include <cam/gui/kdxftech.h>
#include <cam/gui/ktabdxfplasma.h>
#include <cam/importlayers.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <machine/dxf_layer_cfg_t.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <nc/kimport2d.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <views/ncview.h>

#include <core/kxmlitem.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// init reads this item and accept writes it, so both must use the same name for the sides, offsets
// and scale to come back.
const QString PenImportItem = QStringLiteral("cnc-interface-hpgl-import");

// Null when the global object is missing or of another type, so callers test the result or go
// through penDieBoard and penSwitch, which read a missing core as off.
ZelCNC *penCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// In die-board mode a row has no technology box, its tool box lists rules instead of T numbers,
// and getDxfTechnology gives one fixed index.
bool penDieBoard(const ZelCNC *cnc)
{
    return cnc && cnc->laserDieBoard() != 0;
}

// The switch is passed as a pointer to member, which lets the technology table name the switch of
// each item; without a core it reads as off.
bool penSwitch(const ZelCNC *cnc, bool ZelCNC::*flag)
{
    return cnc && cnc->*flag;
}

// The technology items in the order of their indices; an item is offered when its switch is
// on (Camera always).
struct PenTechnology {
    // The first two characters are the key technologyIndex searches for, so they must differ
    // between items. They stay outside the translation, which keeps the lookup independent of the
    // language.
    const char *prefix;
    const char *word;
    const char *suffix;
    bool ZelCNC::*flag;
};

// The position in this table is the technology index, counted from 0: "K) " is 10 and "T) " is 19.
// The cases of setTechnologyFeed and the index constants rely on it, so an item inserted in the
// middle shifts them all.
const PenTechnology PenTechnologies[] = {
    {"A) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Plasma/Laser"), " M71/M74", &ZelCNC::dxf_plasma},
    {"B) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Plasma/Laser"), " M03/M05", &ZelCNC::dxf_plasma},
    {"C) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Gas"), " M20/M21", &ZelCNC::dxf_plasma},
    {"U)", QT_TRANSLATE_NOOP("HPGLPensWidget", "Multi Pass Cutting"), " M03/M05",
     &ZelCNC::dxf_spindle_multi},
    {"V)", QT_TRANSLATE_NOOP("HPGLPensWidget", "1-Pass Cutting/Engraving"), " M03/M05",
     &ZelCNC::dxf_spindle_single},
    {"D) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Pocket"), "", &ZelCNC::dxf_pocket},
    {"E) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Knife"), "", &ZelCNC::dxf_knife},
    {"F) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Half-Knife"), "", &ZelCNC::dxf_hknife},
    {"G) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Creasing Wheel"), "", &ZelCNC::dxf_creasing},
    {"H) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Knife-L180"), "", &ZelCNC::dxf_knife},
    {"K) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "V-Knife"), "", &ZelCNC::dxf_knife45},
    {"L) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "S-Knife"), "", &ZelCNC::dxf_sknife},
    {"M) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Kiss-Knife"), "", &ZelCNC::dxf_kissknife},
    {"N) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Router-S"), "", &ZelCNC::dxf_router_s},
    {"O) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Router-V"), "", &ZelCNC::dxf_router_v},
    {"P) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Camera"), "", nullptr},
    {"Q) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Pen"), "", &ZelCNC::dxf_pen},
    {"R) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Marker"), "", &ZelCNC::dxf_marking},
    {"S) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Laser Pointer"), "", &ZelCNC::dxf_laser_pointer},
    {"T) ", QT_TRANSLATE_NOOP("HPGLPensWidget", "Laser Cutting"), "", &ZelCNC::dxf_laser},
};

// The position of "T) " in the table; getDxfTechnology gives it to every layer in die-board mode.
constexpr int LaserCuttingIndex = 19;
// The position of "V)" in the table. setTechnologyFeed has no case for it and so loads the knife
// values; it serves the lists that are built for their geometry only, for the origin and the
// contours.
constexpr int OneLayerFeedIndex = 4;

// The die-board rules in the order of their tool numbers 1 to 8, and the texts getTool looks
// for in a rule's name (in this order, so "1.5 PT" is not taken for "5 PT").
const char *const DieBoardRules[] = {"SAMPLE", "1.5 PT", "2 PT",    "3 PT",
                                     "4 PT",   "5 PT",   "MARKING", "BORDER"};
// Must stay parallel to DieBoardRules, since getTool makes the tool number from the position found
// here: "3 PT" stands at 3 and gives T4.
const char *const DieBoardKeys[] = {"SAMPLE", "1.5 PT", "2 PT", "3 PT",
                                    "4 PT",   "5 PT",   "MARK", "BORDER"};
constexpr int ToolCount = 32;
constexpr int PriorityCount = 8;
constexpr int StoredLayerCount = 200;

// False also for an edit that was not created because the options are hidden; callers then keep
// the value they have.
bool penNumber(const QLineEdit *edit, double &value)
{
    return edit && ZelSettingsReader::real(edit->text(), value);
}

// The segment reversed: ends exchanged, an arc's turning direction exchanged, the centre kept.
KImport2D *reversedCopy(const KImport2D *segment)
{
    // The copy belongs to the caller. The direction must change together with the ends: a
    // clockwise arc from (0,0) to (10,0) becomes a counter-clockwise one from (10,0) to (0,0),
    // which is the same curve, whereas swapping the ends alone would give the other part of the
    // circle.
    auto *copy = new KImport2D(*segment);
    std::swap(copy->start, copy->end);
    if (copy->action == KImport2D::ArcClockwise)
        copy->action = KImport2D::ArcCounterClockwise;
    else if (copy->action == KImport2D::ArcCounterClockwise)
        copy->action = KImport2D::ArcClockwise;
    return copy;
}

} // namespace

// Builds the fixed frame only: tabs, offset fields, header and the empty row box. The rows come
// later with updateCDR, which may run again for another drawing.
HPGLPensWidget::HPGLPensWidget(QWidget *parent, NCView *preview, K45SideSelection *sides)
    : NWidget(parent), view(preview), sideSelection(sides), m_view(preview)
{
    // Made before the signals are connected, because sideChanged clears this list and hands it to
    // the view.
    numberLabels = new QList<number_position_t>;
    if (sideSelection) {
        connect(sideSelection->highlightGroup, &QButtonGroup::idClicked, this,
                &HPGLPensWidget::sideChanged);
        connect(sideSelection->sideGroup, &QButtonGroup::idClicked, this,
                &HPGLPensWidget::sideChanged);
        connect(sideSelection, &K45SideSelection::hl_changed, this, &HPGLPensWidget::sideChanged);
    }
    if (view) {
        view->initWorkview();
        view->setPreviewMode(true);
    }

    ZelCNC *cnc = penCore();
    // Only the offered items enter the list, so a position in a technology box is not the
    // technology index; the index has to be found from the item's prefix with technologyIndex.
    for (const PenTechnology &t : PenTechnologies)
        if (!t.flag || penSwitch(cnc, t.flag))
            techNames << QLatin1String(t.prefix) +
                             QCoreApplication::translate("HPGLPensWidget", t.word) +
                             QLatin1String(t.suffix);

    // With the options hidden, or without a core, the technology tabs and the scale and offset
    // edits are not created, which is why later code tests them for null.
    const bool hideOptions = !cnc || cnc->hide_dxf_options;
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    auto *content = new NWidget;
    scrollArea->setWidget(content);
    auto *column = new QVBoxLayout(content);
    if (!hideOptions) {
        techTabs = new KDxfTech(content);
        column->addWidget(techTabs, 2);
    }
    fieldGrid = new QGridLayout;
    column->addLayout(fieldGrid);
    rowsBox = new QVBoxLayout;
    column->addLayout(rowsBox);
    column->addStretch(1);
    // Points into the core's own record, not to a copy, so it must not be deleted here.
    if (cnc)
        techData = &cnc->dxf_tech_data;

    enableGroup = new QButtonGroup(this);
    // The rows are switched independently of each other. The button id is the row number.
    enableGroup->setExclusive(false);
    connect(enableGroup, &QButtonGroup::idClicked, this, &HPGLPensWidget::refreshPressed);
    // The contour lists hold the enabled rows only: a row switched off takes its contours out
    // of the side selection and the highlight.
    connect(enableGroup, &QButtonGroup::idClicked, this, &HPGLPensWidget::updateTools);

    if (!hideOptions) {
        fieldGrid->addWidget(new SLabel(tr("Scale"), content), 0, 0);
        scaleEdit = new QLineEdit(content);
        fieldGrid->addWidget(scaleEdit, 0, 1);
        auto *offset = new SLabel(tr("Offset X,Y"), content);
        QFont font = offset->font();
        font.setBold(true);
        font.setItalic(true);
        offset->setFont(font);
        fieldGrid->addWidget(offset, 1, 0);
        offsetXEdit = new QLineEdit(content);
        fieldGrid->addWidget(offsetXEdit, 1, 1);
        offsetYEdit = new QLineEdit(content);
        fieldGrid->addWidget(offsetYEdit, 1, 2);
    }
    acceptButton = new KSvgButton(content, QStringLiteral("_save"), 30);
    acceptButton->setMinimumSize(30, 30);
    fieldGrid->addWidget(acceptButton, 0, 3);
    connect(acceptButton, &QAbstractButton::pressed, this, &HPGLPensWidget::accept);

    auto *header = new QHBoxLayout;
    auto caption = [&](const QString &text) {
        auto *label = new SLabel(text, content);
        header->addWidget(label);
        headerLabels << label;
        return label;
    };
    caption(tr("Enable"));
    if (!penDieBoard(cnc) && penSwitch(cnc, &ZelCNC::dxf_layers))
        caption(tr("Priority"));
    if (penSwitch(cnc, &ZelCNC::dxf_knife45)) {
        caption(tr("Dir."));
        caption(tr("Double Pass"))->setWordWrap(true);
    }
    header->addStretch(1);
    fieldGrid->addLayout(header, 2, 0, 1, 4);

    // Comes last because init writes the stored texts into the edits made above.
    init();
}

HPGLPensWidget::~HPGLPensWidget()
{
    // The view keeps the number list to draw; it must not outlive it there.
    if (m_view) {
        QVector<KImport2D *> none;
        m_view->changeHighlight(&none, nullptr);
    }
    clearCuts();
    delete numberLabels;
    qDeleteAll(k45Segments);
    qDeleteAll(k180Segments);
    qDeleteAll(contourSegments);
}

// Looks at the prefix alone: "K) " followed by any word gives 10. An empty text, such as that of a
// box without a selection, or an unknown prefix gives -1.
int HPGLPensWidget::technologyIndex(const QString &item)
{
    const QStringRef prefix = item.leftRef(2);
    for (int i = 0; i < int(std::size(PenTechnologies)); ++i)
        if (prefix == QLatin1String(PenTechnologies[i].prefix, 2))
            return i;
    return -1;
}

// The scroll area is not in a layout of the panel, so it has to follow the panel's size by hand.
void HPGLPensWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->resize(width(), height());
}

// Loads the import item into the edits and the stored layers into the core's layer table, from
// which applyStored later sets the rows. Does nothing without a core.
void HPGLPensWidget::init()
{
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    if (const KXmlItem *item = cnc->getItem(PenImportItem)) {
        // The sides are only kept as texts here, since there are no contours yet; updateTools puts
        // them into the check boxes once those exist.
        k45Sides = ZelSettingsReader::skipEmptyList(item->attribute(QStringLiteral("k45-sides")));
        k180Sides = ZelSettingsReader::skipEmptyList(item->attribute(QStringLiteral("k180-sides")));
        const struct {
            QLineEdit *edit;
            const char *attribute;
        } fields[] = {{offsetXEdit, "offset-x"}, {offsetYEdit, "offset-y"}, {scaleEdit, "scale"}};
        for (const auto &f : fields) {
            const QString value = item->attribute(QLatin1String(f.attribute));
            if (f.edit && !value.isEmpty())
                f.edit->setText(value);
        }
    }
    for (int n = 0; n < StoredLayerCount; ++n) {
        dxf_layer_cfg_t stored;
        // A slot that cannot be read is passed over instead of ending the loop, so a gap does not
        // hide the layers stored after it.
        if (!cnc->readDXFLayer(n, stored))
            continue;
        // setDXFLayer takes the label, tool and technology; the other settings are written into
        // the entry through the returned reference.
        dxf_layer_cfg_t &entry = cnc->setDXFLayer(stored.label, stored.tool, stored.technology);
        entry.enable = stored.enable;
        entry.priority = stored.priority;
        entry.k45_direction = stored.k45_direction;
        entry.k45_doublepass = stored.k45_doublepass;
    }
}

void HPGLPensWidget::clearRows()
{
    // Deleting a layout does not delete the widgets in it, so the widgets are deleted one list at
    // a time. Boxes a mode leaves out are null in these lists, which qDeleteAll accepts.
    for (QList<QCheckBox *> *boxes : {&enableBoxes, &dirBoxes, &doublePassBoxes}) {
        qDeleteAll(*boxes);
        boxes->clear();
    }
    for (QList<KomboBox *> *boxes : {&priorityBoxes, &techBoxes, &toolBoxes}) {
        qDeleteAll(*boxes);
        boxes->clear();
    }
    qDeleteAll(layerLabels);
    layerLabels.clear();
    for (QAbstractButton *button : enableGroup->buttons())
        enableGroup->removeButton(button);
    qDeleteAll(rowLayouts);
    rowLayouts.clear();
}

// The old rows go before the new names are taken, and the new rows must all exist before the
// contour lists and the preview are built from them. The closing sideChanged hands the highlight
// to the view once more, after the new program.
void HPGLPensWidget::updateCDR(const QStringList &names, const QString &path, int kind)
{
    drawingFile = path;
    clearRows();
    layerNames = names;
    fileKind = kind;
    for (int r = 0; r < layerNames.size(); ++r)
        addRow(layerNames.at(r), r);
    updateTools();
    refreshPressed();
    sideChanged();
}

// Creates the controls of one row, enters them in the row lists, fills the boxes and finally
// applies the stored settings of a layer with the same name.
void HPGLPensWidget::addRow(const QString &name, int row)
{
    ZelCNC *cnc = penCore();
    const bool dieBoard = penDieBoard(cnc);
    const bool twoLines = penSwitch(cnc, &ZelCNC::dxf_knife45);
    QWidget *content = scrollArea->widget();

    auto *enable = new QCheckBox(content);
    enable->setChecked(true);
    enableGroup->addButton(enable, row);
    KomboBox *priority = nullptr;
    if (penSwitch(cnc, &ZelCNC::dxf_layers))
        priority = new KomboBox(content);
    QCheckBox *dir = nullptr;
    QCheckBox *doublePass = nullptr;
    if (twoLines) {
        dir = new QCheckBox(content);
        doublePass = new QCheckBox(content);
    }
    auto *label = new SLabel(content);
    // A layer name is the drawing's text, never markup.
    label->setTextFormat(Qt::PlainText);
    // This text is also the row's layer name from here on: rowOf, refreshPressed, updateTools and
    // acceptRows read it back from the label.
    label->setText(name);
    KomboBox *technology = dieBoard ? nullptr : new KomboBox(content);
    auto *tool = new KomboBox(content);
    tool->setMinimumWidth(dieBoard ? 110 : 60);

    auto *first = new QHBoxLayout;
    first->addWidget(enable);
    if (priority)
        first->addWidget(priority);
    if (dir) {
        first->addWidget(dir);
        first->addWidget(doublePass);
    }
    first->addWidget(label, 1);
    QLayout *rowLayout = first;
    // The line that takes the technology and tool boxes: the first line itself or, with the
    // V-knife switch on, a second line below it, as the direction and double-pass boxes need the
    // room.
    QHBoxLayout *boxes = first;
    if (twoLines) {
        auto *lines = new QVBoxLayout;
        lines->addLayout(first);
        boxes = new QHBoxLayout;
        lines->addLayout(boxes);
        rowLayout = lines;
    }
    if (technology)
        boxes->addWidget(technology, 1);
    boxes->addWidget(tool);
    if (twoLines)
        boxes->addStretch(0);
    rowsBox->addLayout(rowLayout);

    // Every list gets an entry for every row, null for a control that the mode leaves out, so one
    // row number fits all of them. applyStored reads the lists by row and therefore has to come
    // after this.
    rowLayouts << rowLayout;
    enableBoxes << enable;
    priorityBoxes << priority;
    dirBoxes << dir;
    doublePassBoxes << doublePass;
    layerLabels << label;
    techBoxes << technology;
    toolBoxes << tool;

    // The boxes are filled and set silently: updateCDR builds the contour lists once for all
    // rows, the same lists the notifications of every row would leave.
    const QSignalBlocker blockDir(dir);
    // A blocker accepts a null object, so a missing box needs no test. The blockers last to the
    // end of the method and so cover applyStored too.
    const QSignalBlocker blockTechnology(technology);
    const QSignalBlocker blockTool(tool);
    if (dir)
        connect(dir, &QCheckBox::stateChanged, this, &HPGLPensWidget::updateTools);
    if (technology) {
        connect(technology, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &HPGLPensWidget::updateTools);
        technology->addItems(techNames);
    }
    connect(tool, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HPGLPensWidget::updateTools);
    if (dieBoard) {
        for (const char *rule : DieBoardRules)
            tool->addItem(QLatin1String(rule));
    } else {
        for (int t = 0; t < ToolCount; ++t)
            tool->addItem(QStringLiteral("T%1").arg(t));
    }
    if (priority)
        for (int p = 0; p < PriorityCount; ++p)
            priority->addItem(QString::number(p));
    // The boxes must have their items by now, since the stored values are selected by position or
    // by text.
    applyStored(name, row);
}

// Goes through the whole table without stopping at the first match, so with two entries of the
// same label the later one decides. A layer without an entry stays enabled, with its boxes on
// their first items.
void HPGLPensWidget::applyStored(const QString &name, int row)
{
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    for (const dxf_layer_cfg_t &entry : qAsConst(cnc->dxf_layer_table)) {
        if (entry.label != name)
            continue;
        // A stored priority outside the box, for instance 9 with the items 0 to 7, becomes 0.
        if (KomboBox *priority = priorityBoxes.at(row))
            priority->setCurrentIndex(
                entry.priority < 0 || entry.priority >= priority->count() ? 0 : entry.priority);
        // Starts no refresh: the button group's idClicked reports clicks, not changes made by
        // setChecked.
        enableBoxes.at(row)->setChecked(entry.enable);
        KomboBox *tool = toolBoxes.at(row);
        // A tool the box does not offer leaves it on its first item, not on none.
        if (entry.tool >= 0 && entry.tool < tool->count())
            tool->setCurrentIndex(entry.tool);
        if (KomboBox *technology = techBoxes.at(row)) {
            // The whole stored text has to match an item; a technology whose switch is off is not
            // offered, and the box then stays on its first item.
            const int index = technology->findText(entry.technology, Qt::MatchExactly);
            if (index >= 0)
                technology->setCurrentIndex(index);
        }
        if (QCheckBox *dir = dirBoxes.at(row))
            dir->setChecked(entry.k45_direction);
        if (QCheckBox *doublePass = doublePassBoxes.at(row))
            doublePass->setChecked(entry.k45_doublepass);
    }
}

// Finds the smallest X and Y over all layers, not just the ticked ones, so that switching a row
// off does not move the rest of the drawing. With dxf_origin other than 0 it returns false and
// leaves the origin as it is.
bool HPGLPensWidget::updateOrigin()
{
    ZelCNC *cnc = penCore();
    if (cnc && cnc->dxf_origin != 0)
        return false;
    // A start value far above real coordinates, which the first line or arc replaces. It remains
    // when the drawing has neither.
    originX = originY = 1e20;
    programLines.clear();
    setTechnologyFeed(OneLayerFeedIndex);
    fillVars();
    moveList = cdrMoveList(&layerNames, true, 0);
    for (const KImport2D *segment : qAsConst(*moveList)) {
        if (segment->action == KImport2D::Line) {
            originX = std::min({originX, segment->start.x, segment->end.x});
            originY = std::min({originY, segment->start.y, segment->end.y});
        } else if (segment->action == KImport2D::ArcClockwise ||
                   segment->action == KImport2D::ArcCounterClockwise) {
            QCmdRec arc(QCmdRec::CodeArc);
            arc.start = ZelXPoint(segment->start.x, segment->start.y, 0);
            arc.end = ZelXPoint(segment->end.x, segment->end.y, 0);
            arc.center = ZelXPoint(segment->center.x, segment->center.y, 0);
            arc.arcDir = segment->action == KImport2D::ArcClockwise ? -1 : 1;
            arc.state.plane = 0;
            // An arc can reach beyond both of its ends, so its box is needed: clockwise from
            // (10,0) to (-10,0) around (0,0) it passes (0,-10), though both ends have Y 0. The box
            // starts as the single start point.
            XRect box{arc.start, arc.start};
            arc.Check_Arc_Rect(box);
            originX = std::min(originX, box.min.x);
            originY = std::min(originY, box.min.y);
        }
    }
    return true;
}

// The origin comes first, from all layers, then the list of the ticked layers replaces the one
// updateOrigin built. The id of the clicked button is not needed, because all rows are read again.
void HPGLPensWidget::refreshPressed(int)
{
    updateOrigin();
    fillVars();
    QStringList enabled;
    for (int r = 0; r < enableBoxes.size(); ++r)
        if (enableBoxes.at(r)->isChecked())
            enabled << layerLabels.at(r)->text();
    // With no row ticked the preview is emptied through an empty file name, and no move list is
    // built for it.
    if (enabled.isEmpty()) {
        if (view)
            view->changeProgramFile(QString());
        sideChanged();
        return;
    }
    fillVars();
    // The whole preview uses the feed of the first ticked layer, even when the others have a
    // different technology.
    setTechnologyFeed(getDxfTechnology(enabled.first()));
    moveList = cdrMoveList(&enabled, true, 0);
    if (!view)
        return;
    // The view keeps what it shows for an empty list: layers without contours show nothing.
    if (moveList->isEmpty()) {
        view->changeProgramFile(QString());
        return;
    }
    view->changeProgram(moveList, false, true, 0, 0);
    view->fitToView();
}

void HPGLPensWidget::clearCuts()
{
    qDeleteAll(k45Cuts);
    k45Cuts.clear();
    qDeleteAll(k180Cuts);
    k180Cuts.clear();
}

// Cuts one layer's move list into contours at its rapid moves. Rapid, line, line, rapid, rapid,
// arc gives two contours, of two segments and of one: a rapid closes a contour only when it has
// segments, so repeated rapids leave no empty ones.
void HPGLPensWidget::appendCuts(int row, int technology, QList<cut_k45_t *> &cuts)
{
    QStringList names{layerLabels.at(row)->text()};
    setTechnologyFeed(OneLayerFeedIndex);
    fillVars();
    moveList = cdrMoveList(&names, true, 0);
    const bool direction = dirBoxes.at(row) && dirBoxes.at(row)->isChecked();
    auto start = [&] {
        auto *cut = new cut_k45_t;
        cut->direction = direction;
        cut->rowTechnology = technology;
        cut->row = row;
        return cut;
    };
    cut_k45_t *current = start();
    for (const KImport2D *segment : qAsConst(*moveList)) {
        if (segment->action == KImport2D::Rapid) {
            if (!current->segments.isEmpty()) {
                cuts << current;
                current = start();
            }
        } else if (segment->action >= KImport2D::Line &&
                   segment->action <= KImport2D::ArcCounterClockwise) {
            // Copied because the next list replaces moveList, while the contours are kept until
            // the next clearCuts.
            current->segments << new KImport2D(*segment);
        }
    }
    // The last contour has no rapid after it and is closed here; a list that ends with a rapid
    // leaves an empty one, which is dropped.
    if (current->segments.isEmpty())
        delete current;
    else
        cuts << current;
}

// States whose count differs from the number of boxes belong to another set of contours and are
// ignored as a whole. In a matching list "1" ticks the box and anything else clears it.
void HPGLPensWidget::applySides(const QList<QCheckBox *> &boxes, const QStringList &states)
{
    if (boxes.isEmpty() || boxes.size() != states.size())
        return;
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setChecked(states.at(i) == QLatin1String("1"));
}

QStringList HPGLPensWidget::sideStates(const QList<QCheckBox *> &boxes)
{
    QStringList states;
    for (const QCheckBox *box : boxes)
        states << (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return states;
}

// The form in which accept stores the sides: ticked, clear, ticked gives "1;0;1;", with a
// semicolon after the last state as well.
QString HPGLPensWidget::sideText(const QList<QCheckBox *> &boxes)
{
    QString text;
    for (const QCheckBox *box : boxes)
        text += box->isChecked() ? QLatin1String("1;") : QLatin1String("0;");
    return text;
}

// Rebuilds both contour lists from all rows, whichever box has changed, so the row order alone
// decides the contour order. Rows that are off or have no technology box, as in die-board mode,
// add nothing.
void HPGLPensWidget::updateTools(int)
{
    k45Layers.clear();
    k180Layers.clear();
    clearCuts();
    for (int r = 0; r < enableBoxes.size(); ++r) {
        if (!enableBoxes.at(r)->isChecked() || !techBoxes.at(r))
            continue;
        const int technology = technologyIndex(techBoxes.at(r)->currentText());
        if (technology == VKnifeIndex) {
            k45Layers << layerLabels.at(r)->text();
            appendCuts(r, technology, k45Cuts);
        } else if (technology == KnifeL180Index) {
            k180Layers << layerLabels.at(r)->text();
            appendCuts(r, technology, k180Cuts);
        }
    }
    if (sideSelection) {
        sideSelection->setVisible(!k45Layers.isEmpty() || !k180Layers.isEmpty());
        // The selection gets the new contours before the stored sides are applied, as applySides
        // compares the number of its boxes with the number of states.
        sideSelection->updateList(&k45Cuts, &k180Cuts);
        applySides(sideSelection->sides45, k45Sides);
        applySides(sideSelection->sides180, k180Sides);
    }
    // Redraws the highlight and takes the box states back into k45Sides and k180Sides, from where
    // the next rebuild restores them if the number of contours is the same.
    sideChanged();
}

void HPGLPensWidget::addHighlights(const QList<cut_k45_t *> &cuts,
                                   const QList<QRadioButton *> &highlights,
                                   const QList<QCheckBox *> &sides, QVector<KImport2D *> &copies,
                                   int &number)
{
    // Box i belongs to contour i, and the shorter list ends the loop. The number goes up only for
    // a highlighted contour and runs on into the next call through the reference.
    for (int i = 0; i < sides.size() && i < cuts.size(); ++i) {
        if (i >= highlights.size() || !highlights.at(i)->isChecked())
            continue;
        const cut_k45_t *cut = cuts.at(i);
        if (cut->segments.isEmpty())
            continue;
        // The contour keeps its course when the side box and the row's direction agree, both on or
        // both off. Otherwise it is run backwards: segments a, b, c become c, b, a, each of them
        // reversed as well, so that the ends still meet.
        const bool forward = sides.at(i)->isChecked() == cut->direction;
        const KImport2D *last = nullptr;
        for (int k = 0; k < cut->segments.size(); ++k) {
            KImport2D *copy = forward
                                  ? new KImport2D(*cut->segments.at(k))
                                  : reversedCopy(cut->segments.at(cut->segments.size() - 1 - k));
            copies << copy;
            last = copy;
        }
        // The number stands a third of the way along the last segment: from (0,0) to (9,3) that is
        // (3,1). For an arc the point lies on its chord.
        number_position_t label;
        label.number = number++;
        label.position = QPointF(last->start.x + (last->end.x - last->start.x) / 3,
                                 last->start.y + (last->end.y - last->start.y) / 3);
        numberLabels->append(label);
    }
}

void HPGLPensWidget::sideChanged(int)
{
    if (!sideSelection)
        return;
    numberLabels->clear();
    QVector<KImport2D *> copies;
    int number = 1;
    addHighlights(k45Cuts, sideSelection->highlights45, sideSelection->sides45, copies, number);
    addHighlights(k180Cuts, sideSelection->highlights180, sideSelection->sides180, copies, number);
    if (view)
        view->changeHighlight(&copies, numberLabels);
    // The copies live only as long as the call above, so the view must not rely on them
    // afterwards. The emptied vector serves again below to clear the highlight.
    qDeleteAll(copies);
    copies.clear();

    const bool none = k45Layers.isEmpty() && k180Layers.isEmpty();
    sideSelection->setVisible(!none);
    // Returns before the states are taken, so the sides chosen earlier are still there when a
    // knife layer is selected again.
    if (none) {
        if (view)
            view->changeHighlight(&copies, numberLabels);
        return;
    }
    if (!sideSelection->sides45.isEmpty())
        k45Sides = sideStates(sideSelection->sides45);
    if (!sideSelection->sides180.isEmpty())
        k180Sides = sideStates(sideSelection->sides180);
}

// Writes the rows into the core's layer table, but not yet to storage. A row without a technology
// box stores an empty technology, and without a priority box the entry keeps its priority.
void HPGLPensWidget::acceptRows()
{
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    const bool knife45 = cnc->dxf_knife45;
    for (int r = 0; r < layerLabels.size(); ++r) {
        const QString technology = techBoxes.at(r) ? techBoxes.at(r)->currentText() : QString();
        // The tool is stored as the position in its box, which applyStored expects: T5 as 5, and
        // in die-board mode "2 PT" as 2, although getTool calls that rule T3.
        dxf_layer_cfg_t &entry = cnc->setDXFLayer(layerLabels.at(r)->text(),
                                                  toolBoxes.at(r)->currentIndex(), technology);
        entry.enable = enableBoxes.at(r)->isChecked();
        if (priorityBoxes.at(r))
            entry.priority = priorityBoxes.at(r)->currentIndex();
        // With the V-knife switch off both flags are stored as false, whatever the entry held
        // before.
        const bool boxes = knife45 && dirBoxes.at(r) && doublePassBoxes.at(r);
        entry.k45_doublepass = boxes && doublePassBoxes.at(r)->isChecked();
        entry.k45_direction = boxes && dirBoxes.at(r)->isChecked();
    }
}

// The rows go into the table before saveDXFLayers is called. If the import item cannot be had, the
// fields and sides are left out, but the layers are saved and the tabs still accept.
void HPGLPensWidget::accept()
{
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    acceptRows();
    cnc->saveDXFLayers();
    if (KXmlItem *item = cnc->addItem(PenImportItem, 0)) {
        // Held while the item's attributes are changed, as they are part of the registry's
        // document.
        QMutexLocker lock(cnc->registry().documentLock());
        const struct {
            QLineEdit *edit;
            const char *attribute;
            double ZelCNC::*value;
        } fields[] = {{scaleEdit, "scale", &ZelCNC::hpgl_scale},
                      {offsetXEdit, "offset-x", &ZelCNC::hpgl_offset_x},
                      {offsetYEdit, "offset-y", &ZelCNC::hpgl_offset_y}};
        for (const auto &f : fields) {
            double x = 0;
            // A text that is no number changes neither the stored attribute nor the core's value.
            if (!penNumber(f.edit, x))
                continue;
            item->setAttribute(QLatin1String(f.attribute), f.edit->text());
            cnc->*f.value = x;
        }
        item->setAttribute(QStringLiteral("dxf-z-ignore"), QStringLiteral("yes"));
        // Without a V-knife layer an empty text is stored, even if the selection still has boxes;
        // the L180 sides are handled the same way.
        const QString k45 =
            sideSelection && !k45Layers.isEmpty() ? sideText(sideSelection->sides45) : QString();
        const QString k180 =
            sideSelection && !k180Layers.isEmpty() ? sideText(sideSelection->sides180) : QString();
        item->setAttribute(QStringLiteral("k45-sides"), k45);
        item->setAttribute(QStringLiteral("k180-sides"), k180);
        item->setAttribute(QStringLiteral("tech"), k180);
        cnc->registry().setVariablesChanged(true);
    }
    if (techTabs)
        techTabs->accept();
}

// With two layers of the same name the first row is found, and its settings then count for both in
// getTool and getDxfTechnology.
int HPGLPensWidget::rowOf(const QString &name) const
{
    for (int r = 0; r < layerLabels.size(); ++r)
        if (layerLabels.at(r)->text() == name)
            return r;
    return -1;
}

// Never negative: an unknown layer or an unrecognised item gives 0, the first entry of the table.
int HPGLPensWidget::getDxfTechnology(const QString &name)
{
    if (penDieBoard(penCore()))
        return LaserCuttingIndex;
    const int r = rowOf(name);
    if (r < 0 || !techBoxes.at(r))
        return 0;
    return std::max(0, technologyIndex(techBoxes.at(r)->currentText()));
}

// Gives an empty text for an unknown layer. In that case and for a die-board rule both flags stay
// as the caller set them, so the caller has to initialise them.
QString HPGLPensWidget::getTool(const QString &name, bool &direction, bool &doublePass)
{
    ZelCNC *cnc = penCore();
    const int r = rowOf(name);
    if (r < 0)
        return QString();
    const QString tool = toolBoxes.at(r)->currentText();
    if (penDieBoard(cnc)) {
        for (int k = 0; k < int(std::size(DieBoardKeys)); ++k) {
            // The first key contained in the text decides: "1.5 PT" matches at position 1 and
            // gives T2, "5 PT" at position 5 and gives T6.
            if (tool.contains(QLatin1String(DieBoardKeys[k]))) {
                dieBoardTool = k + 1;
                return QStringLiteral("T%1").arg(k + 1);
            }
        }
    }
    const bool knife45 = penSwitch(cnc, &ZelCNC::dxf_knife45);
    direction = knife45 && dirBoxes.at(r) && dirBoxes.at(r)->isChecked();
    doublePass = knife45 && doublePassBoxes.at(r) && doublePassBoxes.at(r)->isChecked();
    return tool;
}

// Looks at the technology only, so a camera row counts even when its enable box is off.
bool HPGLPensWidget::isCamera()
{
    for (const KomboBox *technology : qAsConst(techBoxes))
        if (technology && technology->currentText().startsWith(QLatin1String("P)")))
            return true;
    return false;
}

// The first camera row in row order decides, and an empty text means that there is none.
QString HPGLPensWidget::getCameraMarkerLayerName()
{
    for (int r = 0; r < techBoxes.size(); ++r)
        if (techBoxes.at(r) && techBoxes.at(r)->currentText().startsWith(QLatin1String("P)")))
            return layerLabels.at(r)->text();
    return QString();
}

// Starts from the knife values and replaces them for the half-knife (7), creasing wheel (8),
// V-knife (10), S-knife (11) and kiss-knife (12); other indices keep the knife values. Without a
// core only the index changes.
void HPGLPensWidget::setTechnologyFeed(int t)
{
    techIndex = t;
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    const dxf_tech_data_t &d = cnc->dxf_tech_data;
    double feed = d.knife_feed, feedZ = d.knife_feed_z, height = d.knife_height;
    switch (t) {
    case 7:
        feed = d.hknife_feed, feedZ = d.hknife_feed_z, height = d.hknife_height;
        break;
    case 8:
        feed = d.creasing_feed, feedZ = d.creasing_feed_z, height = d.creasing_height;
        break;
    case 10:
        feed = d.knife45_feed, feedZ = d.knife45_feed_z, height = d.knife45_height;
        break;
    case 11:
        feed = d.sknife_feed, feedZ = d.sknife_feed_z, height = d.sknife_height;
        break;
    case 12:
        feed = d.kissknife_feed, feedZ = d.kissknife_feed_z, height = d.kissknife_height;
        break;
    default:
        break;
    }
    techFeed = feed;
    techFeedZ = feedZ;
    techHeight = height;
}

// Puts the typed offsets and scale into the core at once, so a refresh works with them before
// accept has stored them. An edit that is missing or holds no number leaves its value alone.
void HPGLPensWidget::takeFields()
{
    ZelCNC *cnc = penCore();
    if (!cnc)
        return;
    double x = 0;
    if (penNumber(offsetXEdit, x))
        cnc->hpgl_offset_x = x;
    if (penNumber(offsetYEdit, x))
        cnc->hpgl_offset_y = x;
    if (penNumber(scaleEdit, x))
        cnc->hpgl_scale = x;
}

// Brings the members up to date with what the controls show. The offsets and scale are taken even
// without the tabs; the lead values keep their last state when there is no plasma tab.
void HPGLPensWidget::fillVars()
{
    takeFields();
    if (!techTabs)
        return;
    techTabs->fillDXFTechVars();
    if (const KTabDxfPlasma *plasma = techTabs->plasmaTab) {
        inLeadMode = plasma->inModeCombo->currentIndex();
        extLeadMode = plasma->extModeCombo->currentIndex();
        inLeadLength = plasma->inLengthSpin->value();
        extLeadLength = plasma->extLengthSpin->value();
        inLeadAngle = plasma->inAngleSpin->value();
        extLeadAngle = plasma->extAngleSpin->value();
        inArcRadius = plasma->inRadiusSpin->value();
        extArcRadius = plasma->extRadiusSpin->value();
        inFromMiddle = plasma->inCenterCheck->isChecked();
        extFromMiddle = plasma->extCenterCheck->isChecked();
    }
}

// The result is the member moveList itself, not a copy; a later refreshPressed or updateTools can
// put another list in its place, so the caller should be done with it before the panel is used
// again.
QVector<KImport2D *> *HPGLPensWidget::createImportList(QStringList names, int technology, bool,
                                                       bool keepOrder)
{
    setTechnologyFeed(technology);
    fillVars();
    moveList = cdrMoveList(&names, keepOrder, 0);
    return moveList;
}
