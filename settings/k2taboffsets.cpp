/*
 * Fills a table of axis offsets from profile items and, on accept, carries the numbers back to the
 * G-variables and the changed coordinate systems to the controller. The first show creates one
 * record per row through appendLine, and init and accept then walk the same records. Loading reads
 * items, while saving compares with and writes G-variables. Until the rows exist, both loops have
 * nothing to walk.
 */
#include <settings/k2taboffsets.h>

#include <core/kxmlitem.h>
#include <core/textformat.h>
#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <screen/koffsetsview.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QGridLayout>
#include <QLineEdit>
#include <cmath>

// The index k ties together the letter here, the grid column k + 1 and the G-variable gvarBase +
// k, so the letters must stay in the order of the variables.
static const char OffsetAxisLetters[] = "xyzabcuv";
static constexpr int OffsetAxes = 8;
// The G-variable of W follows the eight axes of a work coordinate system.
static constexpr int OffsetW = 8;
static constexpr int WorkSystems = 9;
// A smaller change is rounding of the shown text, not a new offset.
static constexpr double OffsetChangeTolerance = 0.00001;

// Null when zelcnc is null or is no ZelCNC; init and accept then return without touching anything.
static ZelCNC *offsetsCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

K2TabOffsets::K2TabOffsets(QWidget *parent) : SWidget(parent) {}

K2TabOffsets::~K2TabOffsets()
{
    qDeleteAll(rows);
}

void K2TabOffsets::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        static const char *const heads[] = {"X", "Y", "Z", "A", "B", "C", "U", "V"};
        for (int k = 0; k < OffsetAxes; ++k) {
            auto *head = new SLabel(QLatin1String(heads[k]), page);
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 0, k + 1, Qt::AlignCenter);
        }
        static const char *const systems[] = {
            QT_TR_NOOP("G54   Offset"), QT_TR_NOOP("G55   Offset"), QT_TR_NOOP("G56   Offset"),
            QT_TR_NOOP("G57   Offset"), QT_TR_NOOP("G58   Offset"), QT_TR_NOOP("G59   Offset"),
            QT_TR_NOOP("G59.1 Offset"), QT_TR_NOOP("G59.2 Offset"), QT_TR_NOOP("G59.3 Offset")};
        // The blocks start 20 variables apart: n = 1 at 5221, n = 9 at 5381.
        for (int n = 1; n <= WorkSystems; ++n)
            appendLine(tr(systems[n - 1]), QStringLiteral("work-coordinates-%1-").arg(n),
                       5221 + 20 * (n - 1), n);
        // Grid rows 10 and 11 lie past WorkSystems, so appendLine gives these two the system 0 and
        // accept never sends them.
        appendLine(tr("G28 Home Position"), QStringLiteral("g28-home-position-"), 5161, 10);
        appendLine(tr("G30 Home Position"), QStringLiteral("g30-home-position-"), 5181, 11);
        grid->setRowStretch(12, 1);
        grid->setColumnStretch(9, 1);
    }
    // Outside the guard, so edits not accepted are overwritten at the next show wherever an item
    // exists.
    init();
}

void K2TabOffsets::appendLine(const QString &title, const QString &itemPrefix, int firstVariable,
                              int gridRow)
{
    auto *row = new offset_display_t;
    row->title = new SLabel(title, page);
    row->title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->title->setMinimumHeight(30);
    grid->addWidget(row->title, gridRow, 0);
    row->itemPrefix = itemPrefix;
    row->gvarBase = firstVariable;
    // Rows 1 to 9 are G54 to G59.3, the systems G10 L2 P1 to P9 set; the home positions have none.
    row->system = gridRow <= WorkSystems ? gridRow : 0;
    for (int k = 0; k < OffsetAxes; ++k) {
        auto *edit = new QLineEdit(page);
        edit->setFixedWidth(80);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->cells[size_t(k)] = edit;
        grid->addWidget(edit, gridRow, k + 1);
    }
    rows.append(row);
}

void K2TabOffsets::init()
{
    ZelCNC *cnc = offsetsCore();
    if (!cnc)
        return;
    for (offset_display_t *row : qAsConst(rows)) {
        for (int k = 0; k < OffsetAxes; ++k) {
            KXmlItem *item = cnc->getItem(row->itemPrefix + QLatin1Char(OffsetAxisLetters[k]));
            if (!item)
                continue;
            // Five decimals keep the rounding within 0.000005, below OffsetChangeTolerance:
            // 12.3456789 shows as 12.34568, differs by about 0.0000011 and does not count as a
            // change.
            QString text = QString::number(item->Value, 'f', 5);
            truncateValue(text);
            row->cells[size_t(k)]->setText(text);
        }
    }
}

void K2TabOffsets::accept()
{
    ZelCNC *cnc = offsetsCore();
    if (!cnc)
        return;
    // Set at the first changed system, so that begin and end are sent once around the whole batch,
    // and not at all when nothing changed.
    bool opened = false;
    for (offset_display_t *row : qAsConst(rows)) {
        // An axis whose edit holds no number, and W, which has no edit, go to the controller as
        // the PC keeps them: a 0 there would give the controller an offset nobody sees.
        ZelXPoint values;
        for (int k = 0; k < OffsetAxes; ++k)
            values.set(k, cnc->getFVariable(row->gvarBase + k));
        values.set(OffsetW, cnc->getFVariable(row->gvarBase + OffsetW));
        bool changed = false;
        for (int k = 0; k < OffsetAxes; ++k) {
            bool ok = false;
            const double value = row->cells[size_t(k)]->text().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                continue;
            values.set(k, value);
            const int variable = row->gvarBase + k;
            // Read before setGVariable below, so that the comparison still sees the value from
            // before this save.
            const double old = cnc->getFVariable(variable);
            qDebug() << "OFFFFFFF: " << variable << value << old;
            if (std::fabs(value - old) > OffsetChangeTolerance)
                changed = true;
            cnc->setGVariable(variable, value);
        }
        if (!changed || row->system < 1)
            continue;
        if (!opened) {
            cnc->sendG10L2_begin();
            opened = true;
        }
        cnc->sendG10L2(row->system, values);
    }
    if (opened)
        cnc->sendG10L2_end();
}
