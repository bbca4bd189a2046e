/*
 * Builds the plasma cut chart panel and keeps its parts in step: seven selection boxes, the
 * machine's present values beside those of the database, gas tables, a torch picture and a list of
 * matching processes. The constructor lays out the widgets, and a delayed start restores the
 * stored selection before it connects the signals. From then on a changed box leads to
 * showCutChart, which looks up the process id, fills the labels and refreshes the picture and the
 * list. Code that sets several boxes at once wraps itself in folded(), so that the refresh runs
 * once at the end. Pressing a list row's use button goes the other way and sets the boxes from a
 * stored record.
 */
#include <process/gui/kcutchartwidget.h>

#include <process/gui/kimageview.h>
#include <process/gui/ktorchimagebrowser.h>

#include <core/cutchart_tables.h>
#include <core/kxmlitem.h>
#include <core/material_thickness_array.h>
#include <core/numeric.h>
#include <core/profilearchive.h>
#include <machine/ccutprocessdata.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <process/kcutcharts.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

namespace
{

// Widths and button sizes are in pixels. The picture and list frames take PanelWidth instead,
// because they span both columns of the main grid.
constexpr int SelectionWidth = 441;
constexpr int ChartWidth = 505;
constexpr int RowLabelWidth = 180;
constexpr int ValueWidth = 100;
constexpr int NameLabelWidth = 300;
constexpr int NavigationButton = 60;
constexpr int ListButton = 20;
constexpr int IdWidth = 30;
constexpr int TorchButton = 40;

const Qt::Alignment LeftCentre = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment RightCentre = Qt::AlignRight | Qt::AlignVCenter;

QFrame *panelFrame(QWidget *parent, int width)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setFixedWidth(width);
    return frame;
}

// A null frame is allowed: the grid then has no parent, and the caller has to install it with
// setLayout, as clearList does.
QGridLayout *frameGrid(QFrame *frame)
{
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

SLabel *label(const QString &text, QWidget *parent, Qt::Alignment alignment = LeftCentre)
{
    auto *l = new SLabel(text, parent);
    l->setAlignment(alignment);
    return l;
}

// A width in the format pads with blanks, which simplified() strips again: "%5.1f" with 2.5 gives
// "  2.5" and then "2.5".
QString simplifiedNumber(const char *format, double value)
{
    return QString::asprintf(format, value).simplified();
}

// Six significant digits without trailing zeros: 45.0 becomes "45" and 0.125 stays "0.125". From a
// million upwards the text turns to exponent form, so 1234567 becomes "1.23457e+06".
QString shortest(double value) { return QString::number(value, 'g', 6); }

// The picture and the list read the store's file on the connection "db_cutcharts"; a file
// that is not there is not opened, since SQLite would make an empty one.
bool openStoreConnection(QSqlDatabase &db, const KCutcharts *store)
{
    const QString file = store ? store->databasePath() : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    // A database name takes effect when the connection is opened, so it has to be set before
    // open().
    db.setDatabaseName(file);
    return db.isOpen() || db.open();
}

} // namespace

// The order matters: the text lists and m_store feed buildLayout, and clearList needs the list
// frame and its layout, which buildLayout creates.
KCutchartWidget::KCutchartWidget(QWidget *parent) : QWidget(parent)
{
    m_highlightPalette.setBrush(QPalette::All, QPalette::Window, QColor(QStringLiteral("#90A0B0")));

    m_torchNames = KTorchImageBrowser::torchTypeNames();
    m_materialNames = KTorchImageBrowser::materialNames();
    for (qint32 current : plasma_current_array)
        m_currentTexts << QString::asprintf("%d", int(current));
    m_gasNames = KTorchImageBrowser::gasNames();
    // Both lists get one entry from each table row, so the same index means the same thickness in
    // either box. thicknessChanged relies on this when it copies an index from one box to the
    // other.
    for (const material_thickness_t &row : material_thickness_array) {
        m_thicknessTexts << QString::fromLatin1(row.thickness);
        m_gaugeTexts << QString::fromLatin1(row.label);
    }

    // The cast gives null when the machine's cut chart object is of another type. The rest of the
    // class therefore tests m_store before using it.
    if (ZelCNC *c = zelCore())
        m_store = dynamic_cast<KCutcharts *>(c->cutcharts());
    // Saving a record goes through this callable, so that it can be replaced; by default it calls
    // the record's own saveRecord().
    saveRecordHook = [](CCutprocessData &record) { record.saveRecord(); };
    buildLayout();
    clearList();
    // The timer fires from the event loop, so the rest of the start runs after this constructor
    // has returned. Until then none of the buttons or boxes is connected to a slot of this class.
    QTimer::singleShot(InitDelayMs, this, &KCutchartWidget::initDelayed);
}

// The rows' widgets are children of the list frame and go with it.
KCutchartWidget::~KCutchartWidget() = default;

// Creates the widgets and files them in lists that the other methods index by row constant. The
// order of appending is therefore part of the contract: moving a row here means moving its
// constant and the matching SQL column too.
void KCutchartWidget::buildLayout()
{
    // The scroll area is not held by a layout of this widget, so resizeEvent has to give it its
    // size.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(true);
    auto *inner = new NWidget;
    auto *hbox = new QHBoxLayout(inner);
    auto *grid = new QGridLayout;
    hbox->addLayout(grid, 1);
    hbox->addStretch();
    m_scrollArea->setWidget(inner);

    auto title = [&](const QString &text, QWidget *parent) {
        SLabel *t = label(text, parent);
        QFont font = t->font();
        font.setWeight(75);
        t->setFont(font);
        QPalette palette = t->palette();
        palette.setColor(QPalette::Window, QColor(QStringLiteral("#C0D0E0")));
        t->setPalette(palette);
        // A label does not paint its palette's window colour by itself; without this the title bar
        // colour would not show.
        t->setAutoFillBackground(true);
        m_titles << t;
        return t;
    };
    auto button = [&](QWidget *parent, const char *skin, int size) {
        auto *b = new KSvgButton(parent, QString::fromLatin1(skin), size);
        b->setFixedSize(size, size);
        // The skin name doubles as the object name, by which button(skin) finds the button again
        // when initDelayed connects it. Renaming a skin here means renaming it there.
        b->setObjectName(QString::fromLatin1(skin));
        m_buttons << b;
        return b;
    };

    // The picture frame.
    QFrame *picture = panelFrame(inner, PanelWidth);
    auto *pictureLayout = new QHBoxLayout(picture);
    m_torchImageButton = button(picture, "plasma/torch", TorchButton);
    m_imageView = new KImageView(picture);
    pictureLayout->addWidget(m_torchImageButton);
    pictureLayout->addWidget(m_imageView, 1);

    // The selection frame.
    QFrame *selection = panelFrame(inner, SelectionWidth);
    QGridLayout *sgrid = frameGrid(selection);
    sgrid->addWidget(title(tr("Cut Process Selection"), selection), 0, 0, 1, 2);
    const QString names[] = {tr("Torch Type"),          tr("Process"),
                             tr("Material Type"),       tr("Specific Material"),
                             tr("Process Current, Amps"), tr("Plasma/Shield Gases"),
                             tr("Material Thickness")};
    // Entry n fills the box of row n, in the same order as the names above and the row constants.
    // Without a store the process box starts empty.
    const QStringList entries[] = {
        m_torchNames,
        m_store ? m_store->getProcessList() : QStringList(),
        m_materialNames,
        KTorchImageBrowser::specificMaterialNames(),
        m_currentTexts,
        m_gasNames,
        m_thicknessTexts};
    for (int row = 0; row < SelectionRows; ++row) {
        SLabel *l = label(names[row], selection);
        l->setFixedWidth(RowLabelWidth);
        auto *box = new KomboBox(selection);
        box->addItems(entries[row]);
        // The process box also takes free text; the other rows are limited to their lists.
        if (row == ProcessRow)
            box->setEditable(true);
        auto *check = new QCheckBox(selection);
        // Grid row 0 holds the title, so selection row n sits in grid row n + 1. The seven rows
        // fill grid rows 1 to 7, which is why the gauge box goes to row 8.
        sgrid->addWidget(l, row + 1, 0);
        sgrid->addWidget(box, row + 1, 1);
        sgrid->addWidget(check, row + 1, 2);
        m_rowLabels << l;
        m_rowBoxes << box;
        m_checkBoxes << check;
    }
    SLabel *gaugeLabel = label(tr("Gauge and Fraction"), selection);
    gaugeLabel->setFixedWidth(RowLabelWidth);
    m_gaugeBox = new KomboBox(selection);
    m_gaugeBox->addItems(m_gaugeTexts);
    sgrid->addWidget(gaugeLabel, 8, 0);
    sgrid->addWidget(m_gaugeBox, 8, 1);
    sgrid->setRowStretch(9, 1);

    // The cut chart frame.
    QFrame *chart = panelFrame(inner, ChartWidth);
    QGridLayout *cgrid = frameGrid(chart);
    cgrid->addWidget(title(tr("Cut Chart"), chart), 0, 0);
    // These eleven names stand in the same order as the columns selected in updateCutChart and the
    // fields listed in useCutchart. All three are matched by position alone.
    const QString valueNames[] = {
        tr("Cut Speed, mm/min"),      tr("Kerf, mm"),
        tr("Pierce Time, sec"),       tr("THC Control Delay, sec"),
        tr("Creep Time, sec"),        tr("Creep Speed, %"),
        tr("Cut Height, mm"),         tr("Transfer Height, mm"),
        tr("Pierce Height, mm"),      tr("Set Arc Voltage, Volts"),
        tr("Set Arc Current, Amps")};
    for (int row = 0; row < ValueRows; ++row) {
        SLabel *name = label(valueNames[row], chart);
        if (row == 0)
            name->setFixedWidth(NameLabelWidth);
        cgrid->addWidget(name, row + 1, 0);
        if (row == CreepSpeedRow) {
            m_creepSpeedBox = new QSpinBox(chart);
            // The box clamps what it is given: a machine value of 180 would be shown as 150.
            m_creepSpeedBox->setRange(0, 150);
            m_creepSpeedBox->setFixedWidth(ValueWidth);
            cgrid->addWidget(m_creepSpeedBox, row + 1, 1);
            // The null keeps m_machineEdits aligned with the row constants. Creep speed has a spin
            // box instead of a line edit, so the entry at CreepSpeedRow must not be dereferenced.
            m_machineEdits << nullptr;
        } else {
            auto *edit = new QLineEdit(chart);
            edit->setFixedWidth(ValueWidth);
            cgrid->addWidget(edit, row + 1, 1);
            m_machineEdits << edit;
        }
        SLabel *db = label(QString(), chart, RightCentre);
        db->setFixedWidth(ValueWidth);
        // Column 2 is left to the load and save buttons, which stand between the machine's values
        // in column 1 and the database's in column 3.
        cgrid->addWidget(db, row + 1, 3);
        m_dbLabels << db;
    }
    cgrid->addWidget(button(chart, "cutcharts/cutcharts-load", NavigationButton), 1, 2, 4, 1);
    cgrid->addWidget(button(chart, "cutcharts/cutcharts-save", NavigationButton), 6, 2, 4, 1);
    cgrid->setRowStretch(12, 1);

    // The navigation frame.
    auto *navigation = new QFrame(inner);
    navigation->setFixedWidth(SelectionWidth);
    navigation->setLineWidth(2);
    navigation->setFrameStyle(QFrame::NoFrame);
    auto *nlayout = new QHBoxLayout(navigation);
    nlayout->addWidget(button(navigation, "arrow-up", NavigationButton));
    nlayout->addWidget(button(navigation, "arrow-down", NavigationButton));
    nlayout->addStretch();
    nlayout->addWidget(button(navigation, "_minus", NavigationButton));
    nlayout->addWidget(button(navigation, "_plus", NavigationButton));

    // The gases frame.
    QFrame *gases = panelFrame(inner, SelectionWidth);
    QGridLayout *ggrid = frameGrid(gases);
    ggrid->addWidget(title(tr("Gases"), gases), 0, 0);
    ggrid->addWidget(label(tr("Actual"), gases, Qt::AlignCenter), 0, 1);
    SLabel *manualHead = label(tr("Manual"), gases, RightCentre);
    manualHead->setFixedWidth(ValueWidth);
    SLabel *autoHead = label(tr("Auto"), gases, RightCentre);
    autoHead->setFixedWidth(ValueWidth);
    ggrid->addWidget(manualHead, 0, 2);
    ggrid->addWidget(autoHead, 0, 3);
    const QString gasRows[] = {tr("Preflow Plasma"), tr("Preflow Shield"), tr("Cutflow Plasma"),
                               tr("Cutflow Shield")};
    // Each gas row gets an edit for the actual value and two labels for the database's manual and
    // automatic values. The rows follow the column order of the gas query in updateCutChart.
    for (int row = 0; row < GasRows; ++row) {
        ggrid->addWidget(label(gasRows[row], gases), row + 1, 0);
        auto *edit = new QLineEdit(gases);
        ggrid->addWidget(edit, row + 1, 1);
        m_gasEdits << edit;
        SLabel *manual = label(QString(), gases, RightCentre);
        SLabel *automatic = label(QString(), gases, RightCentre);
        ggrid->addWidget(manual, row + 1, 2);
        ggrid->addWidget(automatic, row + 1, 3);
        m_gasManual << manual;
        m_gasAuto << automatic;
    }
    ggrid->addWidget(label(tr("Gas 1, %"), gases, Qt::AlignCenter), 5, 1);
    ggrid->addWidget(label(tr("Gas 2, %"), gases, Qt::AlignCenter), 5, 2);
    ggrid->addWidget(label(tr("Mixed Gas"), gases), 6, 0);
    ggrid->addWidget(new QLineEdit(gases), 6, 1);
    ggrid->addWidget(new QLineEdit(gases), 6, 2);

    // The list frame.
    QFrame *list = panelFrame(inner, PanelWidth);
    // This layout holds a single widget, m_listRows, which clearList replaces whenever the list is
    // rebuilt.
    m_listLayout = new QVBoxLayout(list);

    const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
    grid->addWidget(picture, 0, 0, 1, 2, leftTop);
    grid->addWidget(selection, 1, 0, leftTop);
    grid->addWidget(chart, 1, 1, 3, 1, leftTop);
    grid->addWidget(navigation, 2, 0, leftTop);
    grid->addWidget(gases, 3, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(list, 4, 0, 1, 2, leftTop);
    grid->addLayout(new QHBoxLayout, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);

    // Other methods reach frames by position: showEvent sets the height of entry 0, the picture,
    // and clearList puts the rows into entry 5, the list.
    m_frames = {picture, selection, chart, navigation, gases, list};
}

// Searches by the object name set in buildLayout and returns null for an unknown skin, so callers
// that connect the result must pass a name used there.
KSvgButton *KCutchartWidget::button(const QString &skin) const
{
    for (KSvgButton *b : m_buttons)
        if (b->objectName() == skin)
            return b;
    return nullptr;
}

// Runs a change of several boxes as one step. While the depth is above zero, showCutChart and
// fillListFrame merely note that a refresh is due; leaving the outermost fold performs it once.
// Three boxes changed inside one fold cost one refresh instead of three, and a fold in which
// nothing asked for a refresh costs none.
template <typename Change> void KCutchartWidget::folded(Change change)
{
    ++m_foldDepth;
    change();
    if (--m_foldDepth == 0 && m_refreshPending) {
        // Cleared before the call, so that a request made during the refresh is not wiped out
        // afterwards.
        m_refreshPending = false;
        showCutChart(0);
    }
}

// Second half of the construction, run once from the timer. The stored selection is applied before
// any box is connected, so restoring it does not set off the slots; the closing calls then bring
// gauge, highlight and chart up to date by hand.
void KCutchartWidget::initDelayed()
{
    init();
    if (m_store)
        m_store->initDB();
    fillListFrame();

    connect(m_torchImageButton, &QAbstractButton::pressed, this,
            &KCutchartWidget::openTorchBrowser);
    connect(button(QStringLiteral("arrow-up")), &QAbstractButton::pressed, this,
            &KCutchartWidget::selectPrev);
    connect(button(QStringLiteral("arrow-down")), &QAbstractButton::pressed, this,
            &KCutchartWidget::selectNext);
    connect(button(QStringLiteral("_plus")), &QAbstractButton::pressed, this,
            &KCutchartWidget::boxPlus);
    connect(button(QStringLiteral("_minus")), &QAbstractButton::pressed, this,
            &KCutchartWidget::boxMinus);
    connect(button(QStringLiteral("cutcharts/cutcharts-load")), &QAbstractButton::released, this,
            &KCutchartWidget::confirmLoadProcess);
    connect(button(QStringLiteral("cutcharts/cutcharts-save")), &QAbstractButton::released, this,
            &KCutchartWidget::confirmSaveProcess);
    KomboBox *torch = m_rowBoxes.at(TorchRow);
    connect(torch, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KCutchartWidget::showCutChart);
    // highlighted fires while the pointer or the keys move through the open list, so the chart of
    // a torch can be seen before it is chosen.
    connect(torch, QOverload<int>::of(&QComboBox::highlighted), this,
            &KCutchartWidget::showCutChart4Torch);
    // A check box affects the list's filter and nothing else, so its change rebuilds the list
    // without a new chart lookup.
    for (int row : {TorchRow, MaterialRow, SpecificRow, CurrentRow, GasesRow, ThicknessRow})
        connect(m_checkBoxes.at(row), &QCheckBox::stateChanged, this,
                &KCutchartWidget::fillListFrame);
    QList<KomboBox *> shown = {m_rowBoxes.at(MaterialRow), m_rowBoxes.at(SpecificRow),
                               m_rowBoxes.at(CurrentRow),  m_rowBoxes.at(GasesRow),
                               m_rowBoxes.at(ThicknessRow), m_gaugeBox};
    for (KomboBox *box : shown)
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &KCutchartWidget::showCutChart);
    // Thickness and gauge each drive the other through the same slot. This does not loop, because
    // thicknessChanged sets a box only if its index differs.
    for (KomboBox *box : {m_rowBoxes.at(ThicknessRow), m_gaugeBox})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &KCutchartWidget::thicknessChanged);

    // The stored selection set the thickness before the gauge followed it.
    thicknessChanged(m_rowBoxes.at(ThicknessRow)->currentIndex());
    updateSelection();
    showCutChart(0);
    m_initialised = true;
}

// Restores the stored selection and the cut chart settings from the machine's configuration items.
// It runs at the delayed start and again on every show, so it has to bear repetition; each show
// puts the boxes back to the stored indices.
void KCutchartWidget::init()
{
    ZelCNC *c = zelCore();
    if (!c)
        return;
    if (KXmlItem *item = c->getItem(QStringLiteral("cnc-plasma-cut-process"))) {
        // The two arrays run in parallel: attribute i holds the list index for the box at rows[i].
        const char *const attributes[] = {"torch", "material", "spec", "process-current",
                                          "gases", "thickness"};
        const int rows[] = {TorchRow, MaterialRow, SpecificRow, CurrentRow, GasesRow,
                            ThicknessRow};
        folded([&] {
            for (int i = 0; i < 6; ++i) {
                bool ok = false;
                const int index = item->attribute(QLatin1String(attributes[i])).toInt(&ok, 10);
                // An attribute that is absent or not a decimal number leaves its box alone, rather
                // than moving it to entry 0.
                if (ok)
                    m_rowBoxes.at(rows[i])->setCurrentIndex(index);
            }
        });
    }
    if (KXmlItem *item = c->getItem(QStringLiteral("cnc-cutcharts-cfg"))) {
        if (m_store) {
            // cfg is a reference, so the assignments write into the store's own settings and need
            // no call to hand them back.
            cutcharts_cfg_t &cfg = m_store->config();
            cfg.vendor = item->attribute(QStringLiteral("vendor"));
            cfg.process = item->attribute(QStringLiteral("process"));
            cfg.technology = item->attribute(QStringLiteral("technology"));
            cfg.revision = item->attribute(QStringLiteral("revision"));
        }
    }
}

// Fills the machine side of the chart each time the widget is shown. Where an item does not exist,
// its field keeps the text it had, so a machine with fewer items still gets the rest.
void KCutchartWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    init();
    ZelCNC *c = zelCore();
    if (!c)
        return;
    auto item = [c](const char *name) { return c->getItem(QLatin1String(name)); };
    auto pitem = [c](const char *name) { return c->getPItem(QLatin1String(name)); };
    auto edit = [this](int row) { return m_machineEdits.at(row); };

    // The speed item for XY has precedence; the XYZ one is asked for when there is none.
    KXmlItem *i = item("motion-feed-speed-xy");
    if (!i)
        i = item("motion-feed-speed-xyz");
    if (i)
        edit(CutSpeedRow)->setText(simplifiedNumber("%5.1f", i->Value));
    if ((i = item("thc-turn-on-delay")))
        edit(CutHeightDelayRow)->setText(QString::asprintf("%5.1f", i->Value));
    if ((i = item("motion-creep-speed-time")))
        edit(CreepTimeRow)->setText(simplifiedNumber("%5.1f", i->Value));
    if ((i = item("motion-creep-speed-percentage")))
        m_creepSpeedBox->setValue(iround(i->Value));
    if ((i = item("tool-diameter-1")))
        edit(KerfRow)->setText(simplifiedNumber("%5.1f", i->Value));
    // The variable 7011 is shown as it stands. The fallback item holds a value that has to be
    // multiplied by thcKv() first.
    if ((i = item("cnc-gvariable-7011")))
        edit(SetArcVoltageRow)->setText(simplifiedNumber("%5.1f", i->Value));
    else if ((i = item("cnc-variable-0xa3")))
        edit(SetArcVoltageRow)->setText(simplifiedNumber("%5.1f", i->Value * c->thcKv()));
    edit(SetArcCurrentRow)->setText(QString::asprintf("%d", c->plasma_process_current));
    // The height items carry their own factor, getK(), which must be applied to get the figure
    // shown, here with three decimals.
    if ((i = pitem("plc-var-ihc-pierce-height")))
        edit(PierceHeightRow)->setText(simplifiedNumber("%1.3f", i->Value * i->getK()));
    i = pitem("plc-var-ihc-cutting-height");
    if (!i)
        i = pitem("plc-var-ihc-cut-height");
    if (i)
        edit(CutHeightRow)->setText(simplifiedNumber("%1.3f", i->Value * i->getK()));
    if ((i = pitem("plc-var-ihc-ignition-height")))
        edit(TransferHeightRow)->setText(simplifiedNumber("%1.3f", i->Value * i->getK()));
    // The item's value is a thousand times the seconds shown: 1500 appears as "1.5".
    if ((i = pitem("plc-var-ihc-pierce-time")))
        edit(PierceTimeRow)->setText(simplifiedNumber("%5.1f", i->Value / 1000.0));
    fillGasEdits();
    // Both boxes may change here, and each change would otherwise run a full refresh with database
    // queries.
    folded([&] {
        if ((i = item("cnc-gvariable-7156"))) {
            // Replaces the current written above from plasma_process_current when this variable
            // exists.
            edit(SetArcCurrentRow)->setText(shortest(i->Value));
            // The first current at least the value; above the largest, the largest.
            int index = PlasmaCurrentCount - 1;
            // The search stops at the first match, so it needs plasma_current_array in ascending
            // order. With entries 30, 45 and 65, a value of 40 would select 45 and a value of 80
            // would select 65.
            for (int n = 0; n < PlasmaCurrentCount; ++n)
                if (plasma_current_array[n] >= i->Value) {
                    index = n;
                    break;
                }
            m_rowBoxes.at(CurrentRow)->setCurrentIndex(index);
        }
        if ((i = pitem("plc-var-plasma-shield-gases")))
            m_rowBoxes.at(GasesRow)->setCurrentIndex(iround(i->Value));
    });
    if (m_store) {
        m_torchImageButton->setVisible(m_store->uiConfig().torch_image_load);
        m_frames.at(0)->setFixedHeight(m_store->uiConfig().image_height);
    }
}

// Copies the gas values of the automatic gas control into the "Actual" column. It uses the machine
// object without a test, so callers must have made sure that there is one, as showEvent does.
// Unless the configuration has enabled set to "1", the edits stay as they are.
void KCutchartWidget::fillGasEdits()
{
    ZelCNC *c = zelCore();
    KXmlItem *cfg = c->getItem(QStringLiteral("cnc-autogas-cfg"));
    if (!cfg || cfg->attribute(QStringLiteral("enabled")) != QLatin1String("1"))
        return;
    const int address = cfg->attribute(QStringLiteral("var-address")).toInt(nullptr, 10);
    const int control = cfg->attribute(QStringLiteral("control")).toInt(nullptr, 10);
    const QString prefix = control == 1 ? QStringLiteral("multidev-pid-task-1-")
                                        : QStringLiteral("autogas-pid-task-");
    // Tries 3 by 16 names and skips those without an item. With address 2, for example, the first
    // name ends in "0-2-0" and the last in "2-2-15".
    for (int outer = 0; outer <= 2; ++outer)
        for (int inner = 0; inner <= 15; ++inner) {
            KXmlItem *item =
                c->getItem(prefix + QString::asprintf("%d-%d-%d", outer, address, inner));
            if (!item)
                continue;
            // What is not marked "Preflow" counts as cutflow, and what is not marked "Plasma"
            // counts as shield. If several items map to the same row, the last one found is shown.
            const bool preflow = item->attribute(QStringLiteral("flow")) == QLatin1String("Preflow");
            const bool plasma =
                item->attribute(QStringLiteral("channel")) == QLatin1String("Plasma");
            const int row = preflow ? (plasma ? PreflowPlasmaRow : PreflowShieldRow)
                                    : (plasma ? CutflowPlasmaRow : CutflowShieldRow);
            m_gasEdits.at(row)->setText(shortest(item->Value));
        }
}

void KCutchartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollArea->setFixedSize(width(), height());
}

// The lookup goes by the texts shown in the boxes, not by their indices, so the texts have to
// agree with those stored in the database.
int KCutchartWidget::getProcessId(QSqlDatabase *db)
{
    return getCutchartProcessId(m_rowBoxes.at(TorchRow)->currentText(),
                                m_rowBoxes.at(MaterialRow)->currentText(),
                                m_rowBoxes.at(CurrentRow)->currentText(),
                                m_rowBoxes.at(ThicknessRow)->currentText(),
                                m_rowBoxes.at(GasesRow)->currentText(), db);
}

// The central refresh; the int lets it serve as slot for currentIndexChanged and is not used,
// since the boxes are read directly. Inside a fold it just records the request.
void KCutchartWidget::showCutChart(int)
{
    if (m_foldDepth > 0) {
        m_refreshPending = true;
        return;
    }
    // The file is tested first because opening an SQLite path that does not exist would create an
    // empty database there.
    if (!kdb.isOpen() && m_store && !m_store->databasePath().isEmpty() &&
        QFileInfo(m_store->databasePath()).isFile())
        kdb.open();
    // If the database could not be opened, the labels and m_processId keep their former values,
    // while the picture and the list are still refreshed below.
    if (kdb.isOpen()) {
        m_processId = getProcessId(&kdb);
        updateCutChart(m_processId, &kdb);
        kdb.close();
    }
    updateTorchImage();
    fillListFrame();
}

// Shows the chart for the entry being hovered over, t, together with the present choice in the
// other boxes. The id found stays local: m_processId goes on naming the process that was really
// selected.
void KCutchartWidget::showCutChart4Torch(int t)
{
    if (!kdb.isOpen() && m_store && !m_store->databasePath().isEmpty() &&
        QFileInfo(m_store->databasePath()).isFile())
        kdb.open();
    if (kdb.isOpen()) {
        const int id = getCutchartProcessId(m_rowBoxes.at(TorchRow)->itemText(t),
                                            m_rowBoxes.at(MaterialRow)->currentText(),
                                            m_rowBoxes.at(SpecificRow)->currentText(),
                                            m_rowBoxes.at(CurrentRow)->currentText(),
                                            m_rowBoxes.at(ThicknessRow)->currentText(),
                                            m_rowBoxes.at(GasesRow)->currentText(), &kdb);
        updateCutChart(id, &kdb);
        kdb.close();
    }
    updateTorchImage();
    fillListFrame();
}

// CutCharts holds no process name (TableCutProcess does): the cut values are read alone.
void KCutchartWidget::updateCutChart(int id, QSqlDatabase *db)
{
    // Runs a statement and leaves the query on its last row, so with several matches the last one
    // counts. It yields false both on an SQL error and on an empty result; the callers then blank
    // their labels, so no values of an earlier process remain in view.
    auto lastRow = [db](const QString &statement, QSqlQuery &query) {
        query = QSqlQuery(*db);
        return query.prepare(statement) && query.exec() && query.last();
    };
    QSqlQuery query;
    const bool cut = lastRow(
        QString::asprintf("SELECT CutSpeed,Kerf,PierceTime,CutHeightDelay,CreepTime,CreepSpeed,"
                          "CutHeight,TransferHeight,PierceHeight,SetArcVoltage,SetArcCurrent "
                          "FROM CutCharts WHERE id=%d",
                          id),
        query);
    for (int row = 0; row < ValueRows; ++row)
        m_dbLabels.at(row)->setText(cut ? query.value(row).toString() : QString());

    // The automatic and the manual table share these columns, so one statement serves both, with
    // the table name filled in.
    const char *const gasStatement = "SELECT PreflowPlasma, PreflowShield, CutflowPlasma, "
                                     "CutflowShield  FROM %s WHERE ( id=%d);";
    const bool automatic = lastRow(QString::asprintf(gasStatement, "PlasmaGasesAuto", id), query);
    for (int row = 0; row < GasRows; ++row)
        m_gasAuto.at(row)->setText(automatic ? query.value(row).toString() : QString());
    const bool manual = lastRow(QString::asprintf(gasStatement, "PlasmaGasesManual", id), query);
    for (int row = 0; row < GasRows; ++row)
        m_gasManual.at(row)->setText(manual ? query.value(row).toString() : QString());
    if (manual)
        qDebug().noquote() << "Found Gases Manual:" << manual << query.lastError().text();
}

// Loads the picture that fits the present selection. It returns early if the store's file cannot
// be opened, which leaves the old picture standing.
void KCutchartWidget::updateTorchImage()
{
    QSqlDatabase db = connect2db(QString::fromLatin1(KCutcharts::ConnectionName));
    if (!openStoreConnection(db, m_store))
        return;
    {
        // TorchImages is matched by list index, unlike the process list, which is matched by text.
        // The current is tested against a range of indices: with entry 4 selected, a picture
        // stored for 2 to 6 fits. Reordering an entry list would therefore change which pictures
        // match.
        const int current = m_rowBoxes.at(CurrentRow)->currentIndex();
        QSqlQuery query(db);
        const QString statement = QString::asprintf(
            "SELECT Image FROM TorchImages WHERE ( TorchType=%d AND MaterialType=%d AND "
            "SpecificMaterial=%d AND ProcessCurrentMin<=%d AND ProcessCurrentMax>=%d AND "
            "PlasmaShieldGases=%d);",
            m_rowBoxes.at(TorchRow)->currentIndex(), m_rowBoxes.at(MaterialRow)->currentIndex(),
            m_rowBoxes.at(SpecificRow)->currentIndex(), current, current,
            m_rowBoxes.at(GasesRow)->currentIndex());
        // A statement that fails leaves the picture unchanged; one that succeeds without a row
        // clears it.
        if (query.exec(statement)) {
            if (query.last())
                m_imageView->loadImage(query.value(0).toByteArray());
            else
                m_imageView->clearImage();
        }
    }
    db.close();
}

// Takes one row's nine widgets out of the list. The entry in m_lines is left to the caller, who
// must drop it at once, since its pointers die when the deferred deletion runs.
void KCutchartWidget::deleteLine(cut_process_line_t &line)
{
    QWidget *const widgets[] = {line.id_label,        line.torch_label,     line.material_label,
                                line.specific_label,  line.current_label,   line.thickness_label,
                                line.gases_label,     line.use_button,      line.delete_button};
    // The row's own button may be the one whose press runs this: the widgets leave the grid
    // and the groups now and are deleted once the press has been handled.
    m_useGroup->removeButton(line.use_button);
    m_deleteGroup->removeButton(line.delete_button);
    for (QWidget *w : widgets) {
        w->hide();
        m_listGrid->removeWidget(w);
        w->deleteLater();
    }
}

// The rows stand in a widget of their own, replaced whole: a layout finds each widget it
// removes by a search through its items, so taking thousands of rows out one by one would take
// a time growing with the square of their number. The groups are made anew for the same
// reason. The old rows go once the running event (perhaps a press of one of their buttons) has
// been handled.
void KCutchartWidget::clearList()
{
    // The entries point to widgets that are about to go, so they are dropped first.
    m_lines.clear();
    // Null on the first call, from the constructor, when there are no rows to replace yet.
    if (m_listRows) {
        m_listRows->hide();
        m_listLayout->removeWidget(m_listRows);
        m_listRows->deleteLater();
    }
    // Both groups are created together below, so testing one of them is enough.
    if (m_useGroup) {
        m_useGroup->deleteLater();
        m_deleteGroup->deleteLater();
    }
    m_useGroup = new QButtonGroup(this);
    m_deleteGroup = new QButtonGroup(this);
    m_listRows = new QWidget(m_frames.at(5));
    m_listGrid = frameGrid(nullptr);
    m_listRows->setLayout(m_listGrid);
    m_listLayout->addWidget(m_listRows);
}

// Rebuilds the list of stored processes from the selection. Each row contributes a condition
// unless its check box is ticked, so ticking a box widens the list to all values of that row. The
// old rows are cleared before the database is opened; if that fails, the list ends up empty.
void KCutchartWidget::fillListFrame()
{
    if (m_foldDepth > 0) {
        m_refreshPending = true;
        return;
    }
    clearList();

    QSqlDatabase db = connect2db(QString::fromLatin1(KCutcharts::ConnectionName));
    if (openStoreConnection(db, m_store)) {
        struct Term {
            int row;
            const char *term;
            const char *placeholder;
        };
        const Term terms[] = {
            {TorchRow, " TorchType=:TorchType ", ":TorchType"},
            {MaterialRow, " MaterialType=:MaterialType ", ":MaterialType"},
            {SpecificRow, " SpecificMaterial=:SpecificMaterial ", ":SpecificMaterial"},
            {CurrentRow, " ProcessCurrent=:ProcessCurrent ", ":ProcessCurrent"},
            {ThicknessRow, " MaterialThickness=:MaterialThickness ", ":MaterialThickness"},
            {GasesRow, " PlasmaShieldGases=:PlasmaShieldGases ", ":PlasmaShieldGases"},
        };
        QString condition;
        // Holds pointers into terms, in the order the conditions were added, so the values can be
        // bound after the statement has been prepared.
        QList<const Term *> bound;
        for (const Term &t : terms) {
            if (m_checkBoxes.at(t.row)->isChecked())
                continue;
            // "None" means that no specific material was chosen, so it sets no condition instead
            // of looking for that word.
            if (t.row == SpecificRow &&
                m_rowBoxes.at(SpecificRow)->currentText().simplified() == QLatin1String("None"))
                continue;
            if (!bound.isEmpty())
                condition += QStringLiteral(" AND ");
            condition += QLatin1String(t.term);
            bound << &t;
        }
        // The join is needed even with no filter; without it every process would be paired with
        // every chart. With the torch row as sole filter the condition reads TorchType=:TorchType
        // AND TableCutProcess.id=CutCharts.id.
        condition += bound.isEmpty() ? QStringLiteral(" TableCutProcess.id=CutCharts.id ")
                                     : QStringLiteral(" AND TableCutProcess.id=CutCharts.id ");
        m_listStatement =
            QStringLiteral("SELECT TableCutProcess.id, TableCutProcess.TorchType, "
                           "TableCutProcess.MaterialType, TableCutProcess.SpecificMaterial, "
                           "TableCutProcess.ProcessCurrent, TableCutProcess.MaterialThickness, "
                           "TableCutProcess.PlasmaShieldGases "
                           "FROM TableCutProcess, CutCharts WHERE (") +
            condition + QStringLiteral(");");
        {
            // The query lives in its own block so that it is gone before the connection is closed
            // below.
            QSqlQuery query(db);
            bool ok = query.prepare(m_listStatement);
            if (ok) {
                // Box texts go in as bound values, so a quote in a text cannot break the
                // statement.
                for (const Term *t : bound)
                    query.bindValue(QLatin1String(t->placeholder),
                                    m_rowBoxes.at(t->row)->currentText().simplified());
                ok = query.exec();
            }
            if (!ok) {
                qDebug().noquote() << "SQL-ERR:" << query.lastError().text() << m_listStatement;
            } else {
                QWidget *parent = m_listRows;
                const bool deletable = m_store && m_store->uiConfig().delete_cut_process;
                int row = 0;
                while (query.next()) {
                    cut_process_line_t line;
                    line.id = query.value(0).toInt();
                    line.delete_button =
                        new KSvgButton(parent, QStringLiteral("_cancel"), ListButton);
                    line.delete_button->setFixedSize(ListButton, ListButton);
                    line.delete_button->setVisible(deletable);
                    line.id_label = label(QString::asprintf("%d", line.id), parent);
                    line.id_label->setFixedWidth(IdWidth);
                    // The order matches columns 1 to 6 of the SELECT; column 0 is the id. In the
                    // grid the same values take columns 2 to 7, after the delete button and the
                    // id.
                    SLabel **values[] = {&line.torch_label,    &line.material_label,
                                         &line.specific_label, &line.current_label,
                                         &line.thickness_label, &line.gases_label};
                    for (int v = 0; v < 6; ++v)
                        *values[v] = label(query.value(v + 1).toString(), parent);
                    line.use_button = new KSvgButton(parent, QStringLiteral("_ok"), ListButton);
                    line.use_button->setFixedSize(ListButton, ListButton);
                    m_listGrid->addWidget(line.delete_button, row, 0);
                    m_listGrid->addWidget(line.id_label, row, 1);
                    for (int v = 0; v < 6; ++v)
                        m_listGrid->addWidget(*values[v], row, v + 2);
                    m_listGrid->addWidget(line.use_button, row, 8);
                    if (!deletable)
                        line.delete_button->hide();
                    m_lines << line;
                    ++row;
                }
            }
        }
        db.close();
    }

    // The process id serves as button id, so a press hands the slot the database id directly,
    // whatever the row's position in the list.
    for (const cut_process_line_t &line : m_lines) {
        m_useGroup->addButton(line.use_button, line.id);
        m_deleteGroup->addButton(line.delete_button, line.id);
    }
    // clearList made both groups anew, so connecting here on every rebuild does not pile up
    // connections.
    connect(m_useGroup, &QButtonGroup::idPressed, this, &KCutchartWidget::useCutchart);
    connect(m_deleteGroup, &QButtonGroup::idPressed, this, &KCutchartWidget::removeCutchart);
}

// Marks the selected row and gives its box the focus. The index is first forced into 0 to
// SelectionRows - 1, so the at() calls below stay within the lists.
void KCutchartWidget::updateSelection()
{
    m_selectedRow = qBound(0, m_selectedRow, int(SelectionRows) - 1);
    for (int row = 0; row < SelectionRows; ++row) {
        if (row != m_selectedRow)
            m_rowLabels.at(row)->setPalette(m_normalPalette);
        m_rowLabels.at(row)->setAutoFillBackground(true);
    }
    m_rowLabels.at(m_selectedRow)->setPalette(m_highlightPalette);
    m_rowBoxes.at(m_selectedRow)->setFocus(Qt::OtherFocusReason);
}

void KCutchartWidget::selectNext()
{
    if (m_selectedRow < SelectionRows - 1)
        ++m_selectedRow;
    updateSelection();
}

void KCutchartWidget::selectPrev()
{
    if (m_selectedRow > 0)
        --m_selectedRow;
    updateSelection();
}

// Steps the box of the highlighted row and stops at either end: in a box of ten entries, a step up
// from index 9 stays at 9. The inner qMax keeps the upper bound from falling below zero when the
// box is empty.
void KCutchartWidget::moveBox(int step)
{
    folded([&] {
        KomboBox *box = m_rowBoxes.at(m_selectedRow);
        const int index = qBound(0, box->currentIndex() + step, qMax(0, box->count() - 1));
        box->setCurrentIndex(index);
        updateTorchImage();
        // Inside the fold this only asks for the refresh, so one full refresh follows even when
        // the index did not move or the box has no slot connected to it.
        fillListFrame();
    });
}

void KCutchartWidget::boxPlus() { moveBox(1); }

void KCutchartWidget::boxMinus() { moveBox(-1); }

// Brings both boxes to index n. Setting one may call this slot again through its signal; by then
// that box already has n, so the second call finds less to do and the exchange ends.
void KCutchartWidget::thicknessChanged(int n)
{
    if (m_rowBoxes.at(ThicknessRow)->currentIndex() != n)
        m_rowBoxes.at(ThicknessRow)->setCurrentIndex(n);
    if (m_gaugeBox->currentIndex() != n)
        m_gaugeBox->setCurrentIndex(n);
}

// Selects the entry with exactly this text. An empty or unknown text leaves the box as it was, so
// a record with gaps keeps the present choice for those rows.
void KCutchartWidget::selectText(KomboBox *box, const QString &text)
{
    if (text.isEmpty())
        return;
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Takes over the stored process behind a pressed list row. The values are shown first and the
// boxes follow; if a box changes, the refresh at the end of the fold looks the id up anew from the
// boxes and rewrites the labels, otherwise the values set here remain.
void KCutchartWidget::useCutchart(int id)
{
    m_processId = id;
    CCutprocessData record;
    record.loadRecord(id);
    // Same order as the value rows, since the loop pairs them by position.
    const QString *values[] = {&record.cutSpeed,      &record.kerf,
                               &record.pierceTime,    &record.cutHeightDelay,
                               &record.creepTime,     &record.creepSpeed,
                               &record.cutHeight,     &record.transferHeight,
                               &record.pierceHeight,  &record.setArcVoltage,
                               &record.setArcCurrent};
    for (int row = 0; row < ValueRows; ++row)
        if (!values[row]->isEmpty())
            m_dbLabels.at(row)->setText(*values[row]);
    folded([&] {
        selectText(m_rowBoxes.at(TorchRow), record.torchType);
        selectText(m_rowBoxes.at(MaterialRow), record.materialType);
        selectText(m_rowBoxes.at(CurrentRow), record.processCurrent);
        selectText(m_rowBoxes.at(GasesRow), record.plasmaShieldGases);
        selectText(m_rowBoxes.at(ThicknessRow), record.materialThickness);
    });
}

// Removes the process from the database first and touches the list only when that returned 0, so a
// failed removal leaves its row in place. Just the one row goes; the list is not queried again.
void KCutchartWidget::removeCutchart(int id)
{
    if (removeCutchartById(id) != 0)
        return;
    for (int n = 0; n < m_lines.size(); ++n)
        if (m_lines.at(n).id == id) {
            deleteLine(m_lines[n]);
            m_lines.removeAt(n);
            // Removing the entry shifts those after it, so the loop must not go on with the old
            // index.
            break;
        }
}

void KCutchartWidget::openTorchBrowser()
{
    // Created on first use and kept for later presses; as a child of this widget it is deleted
    // with it.
    if (!m_torchBrowser)
        m_torchBrowser = new KTorchImageBrowser(this);
    m_torchBrowser->show();
}
