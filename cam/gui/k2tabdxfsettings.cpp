/*
 * Shows the DXF import settings on a scrollable page, fills it from the core's XML items and
 * writes it back on accept. The widgets are built at the first show, so code that touches them
 * first checks `built`. The layer rows are read anew at each show, while the other fields are
 * loaded once and keep what the user typed. Accepting goes from the rows to the layer table, then
 * to the options and import items, and last to the core's run-time fields, so that changes take
 * effect without a reload. Two tables of member pointers drive the technology switches: one ties
 * each box to its attribute and run-time flag, the other places the boxes on the page.
 */
#include <cam/gui/k2tabdxfsettings.h>

#include <cam/gui/camguishared.h>
#include <cam/gui/dxf_layer_show_t.h>
#include <cam/gui/kdxftech.h>
#include <machine/dxf_config_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <core/kxmlitem.h>

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString OptionsItem = QStringLiteral("cnc-controller-dxf-options");
// Layer items are numbered from 0, so the slots looked at are 0 to 199.
constexpr int LayerItems = 200;

using Page = K2TabDXFSettings;

// A technology switch: its attribute, in the order the options item stores them, its box and
// the core object's run-time switch.
struct Switch {
    // Pointers to members rather than to boxes: the table is constant and exists before any page
    // has created its widgets, and the same entry serves for loading, storing and setting the
    // flag.
    const char *attribute;
    QCheckBox *Page::*box;
    bool ZelCNC::*flag;
};

// init() and accept() go through each box named here without a null check, so build() must create
// it, either from SwitchPairs or on its own as it does for the layers priority box.
const Switch Switches[] = {
    {"dxf-layers", &Page::layersPriorityBox, &ZelCNC::dxf_layers},
    {"dxf-knife", &Page::knifeBox, &ZelCNC::dxf_knife},
    {"dxf-hknife", &Page::halfKnifeBox, &ZelCNC::dxf_hknife},
    {"dxf-creasing", &Page::creasingBox, &ZelCNC::dxf_creasing},
    {"dxf-knife45", &Page::vKnifeBox, &ZelCNC::dxf_knife45},
    {"dxf-sknife", &Page::sKnifeBox, &ZelCNC::dxf_sknife},
    {"dxf-kissknife", &Page::kissKnifeBox, &ZelCNC::dxf_kissknife},
    {"dxf-pocket", &Page::pocketBox, &ZelCNC::dxf_pocket},
    {"dxf-spindle-multi", &Page::spindleMultiBox, &ZelCNC::dxf_spindle_multi},
    {"dxf-spindle-single", &Page::spindleSingleBox, &ZelCNC::dxf_spindle_single},
    {"dxf-pen", &Page::penBox, &ZelCNC::dxf_pen},
    {"dxf-laser-pointer", &Page::laserPointerBox, &ZelCNC::dxf_laser_pointer},
    {"dxf-laser", &Page::laserBox, &ZelCNC::dxf_laser},
    {"dxf-plasma", &Page::plasmaBox, &ZelCNC::dxf_plasma},
    {"dxf-marking", &Page::markingBox, &ZelCNC::dxf_marking},
    {"dxf-router-s", &Page::routerSBox, &ZelCNC::dxf_router_s},
    {"dxf-router-v", &Page::routerVBox, &ZelCNC::dxf_router_v},
};

// The switch pairs of the page, top to bottom: left label and box, right label and box.
struct SwitchPair {
    const char *left;
    QCheckBox *Page::*leftBox;
    const char *right;
    QCheckBox *Page::*rightBox;
};

// QT_TRANSLATE_NOOP only marks the texts for translation; tr() looks them up when build() makes
// the labels. The context must stay the class name, or the lookup finds nothing.
const SwitchPair SwitchPairs[] = {
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Knife support"), &Page::knifeBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Half-Knife support"), &Page::halfKnifeBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Creasing Wheel support"), &Page::creasingBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "V-Knife support"), &Page::vKnifeBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "S-Knife support"), &Page::sKnifeBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Kiss-Knife support"), &Page::kissKnifeBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Spindle Single Pass"), &Page::spindleSingleBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Spindle Multi Pass"), &Page::spindleMultiBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Pocket"), &Page::pocketBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Plasma"), &Page::plasmaBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Marker"), &Page::markingBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Pen"), &Page::penBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Router-S"), &Page::routerSBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Router-V"), &Page::routerVBox},
    {QT_TRANSLATE_NOOP("K2TabDXFSettings", "Laser Pointer"), &Page::laserPointerBox,
     QT_TRANSLATE_NOOP("K2TabDXFSettings", "Laser Cutting"), &Page::laserBox},
};

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

bool isNumber(const QString &text, double &out)
{
    return ZelSettingsReader::real(text, out);
}

// The combo box on entry `index` when it has one; left as it is otherwise (no current entry
// would be stored as -1).
void setIndexInRange(KomboBox *box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// A width of 0 leaves the size to the layout. The range also limits values set from code: with 8
// to 32, setting 50 gives 32.
QSpinBox *spinBox(QWidget *parent, int minimum, int maximum, int width)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    if (width > 0)
        spin->setFixedWidth(width);
    return spin;
}

KomboBox *comboBox(QWidget *parent, const QStringList &items, int width)
{
    auto *box = new KomboBox(parent);
    box->insertItems(0, items);
    box->setFixedWidth(width);
    return box;
}

QLineEdit *lineEdit(QWidget *parent, int width)
{
    auto *edit = new QLineEdit(parent);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

} // namespace

// Creates just the scroll area and an empty content widget; everything inside waits for the first
// show.
K2TabDXFSettings::K2TabDXFSettings(QWidget *parent) : NWidget(parent)
{
    // Layers store these names as text, not as an index. A changed spelling would no longer match
    // what is stored, and the old name would show up as an extra entry in its row. The order of
    // the list can change freely.
    technologyNames = QStringList{QStringLiteral("Plasma M71/M74"),
                                  QStringLiteral("Plasma M3/M5"),
                                  QStringLiteral("Gas"),
                                  QStringLiteral("Mill Cutting"),
                                  QStringLiteral("Mill Engraving"),
                                  QStringLiteral("Mill Pocketing"),
                                  QStringLiteral("Knife"),
                                  QStringLiteral("Half Knife"),
                                  QStringLiteral("Creasing Wheel"),
                                  QStringLiteral("Knife 180"),
                                  QStringLiteral("V-Knife"),
                                  QStringLiteral("S-Knife"),
                                  QStringLiteral("Kiss-Knife"),
                                  QStringLiteral("Router-S"),
                                  QStringLiteral("Router-V"),
                                  QStringLiteral("Camera"),
                                  QStringLiteral("Pen"),
                                  QStringLiteral("Marker"),
                                  QStringLiteral("Laser Pointer"),
                                  QStringLiteral("Laser Cutting")};
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget() hands it over to the scroll area, which then
    // deletes it.
    content = new NWidget;
    scrollArea->setWidget(content);
}

// Only the row records need deleting here; their labels, spin boxes and combo boxes are children
// of layersFrame and go with it.
K2TabDXFSettings::~K2TabDXFSettings()
{
    qDeleteAll(layerRows);
}

// Gives null both without a core object and with one of another type, so callers test the result
// before use.
ZelCNC *K2TabDXFSettings::core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

void K2TabDXFSettings::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        // Has to be set before init(), which returns at once while it is false.
        built = true;
        build();
        init();
    }
    // Runs at every show, not just the first, so row edits that were not accepted are replaced by
    // the core's layers.
    initLayers();
}

void K2TabDXFSettings::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is in no layout, so it has to follow the page's size by hand.
    scrollArea->resize(width(), height());
}

// Lays the page out on one grid: columns 0 and 1 hold the left label and field, 3 and 4 the right
// ones, and column 2 takes up the spare width. Rows up to 16 are numbered by hand; the switch rows
// count on from 17. A row added in between means moving the numbers after it.
void K2TabDXFSettings::build()
{
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QHBoxLayout(content);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch();

    auto label = [this](const char *text) { return new SLabel(tr(text), content); };
    auto rightLabel = [&label](const char *text, int width) {
        SLabel *l = label(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    auto leftPair = [grid](int row, QWidget *l, QWidget *field) {
        grid->addWidget(l, row, 0, Qt::AlignLeft);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
    };
    auto rightPair = [grid](int row, QWidget *l, QWidget *field) {
        grid->addWidget(l, row, 3, Qt::AlignRight);
        grid->addWidget(field, row, 4, Qt::AlignLeft);
    };
    // A row of widgets spanning three columns, a stretch at its end.
    auto spanRow = [grid](int row, std::initializer_list<QWidget *> widgets) {
        auto *box = new QHBoxLayout;
        for (QWidget *w : widgets)
            box->addWidget(w);
        box->addStretch();
        grid->addLayout(box, row, 0, 1, 3);
    };

    dxfTech = new KDxfTech(content);
    dxfTech->setFixedSize(850, 300);
    grid->addWidget(dxfTech, 0, 0, 3, 6, Qt::AlignLeft);

    layersFrame = new QFrame(content);
    // Stays empty here; initLayers() puts one line into it for each layer.
    layersBox = new QVBoxLayout(layersFrame);
    grid->addWidget(layersFrame, 3, 0, 1, 3);
    clearLayersButton = new QPushButton(tr("ClearLayers"), content);
    clearLayersButton->setFixedSize(120, 32);
    grid->addWidget(clearLayersButton, 3, 3, Qt::AlignLeft | Qt::AlignTop);

    headerEdit = lineEdit(content, 300);
    leftPair(4, label("DXF Header"), headerEdit);
    footerEdit = lineEdit(content, 300);
    leftPair(5, label("DXF Footer"), footerEdit);
    // This combo box and those for ellipses, contour direction and origin are stored by index.
    // Their entries must keep their order, or settings already saved would take on another
    // meaning; new entries belong at the end.
    toolsCombo = comboBox(content, {QStringLiteral("Layers"), QStringLiteral("Colors")}, 300);
    leftPair(6, label("DXF Tools"), toolsCombo);
    hideTabsBox = new QCheckBox(content);
    leftPair(7, label("Hide DXF Settings Tabs in DXF Import"), hideTabsBox);
    scaleEdit = lineEdit(content, 0);
    leftPair(8, label("DXF Scale"), scaleEdit);
    mergeToleranceEdit = lineEdit(content, 0);
    rightPair(8, rightLabel("Segment Merge Tolerance", 0), mergeToleranceEdit);
    offsetXEdit = lineEdit(content, 100);
    offsetYEdit = lineEdit(content, 100);
    grid->addWidget(label("DXF Offset (X, Y)"), 9, 0, Qt::AlignLeft);
    {
        auto *box = new QHBoxLayout;
        box->addWidget(offsetXEdit);
        box->addWidget(new SLabel(QStringLiteral("x"), content));
        box->addWidget(offsetYEdit);
        box->addStretch();
        grid->addLayout(box, 9, 1, 1, 3);
    }
    ellipseModeCombo = comboBox(content, {tr("lines"), tr("arcs")}, 200);
    leftPair(10, label("Ellipses interpolation by"), ellipseModeCombo);
    ellipseSegmentsSpin = spinBox(content, 16, 200, 100);
    leftPair(11, label("Ellipse segments"), ellipseSegmentsSpin);
    optimisationBox = new QCheckBox(content);
    leftPair(12, label("DXF toolpath optimisation"), optimisationBox);
    contourDirectionCombo = comboBox(content, {tr("Original"), tr("CW"), tr("CCW")}, 200);
    leftPair(13, label("Contour direction"), contourDirectionCombo);
    originCombo = comboBox(content, {tr("All Layers"), tr("Selected Layers")}, 200);
    leftPair(14, label("Origin point based on"), originCombo);
    splineSegmentsSpin = spinBox(content, 8, 32, 100);
    leftPair(15, label("Spline segments"), splineSegmentsSpin);
    splineSizeEdit = lineEdit(content, 100);
    rightPair(15, rightLabel("Spline segment size", 0), splineSizeEdit);
    // The minimums 8 and 7 are also the values init() falls back to when the item has no usable
    // number.
    knifeUpSpin = spinBox(content, 8, 999, 100);
    knifeDownSpin = spinBox(content, 7, 999, 100);
    spanRow(16, {rightLabel("Pneumatic Lift, Knife Up: M", 300), knifeUpSpin,
                 rightLabel("Knife Down: M", 0), knifeDownSpin});

    int row = 17;
    for (const SwitchPair &pair : SwitchPairs) {
        SLabel *left = label(pair.left);
        left->setFixedWidth(300);
        left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The boxes are created through the table's member pointers, so a new pair in SwitchPairs
        // gets its widgets and its row without a change here.
        this->*pair.leftBox = new QCheckBox(content);
        this->*pair.rightBox = new QCheckBox(content);
        spanRow(row++,
                {left, this->*pair.leftBox, rightLabel(pair.right, 300), this->*pair.rightBox});
    }
    SLabel *priority = label("Layers priority support");
    priority->setFixedWidth(300);
    layersPriorityBox = new QCheckBox(content);
    spanRow(row++, {priority, layersPriorityBox});

    // The row after the last one takes the spare height and keeps the others together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
}

// Loads the options item and the import item into the widgets. Either may be absent; the fields it
// would have filled then keep their starting state, except that the switches are all turned on.
void K2TabDXFSettings::init()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    // Done before the item is looked up, so that a configuration without one offers every
    // technology.
    for (const Switch &s : Switches)
        (this->*s.box)->setChecked(true);

    if (const KXmlItem *item = cnc->getItem(OptionsItem)) {
        auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
        // Only the exact text "no" turns a switch off; an empty value leaves it on, so a switch
        // added later starts enabled with an older configuration.
        for (const Switch &s : Switches)
            (this->*s.box)->setChecked(text(s.attribute) != QLatin1String("no"));
        int n = 0;
        if (ZelSettingsReader::decimal(text("dxf-ellipse-mode"), n))
            setIndexInRange(ellipseModeCombo, n);
        if (ZelSettingsReader::decimal(text("dxf-ellipse-segments"), n))
            ellipseSegmentsSpin->setValue(n);
        // Preset because the parse result is not tested. A stored 4 is raised to 8 here, and a
        // stored 50 is held at 32 by the spin box.
        n = 8;
        ZelSettingsReader::decimal(text("dxf-spline-segments"), n);
        splineSegmentsSpin->setValue(std::max(n, 8));
        double x = 0;
        const QString length = text("dxf-spline-segment-length");
        // The stored text itself is shown when it is a number, which keeps the user's way of
        // writing it.
        splineSizeEdit->setText(isNumber(length, x) ? length : QStringLiteral("0.001"));
        optimisationBox->setChecked(ZelSettingsReader::yesFlag(text("dxf-path-optimisation")));
        if (ZelSettingsReader::decimal(text("dxf-contour-direction"), n))
            setIndexInRange(contourDirectionCombo, n);
        n = 0;
        ZelSettingsReader::decimal(text("dxf-origin"), n);
        // An index outside the list selects the first entry here, whereas setIndexInRange leaves
        // the combo box as it was.
        originCombo->setCurrentIndex(n >= 0 && n < originCombo->count() ? n : 0);
        // Taken over without a check; accept() decides whether it is a number.
        mergeToleranceEdit->setText(text("merge-tolerance").simplified());
        hideTabsBox->setChecked(ZelSettingsReader::yesFlag(text("hide-dxf-options")));
        knifeUpSpin->setValue(ZelSettingsReader::decimalAttribute(item, "M-knife-up", 8));
        knifeDownSpin->setValue(ZelSettingsReader::decimalAttribute(item, "M-knife-down", 7));
    } else {
        optimisationBox->setChecked(false);
    }

    if (const KXmlItem *item = cnc->getItem(ImportItem)) {
        const std::pair<const char *, QLineEdit *> fields[] = {{"dxf-header", headerEdit},
                                                               {"dxf-footer", footerEdit},
                                                               {"offset-x", offsetXEdit},
                                                               {"offset-y", offsetYEdit},
                                                               {"scale", scaleEdit}};
        for (const auto &field : fields) {
            const QString value = item->attribute(QLatin1String(field.first));
            // An empty attribute leaves the edit field as it is.
            if (!value.isEmpty())
                field.second->setText(value);
        }
        if (!item->attribute(QStringLiteral("dxf-tools")).isEmpty())
            setIndexInRange(toolsCombo, ZelSettingsReader::decimalAttribute(item, "dxf-tools", 0));
    }
}

// Copies the page into dxf_config. Before the first show there are no widgets to read, so the call
// changes nothing.
void K2TabDXFSettings::setDxfConfig()
{
    if (!built)
        return;
    dxf_config.contour_direction = contourDirectionCombo->currentIndex();
    dxf_config.ellipse_mode = ellipseModeCombo->currentIndex();
    dxf_config.ellipse_segments = ellipseSegmentsSpin->value();
    dxf_config.spline_segments = splineSegmentsSpin->value();
    // Stands unless isNumber() writes another value over it.
    double length = 0.01;
    isNumber(splineSizeEdit->text().simplified(), length);
    dxf_config.spline_segment_length = length;
    dxf_config.path_optimisation = optimisationBox->isChecked();
}

// Needs no widgets and so works before the page was ever shown. The spline segment length and the
// path optimisation keep their values.
void K2TabDXFSettings::setDxfConfigDefault()
{
    dxf_config.ellipse_segments = 32;
    dxf_config.spline_segments = 32;
    dxf_config.ellipse_mode = 1;
    dxf_config.contour_direction = 0;
}

// The page lives on after this, so the widgets of each row must be deleted too, or old lines would
// pile up in layersFrame at every show. The spin box goes before the row record because its signal
// handler holds a pointer to that record.
void K2TabDXFSettings::clearRows()
{
    for (dxf_layer_show_t *row : qAsConst(layerRows)) {
        delete row->name_label;
        delete row->tool_spin;
        delete row->technology_combo;
        delete row->layout;
        delete row;
    }
    layerRows.clear();
}

// Rebuilds the core's layer table and the rows side by side from the numbered layer items, so that
// both hold the same layers in the same order.
void K2TabDXFSettings::initLayers()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    cnc->dxf_layer_table.clear();
    clearRows();
    for (int n = 0; n < LayerItems; ++n) {
        // The number is padded to three digits: slot 7 gives "cnc-controller-dxf-layers-007". An
        // item found under such a name is removed, and the registry is marked as changed.
        const QString legacy =
            QStringLiteral("cnc-controller-dxf-layers-%1").arg(n, 3, 10, QLatin1Char('0'));
        if (cnc->getItem(legacy)) {
            cnc->removeItem(legacy);
            cnc->registry().setVariablesChanged(true);
        }
        dxf_layer_cfg_t layer;
        bool toolIsInteger = false;
        // A slot that cannot be read, has no label or has a tool that is not an integer gets
        // neither a table entry nor a row.
        if (!cnc->readDXFLayer(n, layer, &toolIsInteger) || layer.label.isEmpty() || !toolIsInteger)
            continue;
        const auto same = [&layer](const dxf_layer_cfg_t &other) {
            return other.label == layer.label;
        };
        // The label is the key by which acceptLayers() writes back, so it may occur once only; of
        // several slots with the same label the lowest numbered wins.
        if (std::any_of(cnc->dxf_layer_table.cbegin(), cnc->dxf_layer_table.cend(), same))
            continue;
        cnc->dxf_layer_table.append(layer);

        auto *row = new dxf_layer_show_t;
        // Kept beside the spin box, which holds no more than 99. A stored tool 150 is shown as 99,
        // yet an accept writes 150 back as long as nobody has changed the field.
        row->stored_tool = layer.tool;
        row->layout = new QHBoxLayout;
        layersBox->addLayout(row->layout);
        row->name_label = new SLabel(layer.label, layersFrame);
        row->name_label->setMinimumWidth(150);
        row->tool_spin = spinBox(layersFrame, 0, 99, 0);
        row->tool_spin->setValue(layer.tool);
        row->technology_combo = comboBox(layersFrame, technologyNames, 200);
        // A stored technology the list does not name is offered as an entry of its own, so
        // that an accept keeps it.
        if (!layer.technology.isEmpty() && !technologyNames.contains(layer.technology))
            row->technology_combo->addItem(layer.technology);
        // An empty technology selects nothing, so that the row does not appear to have the first
        // name in the list.
        row->technology_combo->setCurrentIndex(
            layer.technology.isEmpty() ? -1 : row->technology_combo->findText(layer.technology));
        row->layout->addWidget(row->name_label);
        row->layout->addWidget(row->tool_spin);
        row->layout->addWidget(row->technology_combo);
        row->layout->addStretch();
        // Connected after the stored value was set, so filling the row does not count as an edit.
        connect(row->tool_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [row] { row->tool_edited = true; });
        layerRows.append(row);
    }
}

// Passes each row to the core under its label. The tool comes from the spin box only if the user
// changed it.
void K2TabDXFSettings::acceptLayers()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    for (const dxf_layer_show_t *row : qAsConst(layerRows))
        cnc->updateDXFLayer(row->name_label->text(),
                            row->tool_edited ? row->tool_spin->value() : row->stored_tool,
                            row->technology_combo->currentText());
}

// Stores the page and applies it at once. A page that is hidden or was never built is left out, so
// its settings stay as they were.
void K2TabDXFSettings::accept()
{
    ZelCNC *cnc = core();
    if (!isVisible() || !built || !cnc)
        return;
    qDebug() << "void K2TabDXFSettings::accept()";
    // The rows have to reach the core's layer table before saveDXFLayers() writes that table out.
    acceptLayers();
    cnc->saveDXFLayers();
    dxfTech->accept();

    if (KXmlItem *item = cnc->addItem(OptionsItem, 0)) {
        // Held while the attributes are written and released at the end of the block. The import
        // item below takes the same lock again for itself, so it must not still be held by then.
        QMutexLocker lock(cnc->registry().documentLock());
        auto set = [item](const char *name, const QString &value) {
            item->setAttribute(QLatin1String(name), value);
        };
        auto setNumber = [item](const char *name, int value) {
            item->setAttribute(QLatin1String(name), value);
        };
        for (const Switch &s : Switches)
            set(s.attribute, yesNo((this->*s.box)->isChecked()));
        setNumber("dxf-ellipse-mode", ellipseModeCombo->currentIndex());
        setNumber("dxf-ellipse-segments", ellipseSegmentsSpin->value());
        setNumber("dxf-spline-segments", splineSegmentsSpin->value());
        set("dxf-spline-segment-length", splineSizeEdit->text().simplified());
        set("dxf-path-optimisation", yesNo(optimisationBox->isChecked()));
        setNumber("dxf-contour-direction", contourDirectionCombo->currentIndex());
        // The run-time value and the stored attribute are set from the same index and cannot drift
        // apart.
        cnc->dxf_origin = originCombo->currentIndex();
        setNumber("dxf-origin", cnc->dxf_origin);
        const QString tolerance = mergeToleranceEdit->text().simplified();
        set("merge-tolerance", tolerance);
        double x = 0;
        // Text that is not a number gives the core a tolerance of 0.005, and the field is changed
        // to show the value in use.
        if (isNumber(tolerance, x)) {
            cnc->merge_tolerance = x;
        } else {
            cnc->merge_tolerance = 0.005;
            mergeToleranceEdit->setText(QStringLiteral("0.005"));
        }
        set("hide-dxf-options", yesNo(hideTabsBox->isChecked()));
        setNumber("M-knife-up", knifeUpSpin->value());
        setNumber("M-knife-down", knifeDownSpin->value());
        // The numbers that the knife moves print after M when the tool is not lifted by Z; 8 comes
        // out as M08.
        cnc->dxf_tech_data.m_knife_up = knifeUpSpin->value();
        cnc->dxf_tech_data.m_knife_down = knifeDownSpin->value();
        cnc->registry().setVariablesChanged(true);
    }
    // Takes the widgets over into dxf_config as well, beside the stored attributes.
    setDxfConfig();

    if (KXmlItem *item = cnc->addItem(ImportItem, 0)) {
        QMutexLocker lock(cnc->registry().documentLock());
        // The import item gets the texts as typed; whether offsets and scale are numbers matters
        // only for the run-time values further down.
        item->setAttribute(QStringLiteral("dxf-header"), headerEdit->text());
        item->setAttribute(QStringLiteral("dxf-footer"), footerEdit->text());
        item->setAttribute(QStringLiteral("offset-x"), offsetXEdit->text());
        item->setAttribute(QStringLiteral("offset-y"), offsetYEdit->text());
        item->setAttribute(QStringLiteral("scale"), scaleEdit->text());
        item->setAttribute(QStringLiteral("dxf-tools"), toolsCombo->currentIndex());
        cnc->registry().setVariablesChanged(true);
    }

    // Each value is taken over only if its text is a number; otherwise the core keeps the one it
    // had. The knife passes add these offsets to every X and Y they write.
    double x = 0;
    if (isNumber(offsetXEdit->text(), x))
        cnc->hpgl_offset_x = x;
    if (isNumber(offsetYEdit->text(), x))
        cnc->hpgl_offset_y = x;
    if (isNumber(scaleEdit->text(), x))
        cnc->hpgl_scale = x;
    // Lets the switches work from the next program on; dxf_knife45, for instance, decides whether
    // the V-knife pass writes anything.
    for (const Switch &s : Switches)
        cnc->*s.flag = (this->*s.box)->isChecked();
    cnc->hide_dxf_options = hideTabsBox->isChecked();
    // simplified() trims the text and turns each run of white space, line breaks included, into
    // one space, so the run-time header and footer are single lines.
    cnc->dxf_header = headerEdit->text().simplified();
    cnc->dxf_footer = footerEdit->text().simplified();
    cnc->dxf_tools = toolsCombo->currentIndex();
}
