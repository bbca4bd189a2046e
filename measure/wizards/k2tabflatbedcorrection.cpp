/*
 * Lets the operator edit a table of flatbed height points, measure them with the machine and jog
 * it by buttons or keys. The points pass between three places: the stored items, the rows on the
 * page and the core object's correction settings. Loading fills the rows and the settings from the
 * items, and accepting writes the rows back to both. Measuring is asynchronous: a command is
 * handed to the core, and the refresh timer later finds the result in G-variables, adds a row and
 * starts the next queued step once the machine is idle. Controls exist only after the first show,
 * so the methods that touch them check the built flag first.
 */
#include <measure/wizards/k2tabflatbedcorrection.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macrotext.h>
#include <screen/kmessagebox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace flatbed_page
{

// The G-variables of the measured point and of the current position.
constexpr int MeasuredX = 8171;
constexpr int MeasuredY = 8172;
constexpr int MeasuredZ = 8173;
constexpr int PositionX = 5021;
constexpr int PositionY = 5022;
constexpr int PositionZ = 5023;
// Jog hot keys: 1 left, 2 right, 3 down, 4 up, 5 Z-, 6 Z+; a stop names the axis' first key.
constexpr int JogLeft = 1;
constexpr int JogRight = 2;
constexpr int JogDown = 3;
constexpr int JogUp = 4;
constexpr int JogZMinus = 5;
constexpr int JogZPlus = 6;

ZelCNC *flatbedCore()
{
    // The cast gives null when the global core is missing or is of another type, so callers have
    // to test the result before use.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

flatbed_correction_cfg_t *correctionConfig(ZelCNC *cnc)
{
    // The result points into the correction object's own settings, so a write through it takes
    // effect there directly. It is null without a core or without a correction; loading and
    // storing then still handle the items and skip the settings.
    KFlatbedCorrectionBase *correction = cnc ? cnc->flatbedCorrection() : nullptr;
    return correction ? &correction->config() : nullptr;
}

bool idle(ZelCNC *cnc)
{
    // A missing core counts as not idle, so a caller that has passed this test may use the pointer
    // without a further check.
    return cnc && cnc->workStatus() == 0;
}

void jogStart(int key)
{
    if (ZelCNC *cnc = flatbedCore())
        cnc->jogHotkey(key);
}

void jogStop(int key)
{
    if (ZelCNC *cnc = flatbedCore())
        cnc->jogHotStop(key);
}

// The texts' numbers; false when one of them is not a number.
bool pointOf(const QString &x, const QString &y, const QString &z, X3Point &point)
{
    // Reading stops at the first text that fails, so on false the point may be half filled and
    // must not be used.
    return MacroText::readsAsNumber(x, &point.x) && MacroText::readsAsNumber(y, &point.y) &&
           MacroText::readsAsNumber(z, &point.z);
}

// A text's number, 0 when it is none.
double numberOrZero(const QString &text)
{
    double value = 0;
    return MacroText::readsAsNumber(text, &value) ? value : 0.0;
}

QString fixed(const char *format, double value)
{
    // The format must take exactly one double, since the arguments are not checked against it.
    return QString::asprintf(format, value);
}

SLabel *label(const QString &text, QWidget *parent, int width = 0, bool bold = false)
{
    auto *made = new SLabel(text, parent);
    // A width of 0 leaves the label to the layout, which sizes it by its text.
    if (width > 0)
        made->setFixedWidth(width);
    if (bold) {
        QFont font = made->font();
        font.setBold(true);
        made->setFont(font);
    }
    return made;
}

QLineEdit *field(QWidget *parent, int width)
{
    auto *made = new QLineEdit(parent);
    made->setFixedWidth(width);
    return made;
}

QSpinBox *countBox(QWidget *parent)
{
    auto *made = new QSpinBox(parent);
    made->setFixedWidth(50);
    // The spin box clamps what it is given: a missing count attribute reads as 0 and shows as 2.
    // The lower bound also gives each axis of the grid at least one interval.
    made->setRange(2, 32);
    return made;
}

KSvgButton *button(QWidget *parent, const QString &skin, int size)
{
    auto *made = new KSvgButton(parent, static_cast<KXmlItem *>(nullptr));
    made->setSkin(skin, false);
    made->setFixedSize(size, size);
    return made;
}

// The numbers of the rows the operator is told about, counted from 1.
QString rowList(const QList<int> &rows)
{
    // Rows are held as indexes from 0, so the indexes 0 and 3 come out as "1, 4".
    QStringList texts;
    for (int row : rows)
        texts << QString::number(row + 1);
    return texts.join(QStringLiteral(", "));
}

} // namespace flatbed_page

using namespace flatbed_page;

QString K2TabFlatbedCorrection::pointItemName(int number)
{
    // The number is padded to at least two digits and grows beyond that: 7 ends in "07", 123 in
    // "123". Loading, removing and storing all build their names here, so a changed format would
    // no longer find the items already stored.
    return QString::asprintf("cnc-flatbed-correction-point-%02d", number);
}

K2TabFlatbedCorrection::K2TabFlatbedCorrection(QWidget *parent) : NWidget(parent)
{
    // Only the scroll area, its page and the button group are made here, because resizing needs
    // the scroll area before the controls exist.
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
    m_removeButtons = new QButtonGroup(this);
}

K2TabFlatbedCorrection::~K2TabFlatbedCorrection()
{
    // Only the records are deleted by hand; the widgets are children of the page and go with it.
    qDeleteAll(m_points);
}

void K2TabFlatbedCorrection::buildLayout()
{
    auto *columns = new QHBoxLayout(page);
    m_left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    columns->addLayout(m_left, 1);
    columns->addLayout(right, 1);

    auto *first = new QHBoxLayout;
    first->addWidget(label(tr("Enabled"), page, 0, true));
    enabled = new QCheckBox(page);
    first->addWidget(enabled);
    first->addStretch();
    first->addWidget(label(tr("Reference Z"), page));
    referenceZ = new QLineEdit(page);
    first->addWidget(referenceZ);
    first->addStretch();
    m_left->addLayout(first);

    // The parameters are references to the member pointers, so one lambda creates the controls of
    // both axes and stores them in the right members.
    const auto gridRow = [this](const QString &title, QLineEdit *&start, QLineEdit *&end,
                                QSpinBox *&count) {
        auto *row = new QHBoxLayout;
        row->addWidget(label(title, page, 160));
        start = field(page, 80);
        row->addWidget(start);
        row->addWidget(label(tr("to"), page));
        end = field(page, 80);
        row->addWidget(end);
        row->addWidget(label(tr("number of points"), page));
        count = countBox(page);
        row->addWidget(count);
        m_left->addLayout(row);
    };
    gridRow(tr("Measure X from"), xStart, xEnd, xCount);
    gridRow(tr("Measure Y from"), yStart, yEnd, yCount);

    auto *headings = new QHBoxLayout;
    for (const char *axis : {"X", "Y", "Z"}) {
        SLabel *heading = label(QLatin1String(axis), page, 100, true);
        heading->setAlignment(Qt::AlignCenter);
        headings->addWidget(heading);
    }
    headings->addStretch();
    m_left->addLayout(headings);

    // The point rows go in above this row.
    auto *buttons = new QHBoxLayout;
    reloadButton = button(page, QStringLiteral("edit/undo"), 32);
    buttons->addWidget(reloadButton);
    buttons->addSpacing(100);
    addButton = button(page, QStringLiteral("_plus"), 32);
    buttons->addWidget(addButton);
    buttons->addStretch();
    // This row and the stretch after it must stay the last two entries of the left column, because
    // new point rows find their place by counting back from the end.
    m_left->addLayout(buttons);
    m_left->addStretch();
    connect(reloadButton, &QAbstractButton::pressed, this, &K2TabFlatbedCorrection::init);
    connect(addButton, &QAbstractButton::pressed, this, [this] { addPoint(); });

    buildRightColumn(right);
}

void K2TabFlatbedCorrection::buildRightColumn(QVBoxLayout *right)
{
    // Both handlers are member functions of the page. The release handler may be null, as for the
    // stop button, which acts on the press alone.
    const auto jog = [this](const QString &skin, void (K2TabFlatbedCorrection::*pressed)(),
                            void (K2TabFlatbedCorrection::*released)()) {
        KSvgButton *made = button(page, skin, 80);
        connect(made, &QAbstractButton::pressed, this, pressed);
        if (released)
            connect(made, &QAbstractButton::released, this, released);
        return made;
    };
    upButton = jog(QStringLiteral("arrow-up"), &K2TabFlatbedCorrection::upPressed,
                   &K2TabFlatbedCorrection::udReleased);
    downButton = jog(QStringLiteral("arrow-down"), &K2TabFlatbedCorrection::downPressed,
                     &K2TabFlatbedCorrection::udReleased);
    leftButton = jog(QStringLiteral("arrow-left"), &K2TabFlatbedCorrection::leftPressed,
                     &K2TabFlatbedCorrection::lrReleased);
    rightButton = jog(QStringLiteral("arrow-right"), &K2TabFlatbedCorrection::rightPressed,
                      &K2TabFlatbedCorrection::lrReleased);
    stopButton =
        jog(QStringLiteral("player/player-stop"), &K2TabFlatbedCorrection::stopMeasure, nullptr);
    zPlusButton = jog(QStringLiteral("jog/z+"), &K2TabFlatbedCorrection::zplusPressed,
                      &K2TabFlatbedCorrection::zReleased);
    zMinusButton = jog(QStringLiteral("jog/z-"), &K2TabFlatbedCorrection::zminusPressed,
                       &K2TabFlatbedCorrection::zReleased);

    // A null cell becomes a gap of 80, the size of a pad button, which puts the up and down
    // buttons in line with the stop button of the middle row.
    const auto padRow = [right](QWidget *a, QWidget *b, QWidget *c, QWidget *d) {
        auto *row = new QHBoxLayout;
        for (QWidget *widget : {a, b, c, d}) {
            if (widget)
                row->addWidget(widget);
            else
                row->addSpacing(80);
        }
        row->addStretch();
        right->addLayout(row);
    };
    padRow(nullptr, upButton, nullptr, zPlusButton);
    auto *middle = new QHBoxLayout;
    middle->addWidget(leftButton);
    middle->addWidget(stopButton);
    middle->addWidget(rightButton);
    middle->addStretch();
    right->addLayout(middle);
    padRow(nullptr, downButton, nullptr, zMinusButton);

    const auto push = [this, right](const QString &text, void (K2TabFlatbedCorrection::*slot)()) {
        auto *made = new QPushButton(text, page);
        made->setFixedSize(300, 32);
        connect(made, &QPushButton::pressed, this, slot);
        right->addWidget(made);
        return made;
    };
    measureButton = push(tr("Measure (M402) and Save"), &K2TabFlatbedCorrection::measureAndSave);
    autoButton = push(tr("Auto Measure Procedure"), &K2TabFlatbedCorrection::measureAutoPressed);
    progress = new QProgressBar(page);
    progress->setFixedWidth(150);
    // The bar stays hidden until an automatic run starts.
    progress->hide();
    right->addWidget(progress);

    const auto value = [this](int width) { return label(QString(), page, width); };
    auto *xy = new QHBoxLayout;
    xy->addWidget(label(tr("Position XY,"), page, 100));
    xPosition = value(80);
    yPosition = value(80);
    xy->addWidget(xPosition);
    xy->addWidget(yPosition);
    xy->addStretch();
    right->addLayout(xy);
    auto *z = new QHBoxLayout;
    z->addWidget(label(tr("Position Z"), page, 100));
    zPosition = value(80);
    zCorrection = value(80);
    zSum = value(80);
    z->addWidget(zPosition);
    z->addWidget(label(QStringLiteral("+"), page));
    z->addWidget(zCorrection);
    z->addWidget(label(QStringLiteral("="), page));
    z->addWidget(zSum);
    z->addStretch();
    right->addLayout(z);
    // The label is handed out through a reference to its member pointer. Capturing everything by
    // reference is sound because the lambda is used only inside this function.
    const auto extreme = [&](const QString &title, SLabel *&shown, int width) {
        auto *row = new QHBoxLayout;
        row->addWidget(label(title, page, 150));
        shown = value(width);
        row->addWidget(shown);
        row->addStretch();
        right->addLayout(row);
    };
    extreme(tr("Min measure point:"), minimum, 250);
    extreme(tr("Max measure point:"), maximum, 250);
    extreme(tr("Deviation:"), deviation, 150);
    right->addStretch();
}

void K2TabFlatbedCorrection::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        // The flag has to be set before the calls below, as loading and adding rows return at once
        // while it is false. The whole block runs once, which also keeps the remove signal from
        // being connected again on later shows.
        built = true;
        buildLayout();
        init();
        connect(m_removeButtons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed),
                this, &K2TabFlatbedCorrection::removePoint);
    }
    // A second show without a hide in between must not start another timer: the first one's id
    // would be lost and it could no longer be stopped.
    if (m_timerId == 0)
        m_timerId = startTimer(RefreshMs, Qt::CoarseTimer);
    // The count is kept while a run is under way, so a run resumed by showing the page goes on
    // from its old progress.
    if (m_measuring == 0)
        m_measuredPoints = 0;
    updateMinMax();
}

void K2TabFlatbedCorrection::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    // Only the timer ends here. The queued steps and the measuring flag stay as they are, so the
    // next show continues the run; the id goes back to 0 so that the show starts a new timer.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void K2TabFlatbedCorrection::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // No layout manages the scroll area, so it has to follow the page's size by hand.
    scrollArea->setFixedSize(width(), height());
}

void K2TabFlatbedCorrection::init()
{
    if (!built)
        return;
    // The list shrinks with each deletion, so the loop takes the first row until none is left.
    // This comes before the core is looked up: without a core the page ends up with no rows.
    while (!m_points.isEmpty())
        deletePoint(m_points.first());
    ZelCNC *cnc = flatbedCore();
    if (!cnc)
        return;
    flatbed_correction_cfg_t *cfg = correctionConfig(cnc);
    if (KXmlItem *item = cnc->getItem(QLatin1String(EnabledItem))) {
        enabled->setChecked(iround(item->Value) != 0);
        referenceZ->setText(item->attribute(QStringLiteral("ref-z")));
        if (cfg) {
            cfg->enabled = enabled->isChecked();
            // A reference text that is not a number counts as 0 in the correction, while the edit
            // goes on showing the text.
            cfg->reference_z = numberOrZero(referenceZ->text().simplified());
        }
        xStart->setText(item->attribute(QStringLiteral("x-start")));
        xEnd->setText(item->attribute(QStringLiteral("x-end")));
        yStart->setText(item->attribute(QStringLiteral("y-start")));
        yEnd->setText(item->attribute(QStringLiteral("y-end")));
        xCount->setValue(item->attribute(QStringLiteral("x-count")).toInt());
        yCount->setValue(item->attribute(QStringLiteral("y-count")).toInt());
    }
    if (cfg)
        cfg->points.clear();
    QList<int> unread;
    // Gaps in the numbering are skipped and the rows close up: items 0 and 2 become rows 1 and 2,
    // and the next store numbers them 0 and 1.
    for (int number = 0; number < LoadedPoints; ++number) {
        const KXmlItem *item = cnc->getItem(pointItemName(number));
        if (!item)
            continue;
        k2tabflatbedpoint_item_t *point = addPoint();
        // The edit is filled only when the text reads as a number and stays empty otherwise. The
        // record's numbers start as NaN, and the check after the three loads takes a NaN that is
        // still there as a failed read.
        const auto load = [item](const char *name, QLineEdit *edit, double &value) {
            const QString text = item->attribute(QLatin1String(name)).simplified();
            if (MacroText::readsAsNumber(text, &value))
                edit->setText(text);
        };
        load("x", point->xEdit, point->x);
        load("y", point->yEdit, point->y);
        load("z", point->zEdit, point->z);
        if (!cfg)
            continue;
        // One unreadable coordinate is enough to keep the point out of the correction, though its
        // row stays on the page. The row was just appended, so its index is the list's size less
        // one.
        if (std::isnan(point->x) || std::isnan(point->y) || std::isnan(point->z))
            unread << m_points.size() - 1;
        else
            cfg->points.append(X3Point(point->x, point->y, point->z));
    }
    // The rows are gathered first so that the operator gets one message instead of one for each
    // row.
    if (!unread.isEmpty())
        kmessage(tr("Flatbed Correction: the points of rows %1 are not numbers and are left out "
                    "of the correction.")
                     .arg(rowList(unread)),
                 1);
}

// The row goes in two places before the end of the left column. With no points the column has six
// entries (switch row, two grid rows, headings, buttons, stretch), so the first point gets index
// 4, right below the headings, and the next one index 5. The result is null before the first show.
// The record belongs to the point list, and its widgets are children of the page.
k2tabflatbedpoint_item_t *K2TabFlatbedCorrection::addPoint()
{
    if (!built)
        return nullptr;
    auto *point = new k2tabflatbedpoint_item_t;
    point->row = new QHBoxLayout;
    point->xEdit = field(page, 100);
    point->yEdit = field(page, 100);
    point->zEdit = field(page, 100);
    point->removeButton = button(page, QStringLiteral("check/cancel"), 20);
    point->row->addWidget(point->xEdit);
    point->row->addWidget(point->yEdit);
    point->row->addWidget(point->zEdit);
    point->row->addWidget(point->removeButton);
    point->row->addStretch();
    m_removeButtons->addButton(point->removeButton);
    m_points.append(point);
    // Above the reload and add row and the closing stretch.
    m_left->insertLayout(m_left->count() - 2, point->row);
    return point;
}

void K2TabFlatbedCorrection::removePoint(QAbstractButton *button)
{
    for (k2tabflatbedpoint_item_t *point : qAsConst(m_points))
        if (point->removeButton == button) {
            // The deletion changes the list being walked and frees the record, so the loop has to
            // end right here.
            deletePoint(point);
            return;
        }
}

void K2TabFlatbedCorrection::deletePoint(k2tabflatbedpoint_item_t *point)
{
    // The pointer is looked up before it is followed, so one that is not in the list, null
    // included, does nothing.
    if (!m_points.removeOne(point))
        return;
    m_removeButtons->removeButton(point->removeButton);
    // The press that removes the row is still being delivered to its button.
    point->removeButton->hide();
    point->removeButton->deleteLater();
    // The edits are not the sender of the press, so unlike the button they can be deleted at once.
    delete point->xEdit;
    delete point->yEdit;
    delete point->zEdit;
    delete point->row;
    delete point;
}

void K2TabFlatbedCorrection::accept()
{
    if (!built || !isVisible())
        return;
    ZelCNC *cnc = flatbedCore();
    if (!cnc)
        return;
    flatbed_correction_cfg_t *cfg = correctionConfig(cnc);
    // Old items go first, since storing overwrites only as many as there are rows now. With five
    // points stored before and three now, items 3 and 4 would otherwise come back on the next
    // load.
    for (int number = 0; number < RemovedPoints; ++number)
        cnc->removeItem(pointItemName(number));
    if (cfg)
        cfg->points.clear();
    KXmlItem *item = cnc->addItem(QLatin1String(EnabledItem), enabled->isChecked() ? 1.0 : 0.0);
    if (cfg)
        cfg->enabled = enabled->isChecked();
    if (item) {
        // The item keeps the text as typed, with only its white space tidied, while the correction
        // gets its number.
        const QString reference = referenceZ->text().simplified();
        item->setAttribute(QStringLiteral("ref-z"), reference);
        if (cfg)
            cfg->reference_z = numberOrZero(reference);
        item->setAttribute(QStringLiteral("x-start"), xStart->text());
        item->setAttribute(QStringLiteral("x-end"), xEnd->text());
        item->setAttribute(QStringLiteral("x-count"), xCount->value());
        item->setAttribute(QStringLiteral("y-start"), yStart->text());
        item->setAttribute(QStringLiteral("y-end"), yEnd->text());
        item->setAttribute(QStringLiteral("y-count"), yCount->value());
    }
    if (cfg)
        cfg->points.clear();
    // Only the points the profile loader reads back are stored.
    const int stored = qMin(m_points.size(), LoadedPoints);
    QList<int> unread;
    // The row's index becomes its item number, so rows deleted in between leave no gaps in the
    // stored items.
    for (int i = 0; i < stored; ++i) {
        const k2tabflatbedpoint_item_t *point = m_points.at(i);
        KXmlItem *pointItem = cnc->addItem(pointItemName(i), 0);
        if (!pointItem)
            continue;
        pointItem->setAttribute(QStringLiteral("x"), point->xEdit->text());
        pointItem->setAttribute(QStringLiteral("y"), point->yEdit->text());
        pointItem->setAttribute(QStringLiteral("z"), point->zEdit->text());
        // The coordinates are read from the edits and not from the record's numbers, so a value
        // the operator typed over a loaded or measured one is what enters the correction.
        X3Point at;
        if (!pointOf(point->xEdit->text(), point->yEdit->text(), point->zEdit->text(), at))
            unread << i;
        else if (cfg)
            cfg->points.append(at);
    }
    if (m_points.size() > LoadedPoints)
        kmessage(tr("Flatbed Correction: %1 points, only the first %2 are stored.")
                     .arg(m_points.size())
                     .arg(LoadedPoints),
                 1);
    if (!unread.isEmpty())
        kmessage(tr("Flatbed Correction: the points of rows %1 are not numbers and are left out "
                    "of the correction.")
                     .arg(rowList(unread)),
                 1);
}

void K2TabFlatbedCorrection::measureAndSave()
{
    ZelCNC *cnc = flatbedCore();
    // The test also covers a missing core.
    if (!idle(cnc))
        return;
    // A flag left over from an earlier measurement would make the timer add a row before this one
    // has finished. The result itself is not awaited here; it arrives in the timer handler.
    cnc->setGVariable(MeasuredFlag, 0);
    QStringList lines{QStringLiteral("M402")};
    cnc->directRun(&lines);
}

void K2TabFlatbedCorrection::measureAutoPressed()
{
    if (m_measuring != 0 || !idle(flatbedCore()))
        return;
    const QString text = QLatin1Char('\n') +
                         tr("Generate Flatbed Auto Measure procedure and run.") +
                         QLatin1Char('\n') + tr("(All previous points will be deleted)") +
                         QLatin1Char('\n') + tr("Are you sure?");
    auto *box = new KMessageBox(&text, 0, false);
    // The run starts from the box's signal, not from this call, which returns as soon as the box
    // is shown.
    connect(box, &KMessageBox::acceptedFirst, this, &K2TabFlatbedCorrection::measureAuto);
    box->show();
}

void K2TabFlatbedCorrection::measureAuto()
{
    ZelCNC *cnc = flatbedCore();
    // Time passes between the question and the answer, so the state tested before asking is tested
    // again.
    if (!built || m_measuring != 0 || !idle(cnc))
        return;
    cnc->setGVariable(MeasuredFlag, 0);
    double x0 = 0;
    double x1 = 0;
    double y0 = 0;
    double y1 = 0;
    // An unreadable limit ends the call before the rows are deleted, so the existing points
    // survive it.
    if (!MacroText::readsAsNumber(xStart->text(), &x0) ||
        !MacroText::readsAsNumber(xEnd->text(), &x1) ||
        !MacroText::readsAsNumber(yStart->text(), &y0) ||
        !MacroText::readsAsNumber(yEnd->text(), &y1))
        return;
    // These are intervals, one fewer than the points, and they are divisors below, so they must
    // not be 0. Three points from 0 to 100 give 2 intervals and the positions 0, 50 and 100.
    const int nx = qMax(1, xCount->value() - 1);
    const int ny = qMax(1, yCount->value() - 1);
    while (!m_points.isEmpty())
        deletePoint(m_points.first());
    m_steps.clear();
    for (int j = 0; j <= ny; ++j) {
        const double y = j * (y1 - y0) / ny + y0;
        // Even lines from X end to X start, odd ones back.
        for (int k = 0; k <= nx; ++k) {
            // With 2 intervals the first line visits the indexes 2, 1, 0 and the second 0, 1, 2.
            // Each line thus begins at the X where the one before ended, and the move between them
            // is along Y only.
            const int i = j % 2 == 0 ? nx - k : k;
            const double x = i * (x1 - x0) / nx + x0;
            // A step holds the move and its measurement together, so the next move is not issued
            // until this point is done and the machine is idle. G53 with G90 makes the target an
            // absolute machine position, independent of the chosen work offset.
            m_steps.append({QString::asprintf("G53 G90 G0 X%f Y%f", x, y), QStringLiteral("M402")});
        }
    }
    // The bar counts the point in work, not the finished ones, so it begins at 1. A grid of 3 by 2
    // gives a range of 1 to 6. The sixth result raises the counter to 7, which the bar ignores as
    // out of range, so it stays full.
    progress->setRange(1, m_steps.size());
    QStringList all;
    for (const QStringList &step : qAsConst(m_steps))
        all << step.join(QLatin1Char(';'));
    qDebug().noquote() << "MeasureAuto:::" << all.join(QStringLiteral(" | "));
    // This takes the first step off the queue; the remaining ones are started by the timer.
    runNextStep();
    m_measuring = 1;
    m_measuredPoints = 1;
    progress->show();
}

void K2TabFlatbedCorrection::runNextStep()
{
    ZelCNC *cnc = flatbedCore();
    if (!cnc || m_steps.isEmpty())
        return;
    // The step leaves the queue before it is run, so it is started only once. An empty queue does
    // nothing here; the timer handler decides when the run is over.
    QStringList step = m_steps.takeFirst();
    cnc->directRun(&step);
}

void K2TabFlatbedCorrection::stopMeasure()
{
    if (ZelCNC *cnc = flatbedCore())
        cnc->playerStop();
    // Clearing the state matters as much as stopping the player: the machine becomes idle after
    // the stop, and the timer would take that as the cue for the next step.
    m_measuring = 0;
    m_measuredPoints = 0;
    m_steps.clear();
}

void K2TabFlatbedCorrection::timerEvent(QTimerEvent *event)
{
    // Timers other than the refresh timer are left to the base class.
    if (event->timerId() != m_timerId || m_timerId == 0) {
        NWidget::timerEvent(event);
        return;
    }
    ZelCNC *cnc = flatbedCore();
    if (!cnc || !built)
        return;
    // The flag is tested whether or not a run is active, so single measurements arrive by this
    // path too. It is cleared before the values are read into a row, otherwise the next tick would
    // add the same point again. Results are picked up before the next step starts, because every
    // measurement reports in the same variables.
    if (cnc->getFVariable(MeasuredFlag) > 0) {
        cnc->setGVariable(MeasuredFlag, 0);
        ++m_measuredPoints;
        progress->setValue(m_measuredPoints);
        if (k2tabflatbedpoint_item_t *point = addPoint()) {
            point->x = cnc->getFVariable(MeasuredX);
            point->y = cnc->getFVariable(MeasuredY);
            point->z = cnc->getFVariable(MeasuredZ);
            // The edits get two decimals while the record keeps the full value. Storing reads the
            // edits, so a measured 1.2345 is stored and corrected with as 1.23.
            point->xEdit->setText(fixed("%1.2f", point->x));
            point->yEdit->setText(fixed("%1.2f", point->y));
            point->zEdit->setText(fixed("%1.2f", point->z));
        }
        updateMinMax();
    }
    const double z = cnc->getFVariable(PositionZ);
    // The sum shown is the position plus this term: 10.000 with a term of -0.125 shows 9.875.
    const double term = cnc->getFVariable(CorrectionTerm);
    xPosition->setText(fixed("%1.3f", cnc->getFVariable(PositionX)));
    yPosition->setText(fixed("%1.3f", cnc->getFVariable(PositionY)));
    zPosition->setText(fixed("%1.3f", z));
    zCorrection->setText(fixed("%1.3f", term));
    zSum->setText(fixed("%1.3f", z + term));
    // Idle means that the step started last has finished. For six steps the run's start issues the
    // first, five idle ticks issue the others, and the idle tick after those finds the queue empty
    // and ends the run.
    if (m_measuring != 0 && idle(cnc)) {
        if (m_steps.isEmpty()) {
            m_measuring = 0;
            progress->hide();
        } else {
            runNextStep();
        }
    }
}

void K2TabFlatbedCorrection::updateMinMax()
{
    if (!built)
        return;
    // The bounds lie far outside real heights, so the first row with numbers replaces both. The
    // two comparisons below are separate for that reason: a single row is the lowest and the
    // highest point at once. Being strict, they keep the earlier row when heights are equal.
    X3Point low(0, 0, 1e12);
    X3Point high(0, 0, -1e12);
    bool any = false;
    for (const k2tabflatbedpoint_item_t *point : qAsConst(m_points)) {
        // A row without numbers (added by hand, or not read) has no place in the display.
        if (std::isnan(point->x) || std::isnan(point->y) || std::isnan(point->z))
            continue;
        any = true;
        if (point->z < low.z)
            low = X3Point(point->x, point->y, point->z);
        if (point->z > high.z)
            high = X3Point(point->x, point->y, point->z);
    }
    // Without a point there is nothing to show (rather than the starting bounds).
    if (!any) {
        minimum->clear();
        maximum->clear();
        deviation->clear();
        return;
    }
    const auto shown = [](const X3Point &p) {
        return QString::asprintf("%1.2f  at (%1.2f, %1.2f)", p.z, p.x, p.y);
    };
    minimum->setText(shown(low));
    maximum->setText(shown(high));
    // The difference is taken before rounding, so it can differ in the last digit from the two
    // heights shown: 0.004 and 0.016 show as 0.00 and 0.02, their deviation as 0.01.
    deviation->setText(fixed("%1.2f", high.z - low.z));
}

void K2TabFlatbedCorrection::keyPressEvent(QKeyEvent *event)
{
    ZelCNC *cnc = flatbedCore();
    // Arrow keys may come with the keypad flag; only Control counts.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    // Control has to be the only modifier: with Shift held as well, the key goes to the base
    // class.
    if (!isVisible() || !cnc || held != Qt::ControlModifier) {
        NWidget::keyPressEvent(event);
        return;
    }
    // Every key pressed with Control is accepted here, also one that starts no jog, so it does not
    // travel on to a parent widget.
    event->accept();
    // A held key starts its jog once; the repeats are swallowed and the movement lasts until the
    // release.
    if (event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Left:
        jogStart(JogLeft);
        break;
    case Qt::Key_Right:
        jogStart(JogRight);
        break;
    case Qt::Key_Down:
        jogStart(JogDown);
        break;
    case Qt::Key_Up:
        jogStart(JogUp);
        break;
    default:
        break;
    }
}

void K2TabFlatbedCorrection::keyReleaseEvent(QKeyEvent *event)
{
    ZelCNC *cnc = flatbedCore();
    // While a key is held, auto-repeat can deliver releases too. Acting on them would stop the jog
    // although the key is still down.
    if (!cnc || event->isAutoRepeat()) {
        NWidget::keyReleaseEvent(event);
        return;
    }
    // Control is not asked for here, unlike on the press: the operator may let go of it before the
    // arrow key, and the axis must stop all the same.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // One stop serves both directions of an axis, so either arrow key sends the same number.
        jogStop(JogLeft);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        jogStop(JogDown);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        jogStop(JogZMinus);
        break;
    default:
        // Other keys go to the base class, and the return keeps them from being accepted below.
        NWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

// The pad's buttons: jog hot keys as the arrow keys and Page Up/Down give them.
void K2TabFlatbedCorrection::leftPressed()
{
    jogStart(JogLeft);
}
void K2TabFlatbedCorrection::rightPressed()
{
    jogStart(JogRight);
}
void K2TabFlatbedCorrection::upPressed()
{
    jogStart(JogUp);
}
void K2TabFlatbedCorrection::downPressed()
{
    jogStart(JogDown);
}
void K2TabFlatbedCorrection::zplusPressed()
{
    jogStart(JogZPlus);
}
void K2TabFlatbedCorrection::zminusPressed()
{
    jogStart(JogZMinus);
}
void K2TabFlatbedCorrection::udReleased()
{
    // Up and down share this handler, as a stop takes the axis' first key, 3, whichever of the two
    // was pressed.
    jogStop(JogDown);
}
void K2TabFlatbedCorrection::lrReleased()
{
    jogStop(JogLeft);
}
void K2TabFlatbedCorrection::zReleased()
{
    // Z+ starts with 6 but stops with 5, the first key of its axis, just as Z- does.
    jogStop(JogZMinus);
}
