/*
 * Edits the PLC's PID loops as a table with one row per loop. Each show fills it from the loop's
 * profile item or the defaults, lets older one-parameter items overwrite that, and copies the
 * result to the core object's pid_channels, so edits not accepted are lost on the next show.
 * Accept writes the items, drops the older ones, refreshes the records and has them sent. Tables
 * indexed by field number tie each column to its attribute, default text and record field.
 */
#include <settings/k2tabpids.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace
{

// Fixed by the board's PLC, not by the operator.
constexpr int Limit1Min = -3000;
constexpr int Limit1Max = 3000;
constexpr int Limit2Min = -1;
constexpr int Limit2Max = 10000;
// The first header column that wraps its words.
constexpr int FirstWrappedColumn = 7;

ZelCNC *pidsCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString loopItem(int loop)
{
    return QString::asprintf("autogas-pid-config-%d", loop);
}

// Loop 3, field 1 gives "autogas-pid-config-3-Ktask".
QString oldItem(int loop, int field)
{
    return loopItem(loop) + QLatin1Char('-') + QLatin1String(K2TabPIDs::FieldNames[field]);
}

// The run-time fields of the line edits, in column order.
int pid_channel_cfg::*const RecordFields[K2TabPIDs::Fields] = {
    &pid_channel_cfg::k0,        &pid_channel_cfg::k_task,  &pid_channel_cfg::kp,
    &pid_channel_cfg::ki,        &pid_channel_cfg::kd,      &pid_channel_cfg::kh,
    &pid_channel_cfg::ctl_min,   &pid_channel_cfg::ctl_max, &pid_channel_cfg::sens_k0,
    &pid_channel_cfg::sens_k1024};

} // namespace

// FieldNames, Defaults, RecordFields and the headers in build run in parallel: field 5 is "Kh",
// defaults to "0", fills kh and stands under "Dead zone". A column that is added or moved has to
// change in all four. The names are also the keys of saved profiles, so renaming one loses the
// stored value.
const char *const K2TabPIDs::FieldNames[Fields] = {"K0", "Ktask",  "Kp",     "Ki",     "Kd",
                                                   "Kh", "ctlMin", "ctlMax", "sensK0", "sensK1024"};
const char *const K2TabPIDs::Defaults[Fields] = {"450", "1", "40",   "50", "0",
                                                 "0",   "0", "4096", "0",  "1024"};

K2TabPIDs::K2TabPIDs(QWidget *parent) : KScrolledPage(parent) {}

void K2TabPIDs::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        built = true;
    }
    init();
}

void K2TabPIDs::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

// Grid row 0 holds the headers and row 1 + i loop i; column 0 holds the loop's name, column 1 its
// enable box and column 2 + f field f. Kp of loop 3, which is field 2, is thus at row 4, column 4.
void K2TabPIDs::build()
{
    auto *column = new QVBoxLayout(page);
    auto *frame = new KFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    column->addWidget(frame);
    column->addStretch();
    grid = new QGridLayout(frame);
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignVCenter;

    const char *headers[1 + Fields] = {QT_TR_NOOP("Enabled"),
                                       QT_TR_NOOP("K0"),
                                       QT_TR_NOOP("K"),
                                       QT_TR_NOOP("P"),
                                       QT_TR_NOOP("I"),
                                       QT_TR_NOOP("D"),
                                       QT_TR_NOOP("Dead zone"),
                                       QT_TR_NOOP("Control Min"),
                                       QT_TR_NOOP("ControlMax"),
                                       QT_TR_NOOP("Sensor Offset"),
                                       QT_TR_NOOP("Sensor Ratio\n *(1/1024)")};
    for (int c = 1; c <= 1 + Fields; ++c) {
        auto *header = new SLabel(tr(headers[c - 1]));
        if (c == 1) {
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
            header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            header->setAlignment(Qt::AlignCenter);
        }
        header->setWordWrap(c >= FirstWrappedColumn);
        grid->addWidget(header, 0, c, at);
    }
    for (int i = 0; i < Loops; ++i) {
        auto *label = new SLabel(tr("PID") + QString::asprintf(" #%d", i));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(label, 1 + i, 0, at);
        enabled[size_t(i)] = new QCheckBox;
        grid->addWidget(enabled[size_t(i)], 1 + i, 1, at);
        for (int f = 0; f < Fields; ++f) {
            auto *edit = new QLineEdit;
            fields[size_t(i)][size_t(f)] = edit;
            grid->addWidget(edit, 1 + i, 2 + f, at);
        }
    }
    // The spare space goes to column 12 and row 7, just past the last ones used, which keeps the
    // controls packed at the top left.
    grid->setColumnStretch(2 + Fields, 1);
    grid->setRowStretch(1 + Loops, 1);
}

void K2TabPIDs::init()
{
    ZelCNC *cnc = pidsCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < Loops; ++i) {
        const KXmlItem *item = cnc->getItem(loopItem(i));
        enabled[size_t(i)]->setChecked(item &&
                                       T::isYes(item->attribute(QStringLiteral("enabled"))));
        // The defaults replace a missing item as a whole; an item that exists supplies every text
        // itself.
        for (int f = 0; f < Fields; ++f) {
            fields[size_t(i)][size_t(f)]->setText(
                item ? item->attribute(QLatin1String(FieldNames[f])) : QLatin1String(Defaults[f]));
        }
    }
    importOldStyle();
    updateValues();
}

// Has to run after the controls are filled from the items, because it overwrites single fields: if
// only the older "Kp" item of loop 2 exists, that text is replaced and the other nine stay as
// loaded. It changes the controls alone; the older items remain in the profile until accept.
void K2TabPIDs::importOldStyle()
{
    ZelCNC *cnc = pidsCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < Loops; ++i) {
        bool any = false;
        for (int f = 0; f < Fields; ++f) {
            if (KXmlItem *item = cnc->getItem(oldItem(i, f))) {
                fields[size_t(i)][size_t(f)]->setText(item->getText());
                any = true;
            }
        }
        // The older items read here carry no enable flag, so finding one parameter counts as the
        // loop being enabled.
        if (any)
            enabled[size_t(i)]->setChecked(true);
    }
}

void K2TabPIDs::updateValues()
{
    ZelCNC *cnc = pidsCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < Loops; ++i) {
        pid_channel_cfg &record = cnc->pid_channels[size_t(i)];
        record.pid_configured = enabled[size_t(i)]->isChecked() ? 1 : 0;
        record.pid_channel = i;
        record.pid_id = i;
        record.range1_min = Limit1Min;
        record.range1_max = Limit1Max;
        record.range2_min = Limit2Min;
        record.range2_max = Limit2Max;
        for (int f = 0; f < Fields; ++f) {
            // A text that does not read (an empty field included) keeps the run-time value.
            double value = 0;
            // The bound keeps the number within int before it is rounded, and a NaN fails the
            // comparison too.
            if (T::readReal(fields[size_t(i)][size_t(f)]->text(), value) &&
                std::abs(value) < 2147483647.0)
                record.*RecordFields[f] = iround(value);
        }
    }
}

void K2TabPIDs::accept()
{
    ZelCNC *cnc = pidsCore();
    if (!cnc || !built || !isVisible())
        return;
    for (int i = 0; i < Loops; ++i) {
        KXmlItem *item = cnc->addItem(loopItem(i), 0.0);
        if (!item)
            continue;
        for (int f = 0; f < Fields; ++f)
            item->setAttribute(QLatin1String(FieldNames[f]), fields[size_t(i)][size_t(f)]->text());
        item->setAttribute(QStringLiteral("enabled"), T::yesNo(enabled[size_t(i)]->isChecked()));
    }
    // Left in the profile, the older items would win again on the next show and undo what was just
    // accepted, so they go once the new items are written.
    for (int i = 0; i < Loops; ++i) {
        for (int f = 0; f < Fields; ++f)
            cnc->removeItem(oldItem(i, f));
    }
    updateValues();
    cnc->sendPLCPidCfg();
}
