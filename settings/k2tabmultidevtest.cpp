/*
 * Builds a grid of ten command rows, fills it from the profile items, writes it back on accept and
 * hands a row's command to the core when its button is clicked. The constructor makes the widgets
 * first and calls init last, because init writes straight into them. A row's tick boxes and its
 * stored device mask are two forms of one value: init spreads the bits over the boxes, and mask
 * gathers them again for both storing and running.
 */
#include <settings/k2tabmultidevtest.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kscreenmessages.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr int CommandWidth = 120;
constexpr int MultidevTestTitleSpan = 5;
// Columns 0 to 2 hold the label, the command and the button, so the eight boxes take columns 3 to
// 10. The stretch column has to stay to the right of them.
constexpr int MultidevTestFirstDeviceColumn = 3;
constexpr int MultidevTestStretchColumn = 13;

ZelCNC *testCore()
{
    // Null when there is no core object or it is of another class; each caller checks before using
    // it.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString commandItem(int n)
{
    // Item numbers start at 1, so callers pass the row index plus one.
    return QString::asprintf("cnc-multidev-test-device-%d", n);
}

} // namespace

K2TabMultidevTest::K2TabMultidevTest(QWidget *parent) : KScrolledPage(parent)
{
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    layout->addStretch(1);

    auto *title = new SLabel(tr("Test Devices"), page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, MultidevTestTitleSpan, CellAlignment);

    runButtons = new QButtonGroup(this);
    for (int n = 0; n < Commands; ++n) {
        const int row = n + 1;
        rowLabel[size_t(n)] = new SLabel(tr("Cmd %1").arg(n + 1, 2, 10, QLatin1Char('0')), page);
        grid->addWidget(rowLabel[size_t(n)], row, 0, CellAlignment);
        command[size_t(n)] = new QLineEdit(page);
        command[size_t(n)]->setFixedWidth(CommandWidth);
        grid->addWidget(command[size_t(n)], row, 1, CellAlignment);
        run[size_t(n)] = new QPushButton(tr("Run"), page);
        // The row index is the button's id, and idClicked hands it to testCmdPressed as the row to
        // run.
        runButtons->addButton(run[size_t(n)], n);
        grid->addWidget(run[size_t(n)], row, 2, CellAlignment);
        for (int d = 0; d < Devices; ++d) {
            device[size_t(n)][size_t(d)] = new QCheckBox(page);
            grid->addWidget(device[size_t(n)][size_t(d)], row, MultidevTestFirstDeviceColumn + d,
                            CellAlignment);
        }
        rowWidgets << rowLabel[size_t(n)] << command[size_t(n)] << run[size_t(n)];
    }
    grid->setRowStretch(Commands + 1, 1);
    grid->setColumnStretch(MultidevTestStretchColumn, 1);
    connect(runButtons, &QButtonGroup::idClicked, this, &K2TabMultidevTest::testCmdPressed);
    // A refused command is told in the log, which the settings screen hides.
    messages = new KScreenMessages(this);
    init();
}

void K2TabMultidevTest::init()
{
    ZelCNC *cnc = testCore();
    if (!cnc)
        return;
    for (int n = 0; n < Commands; ++n) {
        const KXmlItem *item = cnc->getItem(commandItem(n + 1));
        if (!item)
            continue;
        int stored = 0;
        if (KSettingsText::readCStyleInt(item->attribute(QStringLiteral("devmask")), stored) &&
            stored != 0) {
            // Bits above the eight devices name none; boxes of clear bits stay as they are.
            for (int d = 0; d < Devices; ++d) {
                if ((unsigned(stored) >> d) & 1u)
                    device[size_t(n)][size_t(d)]->setChecked(true);
            }
        }
        const QString line = KSettingsText::simplified(item->attribute(QStringLiteral("cmdline")));
        if (!line.isEmpty())
            command[size_t(n)]->setText(line);
    }
}

unsigned K2TabMultidevTest::mask(int row) const
{
    // Box d gives bit d: with the first and third boxes ticked the result is 1 + 4 = 5, which
    // accept stores as "0x5".
    unsigned bits = 0;
    for (int d = 0; d < Devices; ++d) {
        if (device[size_t(row)][size_t(d)]->isChecked())
            bits |= 1u << d;
    }
    return bits;
}

void K2TabMultidevTest::accept()
{
    if (!isVisible())
        return;
    ZelCNC *cnc = testCore();
    if (!cnc)
        return;
    for (int n = 0; n < Commands; ++n) {
        KXmlItem *item = cnc->getItem(commandItem(n + 1));
        // A row without an item gets one here, even when it is blank and its mask is 0.
        if (!item)
            item = cnc->addItem(commandItem(n + 1), QString());
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("devmask"), QString::asprintf("0x%x", mask(n)));
        item->setAttribute(QStringLiteral("cmdline"), command[size_t(n)]->text());
    }
}

void K2TabMultidevTest::testCmdPressed(int n)
{
    if (n < 0 || n >= Commands)
        return;
    ZelCNC *cnc = testCore();
    // Text and mask come from the widgets, not from the items, so a row can be run before it is
    // accepted. A blank command stops here, while a mask of 0 is still passed on.
    const QString text = KSettingsText::simplified(command[size_t(n)]->text());
    if (!cnc || text.isEmpty())
        return;
    cnc->multidevPLC(mask(n), text);
}
