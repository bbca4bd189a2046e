#include <settings/ktoolsview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/k2display.h>
#include <screen/kdisplay.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QDebug>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimerEvent>
#include <cmath>

// A cell is rewritten when its value moved by more than this (mm).
static constexpr double CellTolerance = 0.0001;
// The side displays: the tool number, and the offsets, length and diameter (mm).
static constexpr double ToolTolerance = 0.001;
static constexpr double OffsetTolerance = 0.000001;
// An edited length differs from the tool's effective one, an edited offset from the stored one.
static constexpr double LengthTolerance = 0.000001;
static constexpr double StoredTolerance = 0.00001;
static constexpr int MaxTitleWidth = 120;
// What the side panel takes of the panel's width.
static constexpr int SidePanelWidth = 250;
// G-variable 4008 holding this: the length compensation is off.
static constexpr int LengthCompensationOff = 49;

int KToolsView::integerOr(const QString &text, int fallback)
{
    int value = 0;
    return readDecimalInt(text, value) ? value : fallback;
}

KToolsView::KToolsView(QWidget *parent, KXmlItem *item_) : ZelItemsWidget(parent, item_)
{
    construct();
}

KToolsView::KToolsView(QWidget *parent, const QString &name_) : ZelItemsWidget(parent, name_)
{
    construct();
}

KToolsView::~KToolsView()
{
    // The displays read their items as they go: the scroll area and every widget in it go
    // before the items do.
    delete scrollArea;
}

void KToolsView::construct()
{
    connect(&toolButtons, &QButtonGroup::idClicked, this, &KToolsView::toolPressed);
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    content = new NWidget;
    scrollArea->setWidget(content);
    setFocusPolicy(Qt::NoFocus);
}

QString KToolsView::screenAttribute(const char *name) const
{
    return item ? item->attribute(QLatin1String(name)) : QString();
}

void KToolsView::initToolsView()
{
    if (initialised)
        return;
    initialised = true;
    ZelCNC *cnc = zelCore();

    buttonWidth = buttonHeight = 60;
    customized = screenAttribute("customized") == QLatin1String("yes");
    stretchButtons = integerOr(screenAttribute("stretch-buttons"), 0);
    if (cnc) {
        buttonWidth = cnc->button_width;
        buttonHeight = cnc->button_height;
    }
    int size = 0;
    if (readDecimalInt(screenAttribute("button-size"), size))
        buttonWidth = buttonHeight = size;

    auto *layout = new QHBoxLayout(content);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid, 1);
    auto *side = new QVBoxLayout;
    layout->addLayout(side, 1);

    if (cnc) {
        lastOffsetX = cnc->getFVariable(5401);
        lastOffsetY = cnc->getFVariable(5402);
        lastLength = cnc->getFVariable(5403);
        lastDiameter = cnc->getFVariable(5410);
    }
    // Unset: no tool number or correction reads as this, so the first tick shows them.
    lastTool = lastCorrection = -1e30;

    buildSidePanel(side, cnc);
    buildTitles(cnc);
}

// value in its G-variable, which the reader halves.
static double shownCorrectionX(ZelCNC *cnc, int tool)
{
    const double x = cnc->toolCorrection(tool, 0);
    return cnc->machineType() == 1 && cnc->latheXDiameter() ? 2 * x : x;
}

void KToolsView::fillRows(ZelCNC *cnc)
{
    if (!cnc)
        return;
    const auto set = [](K2Display *display, double value) {
        if (display)
            display->setValue(value);
    };
    for (const CToolViewItem &row : qAsConst(rows)) {
        const int t = row.tool;
        set(row.length, cnc->toolOffset(t, 2, 43));
        set(row.diameter, 2 * cnc->toolRadius(t));
        set(row.offsetX, cnc->toolOffset(t, 0, 0));
        set(row.offsetY, cnc->toolOffset(t, 1, 0));
        set(row.offsetC, cnc->toolOffset(t, 5, 0));
        set(row.plusX, cnc->toolOffsetPlus(t, 0));
        set(row.plusY, cnc->toolOffsetPlus(t, 1));
        set(row.plusZ, cnc->toolOffsetPlus(t, 2));
        set(row.correctionZ, cnc->toolCorrection(t, 2));
        set(row.correctionX, shownCorrectionX(cnc, t));
    }
    if (latheModeDisplay) {
        lastLatheMode = cnc->getIVariable(7509);
        latheModeDisplay->setValue(lastLatheMode, true);
    }
}

void KToolsView::showEvent(QShowEvent *event)
{
    ZelCNC *cnc = zelCore();
    if (cnc) {
        cnc->setGVariable(7513, 0);
        cnc->setGVariable(7514, 0);
    }
    initToolsView();
    if (!refreshTimerId)
        refreshTimerId = startTimer(RefreshMs, Qt::CoarseTimer);
    buildRows(cnc);
    fillRows(cnc);
    ZelItemsWidget::showEvent(event);
}

void KToolsView::hideEvent(QHideEvent *event)
{
    if (refreshTimerId) {
        killTimer(refreshTimerId);
        refreshTimerId = 0;
    }
    ZelItemsWidget::hideEvent(event);
}

void KToolsView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == refreshTimerId)
        tick();
    else
        ZelItemsWidget::timerEvent(event);
}

void KToolsView::tick()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const int c = cnc->getIVariable(5400);
    bool marked = false;
    // True when the cell was rewritten.
    const auto update = [](K2Display *display, double value) {
        if (!display || std::fabs(display->value - value) <= CellTolerance)
            return false;
        display->setValue(value);
        return true;
    };
    for (const CToolViewItem &row : qAsConst(rows)) {
        const int t = row.tool;
        bool moved = update(row.length, cnc->toolOffset(t, 2, 43));
        update(row.diameter, 2 * cnc->toolRadius(t));
        moved |= update(row.offsetX, cnc->toolOffset(t, 0, 0));
        update(row.plusX, cnc->toolOffsetPlus(t, 0));
        update(row.plusY, cnc->toolOffsetPlus(t, 1));
        update(row.plusZ, cnc->toolOffsetPlus(t, 2));
        moved |= update(row.offsetY, cnc->toolOffset(t, 1, 0));
        moved |= update(row.offsetC, cnc->toolOffset(t, 5, 0));
        moved |= update(row.correctionZ, cnc->toolCorrection(t, 2));
        moved |= update(row.correctionX, shownCorrectionX(cnc, t));
        if (t != c)
            continue;
        marked |= moved;
        if (marked) {
            cnc->setGVariable(5401, cnc->toolOffset(c, 0, 0));
            cnc->setGVariable(5402, cnc->toolOffset(c, 1, 0));
            if (cnc->getIVariable(4008) != LengthCompensationOff)
                cnc->setGVariable(5403, cnc->toolOffset(c, 2, 0));
            cnc->setGVariable(5410, 2 * cnc->toolRadius(c));
            cnc->setGVariable(4700, cnc->toolCorrection(c, 2));
        }
    }

    const auto side = [cnc](int variable, double tolerance, double &last, KDisplay *display) {
        const double value = cnc->getFVariable(variable);
        if (std::fabs(value - last) <= tolerance)
            return;
        last = value;
        if (display)
            display->setValue(value, true);
    };
    side(5400, ToolTolerance, lastTool, currentToolDisplay);
    side(5401, OffsetTolerance, lastOffsetX, offsetXDisplay);
    side(4700, OffsetTolerance, lastCorrection, correctionDisplay);
    side(5402, OffsetTolerance, lastOffsetY, offsetYDisplay);
    side(5403, OffsetTolerance, lastLength, lengthDisplay);
    side(5410, OffsetTolerance, lastDiameter, diameterDisplay);
    if (latheModeDisplay) {
        const int mode = cnc->getIVariable(7509);
        if (mode != lastLatheMode) {
            lastLatheMode = mode;
            latheModeDisplay->setValue(mode, true);
        }
    }
    if (marked)
        cnc->configureToolNumber();
}

// The bounds of an item would clamp the typed value: the table's values are the operator's.
static void unbound(ZelCNC *cnc, const QString &name)
{
    QMutexLocker lock(cnc->registry().documentLock());
    if (KXmlItem *found = cnc->getItem(name)) {
        found->removeAttribute(QStringLiteral("min"));
        found->removeAttribute(QStringLiteral("max"));
        found->Minimum = -1e20;
        found->Maximum = 1e20;
    }
}

void KToolsView::accept()
{
    ZelCNC *cnc = zelCore();
    if (!isVisible() || !cnc)
        return;
    const int c = cnc->getIVariable(5400);
    bool marked = false;
    // A cell that is not a number is written as 0; `keepText` leaves what was typed in it.
    const auto read = [](K2Display *display, bool keepText) {
        double value = 0;
        if (!readFiniteNumber(display->text(), value)) {
            value = 0;
            if (!keepText)
                display->setText(QStringLiteral("0"));
        }
        return value;
    };
    for (const CToolViewItem &row : qAsConst(rows)) {
        const int t = row.tool;
        const double v = read(row.length, false);
        if (t == c && std::fabs(v - cnc->toolLengthZ0(c)) > LengthTolerance)
            cnc->reloadToolLength(c);
        const QString lengthName = QStringLiteral("tool-length-offset-%1-z").arg(t);
        unbound(cnc, lengthName);
        cnc->setToolLength(t, QLatin1Char('z'), v);
        cnc->addItem(lengthName, v);

        if (row.offsetX) {
            const double x = read(row.offsetX, false);
            if (std::fabs(x - cnc->toolOffset(t, 0, 0)) > StoredTolerance) {
                const QString name = QStringLiteral("tool-length-offset-%1-x").arg(t);
                unbound(cnc, name);
                cnc->setToolLength(t, QLatin1Char('x'), x);
                cnc->addItem(name, x);
            }
        }
        const struct {
            K2Display *display;
            int axis;
            char letter;
        } pluses[] = {{row.plusX, 0, 'x'}, {row.plusY, 1, 'y'}, {row.plusZ, 2, 'z'}};
        for (const auto &plus : pluses) {
            if (!plus.display)
                continue;
            const double p = read(plus.display, false);
            if (std::fabs(p - cnc->toolOffsetPlus(t, plus.axis)) <= StoredTolerance)
                continue;
            const QString name =
                QStringLiteral("tool-length-offsetplus-%1-%2").arg(t).arg(QLatin1Char(plus.letter));
            unbound(cnc, name);
            cnc->setToolLengthPlus(t, QLatin1Char(plus.letter), p);
            cnc->addItem(name, p);
            if (t == c)
                marked = true;
        }
        if (row.offsetY) {
            const double y = read(row.offsetY, false);
            const QString name = QStringLiteral("tool-length-offset-%1-y").arg(t);
            unbound(cnc, name);
            cnc->setToolLength(t, QLatin1Char('y'), y);
            cnc->addItem(name, y);
        }
        if (row.offsetC) {
            const double offset = read(row.offsetC, false);
            const QString name = QStringLiteral("tool-length-offset-%1-c").arg(t);
            unbound(cnc, name);
            cnc->setToolLength(t, QLatin1Char('c'), offset);
            cnc->addItem(name, offset);
        }
        if (row.diameter)
            cnc->setToolRadius(t, read(row.diameter, false) / 2);
        if (row.correctionX) {
            // The cell holds what the G-variable holds, the diameter value on a lathe
            // programmed in diameter: the reader halves it again.
            const double e = read(row.correctionX, true);
            cnc->setToolCorrection(t, 0, e);
            cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(4600 + t), e);
        }
        const double e = read(row.correctionZ, true);
        cnc->setToolCorrection(t, 2, e);
        cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(4700 + t), e);
    }
    if (marked)
        cnc->configureToolNumber();
}

void KToolsView::toolPressed(int n)
{
    for (const CToolViewItem &row : qAsConst(rows)) {
        if (row.tool != n)
            continue;
        if (!row.action.isEmpty()) {
            qDebug() << "KToolsView::toolPressed" << n << row.action;
            doAction(row.action);
        }
        return;
    }
}

void KToolsView::doAction(QString action)
{
    ZelCNC *cnc = zelCore();
    if (action.isEmpty() || !cnc)
        return;
    static const QString DirectRun = QStringLiteral("direct-run:");
    static const QString SoftPlcRun = QStringLiteral("soft-plc-run:");
    static const QString PlcRun = QStringLiteral("plc-run:");
    if (action.startsWith(DirectRun)) {
        QStringList lines = action.remove(DirectRun).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        cnc->directRun(&lines);
    } else if (action.startsWith(SoftPlcRun)) {
        cnc->softPLC(action.mid(SoftPlcRun.size()));
    } else if (action.startsWith(PlcRun)) {
        const QStringList parts =
            action.mid(PlcRun.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return;
        int number = 0;
        if (parts.size() == 2)
            number = integerOr(parts.at(1), 0);
        cnc->directPLC(parts.at(0), number, true);
    }
}

void KToolsView::slotGo2Work()
{
    hide();
    emit go2work();
}

void KToolsView::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void KToolsView::resizeEvent(QResizeEvent *event)
{
    if (scrollArea)
        scrollArea->setFixedSize(size());
    if (!headerLabels.isEmpty()) {
        const int titleWidth =
            qMin(MaxTitleWidth, (width() - SidePanelWidth) / int(headerLabels.size()));
        for (SLabel *label : qAsConst(headerLabels))
            label->setFixedWidth(qMax(0, titleWidth));
    }
    ZelItemsWidget::resizeEvent(event);
}
