/*
 * Builds the lathe page on its first show and moves values between three places: the configuration
 * items, the controls and the fields of the core object. showEvent runs build once and then init,
 * which reads the items into the controls and ends in loadTools. That turns the typed tool list
 * into rows, and loadToolData fills their cells. accept goes the other way and takes its tool
 * numbers from the rows, not from the typed list. init, loadTools, loadToolData and accept return
 * at once while there is no core object or no rows, so before the first show they change nothing.
 */
#include <settings/k2tablathe.h>

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/ktoolrowsgrid.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QShowEvent>
#include <QSpinBox>
#include <QStringList>
#include <utility>

namespace
{

constexpr Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int SpinWidth = 100;
constexpr int ComboWidth = 200;
constexpr int FixedLabelWidth = 250;
constexpr int HeaderWidth = 100;
constexpr int LatheRowHeight = 30;

ZelCNC *latheCore()
{
    // The cast gives null when the global is null or is not a ZelCNC, so callers test the result
    // before using it.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// A number as the page shows a stored value: 6 decimals, trailing zeros removed.
QString trimmedNumber(double value)
{
    // 2.5 becomes "2.500000" here, and truncateValue then shortens the string in place to "2.5".
    QString text = QString::number(value, 'f', 6);
    truncateValue(text);
    return text;
}

// The items of one tool's cells; the compensations are G-variable items.
QString cellItem(int cell, int tool)
{
    // Loading and saving both take their names from here, so the two cannot drift apart. For tool
    // 3 the X compensation is "cnc-gvariable-4603" and the Z compensation "cnc-gvariable-4703".
    // TipRadius is served by the default branch, so a new cell needs a case of its own.
    switch (cell) {
    case K2TabLathe::LengthX:
        return QStringLiteral("tool-length-offset-%1-x").arg(tool);
    case K2TabLathe::LengthZ:
        return QStringLiteral("tool-length-offset-%1-z").arg(tool);
    case K2TabLathe::CompX:
        return QStringLiteral("cnc-gvariable-%1").arg(K2TabLathe::CompensationX + tool);
    case K2TabLathe::CompZ:
        return QStringLiteral("cnc-gvariable-%1").arg(K2TabLathe::CompensationZ + tool);
    default:
        return QStringLiteral("tool-tip-radius-%1").arg(tool);
    }
}

// A cell that holds no number shows "0" and stands for 0.
double cellValue(QLineEdit *edit)
{
    double value = 0;
    if (!T::readReal(edit->text(), value)) {
        // The box is rewritten along with the result, so the row shows the number that accept
        // stores.
        edit->setText(QStringLiteral("0"));
        value = 0;
    }
    return value;
}

} // namespace

K2TabLathe::K2TabLathe(QWidget *parent) : KScrolledPage(parent) {}

// The widgets are children of the content page; the lists only point at them.
K2TabLathe::~K2TabLathe() = default;

void K2TabLathe::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // rows doubles as the mark of a built page, since build sets it. The connections sit inside
    // this branch so that later shows do not add them again, which would run loadTools several
    // times for one refresh.
    if (!rows) {
        build();
        init();
        connect(latheEnabled, &QCheckBox::clicked, this, &K2TabLathe::checkLatheEnabled);
        // Row 60 and column 3 take the spare height and width, so the setting lines stay together
        // at the top instead of spreading over the page.
        grid->setRowStretch(60, 1);
        grid->setColumnStretch(3, 1);
        connect(rows, &KToolRowsGrid::refresh, this, &K2TabLathe::loadTools);
    }
    init();
}

void K2TabLathe::build()
{
    auto *box = new QHBoxLayout(page);
    grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    // label writes to column 0 of the current row; put fills column 1 and then moves to the next
    // row. Each label call must therefore come before its put, or the caption lands one line below
    // its control.
    int row = 0;
    auto label = [&](const QString &text) {
        auto *caption = new SLabel(text, page);
        // The numbers are the grid lines of the calls below: from "2 lines G76" (row 5) on,
        // captions wrap and lines are at least 30 high; rows 8 to 10, from the tool number format
        // to the acceleration multiplier, also get a fixed caption width. A line inserted above
        // shifts them.
        if (row >= 5) {
            caption->setWordWrap(true);
            grid->setRowMinimumHeight(row, LatheRowHeight);
        }
        if (row >= 8 && row <= 10)
            caption->setFixedWidth(FixedLabelWidth);
        grid->addWidget(caption, row, 0, Align);
        return caption;
    };
    auto put = [&](QWidget *control) {
        grid->addWidget(control, row, 1, Align);
        ++row;
    };
    auto spin = [&](int low, int high) {
        auto *s = new QSpinBox(page);
        // QSpinBox clamps setValue to this range. init relies on it: it sets the stored number and
        // reads value() back before passing it to the core object.
        s->setRange(low, high);
        s->setFixedWidth(SpinWidth);
        return s;
    };
    auto combo = [&](const QStringList &entries) {
        auto *c = new KomboBox(page);
        c->addItems(entries);
        c->setFixedWidth(ComboWidth);
        return c;
    };

    SLabel *title = label(tr("Lathe Enabled"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    put(latheEnabled = new QCheckBox(page));
    label(tr("X position as diameter"));
    put(xDiameter = new QCheckBox(page));
    label(tr("QX10/QX15 Spindle Speed DAC#"));
    put(dacChannel = spin(0, 7));
    label(tr("Low gears ratio"));
    put(lowGearRatio = new QLineEdit(page));
    label(tr("Thread cutting depth Infeed"));
    // The position of an entry is what gets stored and handed to the core object: "2 edges,
    // Constant amount" is saved as 2. Reordering the entries would change the meaning of saved
    // configurations; the same holds for the other two combo boxes.
    put(infeed = combo({tr("Radial Infeed"), tr("1 edge, Constant amount"),
                        tr("2 edges, Constant amount"), tr("1 edge, Constant depth"),
                        tr("2 edges, Constant depth")}));
    label(tr("2 lines G76"));
    put(twoLinesG76 = new QCheckBox(page));
    label(tr("G96 CSS Max Speed (default)"));
    put(g96MaxSpeed = spin(1, 60000));
    label(tr("G96 CSS mode active"));
    put(g96Mode = combo({QStringLiteral("All motion"), QStringLiteral("G1/G2/G3 only")}));
    label(tr("Tool number input format"));
    put(toolFormat = combo({QStringLiteral("XX"), QStringLiteral("XXYY"),
                            QStringLiteral("XXYYZZ")}));
    label(tr("Thread Finishing distance %"));
    put(finishingDistance = spin(1, 15000));
    label(tr("Thread Acceleration Multiplier"));
    put(accMultiplier = spin(1, 32));
    // Row 11: the tool list line; row 12: the tool table's headers.
    grid->setRowMinimumHeight(row, LatheRowHeight);
    // The eleven put calls above leave row at 11, the headers take 12, and FirstToolRow is 13. One
    // more setting line needs FirstToolRow raised by one, or the tool rows would start on the
    // header line.
    rows = new KToolRowsGrid(page, grid, row, FirstToolRow, Cells);
    ++row;
    grid->addWidget(new SLabel(tr("Tool #"), page), row, 0, Align);
    const QStringList titles{tr("Tool Length X"), tr("Tool Length Z"), tr("Tool Compensation X"),
                             tr("Tool Compensation Z"), tr("Tool Tip radius")};
    // Column 0 belongs to the tool number, so cell c is headed in column c + 1: TipRadius, cell 4,
    // stands in column 5. The titles must keep the order of the Cell enum.
    for (int c = 0; c < Cells; ++c) {
        auto *header = new SLabel(titles[c], page);
        header->setWordWrap(true);
        header->setFixedWidth(HeaderWidth);
        grid->addWidget(header, row, c + 1, Align);
        headers << header;
    }
}

void K2TabLathe::init()
{
    ZelCNC *cnc = latheCore();
    if (!cnc || !rows)
        return;
    if (const KXmlItem *profile = cnc->getItem(QStringLiteral("cnc-profile")))
        latheEnabled->setChecked(profile->TextValue.toLower() == QLatin1String("lathe"));
    if (const KXmlItem *ratio = cnc->getItem(QStringLiteral("cnc-gvariable-5716"))) {
        // The core object gets the item's full value and the box a text of at most six decimals.
        // accept reads the text, so a stored 0.12345678 is shown, and then saved, as 0.123457.
        cnc->spindle_speed_factor = ratio->Value;
        lowGearRatio->setText(trimmedNumber(ratio->Value));
    }
    if (const KXmlItem *spindle = cnc->getItem(QStringLiteral("cnc-spindle-config"))) {
        int channel = 0;
        if (T::readInt(spindle->attribute(QStringLiteral("dac-channel")), channel)) {
            dacChannel->setValue(channel);
            // Read back from the box because of its range 0 to 7: a stored 9 reaches the core
            // object as 7. A text that is no number leaves both the box and the core object's
            // channel as they were.
            cnc->spindle_dac_channel = dacChannel->value();
        }
    }
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-lathe-config"))) {
        auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
        // Only the text is set here; the rows follow from it in loadTools at the end, so this must
        // come first.
        rows->listEdit->setText(attribute("tools"));
        int n = 0;
        if (T::readInt(attribute("thread-finishing-distance"), n))
            finishingDistance->setValue(n);
        if (T::readInt(attribute("thread-acc-multiplier"), n)) {
            accMultiplier->setValue(n);
            cnc->lathe_thread_acc_multiplier = accMultiplier->value();
        } else {
            {
                // The inner block limits the document lock to this one write and releases it
                // before the core object's field is set.
                QMutexLocker lock(cnc->registry().documentLock());
                item->setAttribute(QStringLiteral("thread-acc-multiplier"), QStringLiteral("1"));
            }
            cnc->lathe_thread_acc_multiplier = 1.0;
        }
        if (T::readInt(attribute("g96-max-speed"), n)) {
            g96MaxSpeed->setValue(n);
            cnc->lathe_g96_max_speed = g96MaxSpeed->value();
        }
        // A stored choice the box does not offer reads as no number: the box would show none
        // and a save would store -1.
        auto choice = [&](const char *name, const KomboBox *box, int &index) {
            if (!T::readInt(attribute(name), index))
                return false;
            // With the three tool formats, 0 to 2 pass, while 3 or -1 is logged and refused.
            if (index >= 0 && index < box->count())
                return true;
            qDebug() << "K2TabLathe: no such choice of" << name << ":" << index;
            return false;
        };
        if (choice("g96-mode", g96Mode, n)) {
            g96Mode->setCurrentIndex(n);
            cnc->lathe_g96_mode = g96Mode->currentIndex();
        }
        const bool diameter = T::isYes(attribute("x-diameter"));
        xDiameter->setChecked(diameter);
        cnc->lathe_x_diameter = diameter;
        // A refused infeed falls back to 0, "Radial Infeed", while a refused G96 mode or tool
        // format keeps what the box and the core object had. n may still hold the refused index,
        // hence the reset.
        if (!choice("infeed", infeed, n))
            n = 0;
        infeed->setCurrentIndex(n);
        cnc->lathe_infeed = infeed->currentIndex();
        twoLinesG76->setChecked(T::isYes(attribute("two-lines-g76")));
        if (choice("t-format", toolFormat, n)) {
            toolFormat->setCurrentIndex(n);
            cnc->lathe_t_format = toolFormat->currentIndex();
        }
    }
    // Outside the block above, so the rows are also rebuilt when the lathe item does not exist,
    // from the text then in the list box.
    loadTools();
}

void K2TabLathe::loadTools()
{
    ZelCNC *cnc = latheCore();
    if (!cnc || !rows)
        return;
    // The upper limit keeps the two compensation ranges apart: tool 100 would have its X
    // compensation at 4600 + 100 = 4700, which is the Z compensation of tool 0.
    const QList<int> tools =
        KToolRowsGrid::parseList(rows->listEdit->text(), LowestTool, HighestTool);
    if (latheEnabled->isChecked())
        cnc->setToolList(tools.toVector());
    // The rows have to exist before loadToolData, which asks them for the tool numbers and the
    // cells. They are rebuilt for a mill too; only the core object's list depends on the lathe
    // box.
    rows->setRows(tools);
    loadToolData();
}

void K2TabLathe::loadToolData()
{
    ZelCNC *cnc = latheCore();
    if (!cnc || !rows)
        return;
    const QList<int> tools = rows->tools();
    for (int i = 0; i < tools.size(); ++i) {
        const int n = tools[i];
        for (int cell : {LengthX, LengthZ, TipRadius}) {
            const KXmlItem *item = cnc->getItem(cellItem(cell, n));
            // A length or tip radius without an item is shown as zero; nothing is written to the
            // core object here.
            rows->cell(i, cell)->setText(T::fixed(item ? item->Value : 0.0));
        }
        const int bases[] = {CompensationX, CompensationZ};
        const int cells[] = {CompX, CompZ};
        for (int k = 0; k < 2; ++k) {
            const KXmlItem *item = cnc->getItem(cellItem(cells[k], n));
            // Unlike the lengths, a compensation without an item is skipped, so its G-variable
            // keeps the value it has instead of being set to 0.
            if (!item)
                continue;
            const double value = item->Value;
            cnc->setGVariable(bases[k] + n, value);
            rows->cell(i, cells[k])->setText(T::fixed(value));
        }
    }
}

void K2TabLathe::accept()
{
    ZelCNC *cnc = latheCore();
    if (!cnc || !rows || !isVisible())
        return;
    double ratio = 0;
    // A ratio that does not read as a number is passed over: the item, the G-variable and the core
    // object all keep the old one.
    if (T::readReal(T::simplified(lowGearRatio->text()), ratio)) {
        // A save writes every G-variable item from its G-variable: without the G-variable the
        // ratio typed would be stored as the old one.
        cnc->setGVariable(5716, ratio);
        cnc->addItem(QStringLiteral("cnc-gvariable-5716"), ratio);
        cnc->spindle_speed_factor = ratio;
    }

    if (KXmlItem *spindle = cnc->addItem(QStringLiteral("cnc-spindle-config"), 0.0)) {
        QMutexLocker lock(cnc->registry().documentLock());
        spindle->setAttribute(QStringLiteral("dac-channel"), dacChannel->value());
    }
    cnc->spindle_dac_channel = dacChannel->value();
    // The call takes no channel, so the core object's field is set before it.
    cnc->sendSpindleDacChannel();

    if (KXmlItem *item = cnc->addItem(QStringLiteral("cnc-lathe-config"), 0.0)) {
        QMutexLocker lock(cnc->registry().documentLock());
        // The list is stored as typed, even if the rows have not been rebuilt from it yet. The
        // tool data below go by the rows; the next show builds rows from the stored text.
        item->setAttribute(QStringLiteral("tools"), rows->listEdit->text());
        item->setAttribute(QStringLiteral("thread-finishing-distance"),
                           finishingDistance->value());
        item->setAttribute(QStringLiteral("thread-acc-multiplier"), accMultiplier->value());
        item->setAttribute(QStringLiteral("infeed"), infeed->currentIndex());
        item->setAttribute(QStringLiteral("g96-max-speed"), g96MaxSpeed->value());
        item->setAttribute(QStringLiteral("g96-mode"), g96Mode->currentIndex());
        item->setAttribute(QStringLiteral("x-diameter"), T::yesNo(xDiameter->isChecked()));
        item->setAttribute(QStringLiteral("two-lines-g76"), T::yesNo(twoLinesG76->isChecked()));
        item->setAttribute(QStringLiteral("t-format"), toolFormat->currentIndex());
    }
    // The core object gets the same values at once; otherwise it would keep the old ones until
    // init ran again.
    cnc->lathe_thread_acc_multiplier = accMultiplier->value();
    cnc->lathe_infeed = infeed->currentIndex();
    cnc->lathe_g96_max_speed = g96MaxSpeed->value();
    cnc->lathe_g96_mode = g96Mode->currentIndex();
    cnc->lathe_t_format = toolFormat->currentIndex();
    cnc->lathe_x_diameter = xDiameter->isChecked();

    const KXmlItem *profile = cnc->getItem(QStringLiteral("cnc-profile"));
    if (!latheEnabled->isChecked()) {
        // Only the type this page writes is turned back; another machine type stays. A
        // profile without the item gets it, so the choice is recorded either way.
        if (!profile || profile->TextValue == QLatin1String("Lathe"))
            cnc->addItem(QStringLiteral("cnc-profile"), QStringLiteral("Mill/Router"));
        // The settings above are stored for either machine type. Leaving here keeps the tool
        // lengths, radii and compensations untouched while the lathe box is clear.
        return;
    }
    cnc->addItem(QStringLiteral("cnc-profile"), QStringLiteral("Lathe"));
    const QList<int> tools = rows->tools();
    for (int i = 0; i < tools.size(); ++i) {
        const int n = tools[i];
        // Z length, X length, tip radius: the tool table and the tools document.
        const std::pair<int, QChar> lengths[] = {
            {LengthZ, QLatin1Char('z')}, {LengthX, QLatin1Char('x')}, {TipRadius, QLatin1Char('y')}};
        for (const auto &[cell, axis] : lengths) {
            const double value = cellValue(rows->cell(i, cell));
            const QString name = cellItem(cell, n);
            cnc->setToolLength(n, axis, value);
            // Without its range first, a stored range would clamp the value being written.
            if (KXmlItem *old = cnc->getItem(name)) {
                QMutexLocker lock(cnc->registry().documentLock());
                old->removeAttribute(QStringLiteral("min"));
                old->removeAttribute(QStringLiteral("max"));
                // Called after both limits are gone, so the range is worked out from an item
                // without them.
                old->updateRange();
            }
            if (KXmlItem *item = cnc->addItem(name, value)) {
                QMutexLocker lock(cnc->registry().documentLock());
                // The limits are taken off the item that addItem returned as well, so the stored
                // tool value carries none.
                item->removeAttribute(QStringLiteral("min"));
                item->removeAttribute(QStringLiteral("max"));
            }
        }
        const std::pair<int, int> compensations[] = {{CompX, CompensationX},
                                                     {CompZ, CompensationZ}};
        for (const auto &[cell, base] : compensations) {
            const double value = cellValue(rows->cell(i, cell));
            // Both are written for the reason given at the gear ratio: with the item alone, a save
            // would put the old G-variable back into it.
            cnc->setGVariable(base + n, value);
            cnc->addItem(cellItem(cell, n), value);
        }
    }
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-lathe-config"))) {
        QMutexLocker lock(cnc->registry().documentLock());
        // Reached only in lathe mode, after the compensations have gone to their G-variable items.
        // This page reads neither attribute.
        item->setAttribute(QStringLiteral("correction-x"), QStringLiteral("obsolete"));
        item->setAttribute(QStringLiteral("correction-z"), QStringLiteral("obsolete"));
    }
}
