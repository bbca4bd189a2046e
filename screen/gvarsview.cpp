/*
 * Builds a grid of variable displays and keeps it in step with the machine core. Each row record
 * holds the first variable number, and column k shows that number plus k. The constructor prepares
 * the templates, restores the stored addresses and creates the widgets, then lets addressChanged
 * fill them. After that, typed input runs through addressChanged for all rows, while a timer that
 * runs only between show and hide refreshes the values. Without a core the rows still exist, but
 * no values are read.
 */
#include <screen/gvarsview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kdisplay.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QDebug>
#include <QTimerEvent>
#include <climits>
#include <cmath>

static constexpr int VariablesRefreshMs = 200;
static constexpr int DefaultAddress = 5041;
static constexpr int AddressWidth = 80;
// A variable that moved less than this keeps its display as it is.
static constexpr double RefreshTolerance = 0.000001;
static const QString ConfigItem = QStringLiteral("cnc-varsview-config");
static const QString Pointers = QStringLiteral("pointers");

// A row address: not below 0, and low enough that the row's last variable number is an int.
static int rowAddress(int address, int cols)
{
    // With 8 columns the highest address is INT_MAX - 8, so the last column, address + 7, cannot
    // overflow, nor can the bound address + cols.
    return qBound(0, address, INT_MAX - cols);
}

static QString caption(int n)
{
    return QString::asprintf("#%d", n);
}

// `to` gets the attribute `from` of the item under the name `name`, when it is set.
static void copyAttribute(const KXmlItem *item, const char *from, KXmlItem &to, const char *name)
{
    // A null item counts as an item without the attribute: the template keeps what it already has,
    // so an empty colour or font size never replaces a default.
    const QString value = item ? item->attribute(QLatin1String(from)) : QString();
    if (!value.isEmpty())
        to.setAttribute(QLatin1String(name), value);
}

GVarsView::GVarsView(QWidget *parent, KXmlItem *item_)
    : ZelItemsWidget(parent, item_), addressTemplate(new KXmlItem(KXmlItem::cfg_doublespinbox)),
      valueTemplate(new KXmlItem(KXmlItem::cfg_doublespinbox))
{
    if (item) {
        // Each number is read into n first, so a rejected text or value leaves the default in
        // place. At least one column is required because resizeEvent divides by cols; zero rows
        // are accepted and give an empty view.
        int n = 0;
        if (readDecimalInt(item->attribute(QStringLiteral("cols")), n) && n >= 1)
            cols = n;
        if (readDecimalInt(item->attribute(QStringLiteral("rows")), n) && n >= 0)
            rows = n;
    }
    KXmlItem &address = *addressTemplate;
    KXmlItem &value = *valueTemplate;
    address.setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    address.setAttribute(QStringLiteral("format"), QStringLiteral("%04d"));
    const QString varstype = item ? item->attribute(QStringLiteral("varstype")) : QString();
    value.setAttribute(QStringLiteral("type"),
                       varstype.isEmpty() ? QStringLiteral("kdisplay") : varstype);
    value.setAttribute(QStringLiteral("format"), QStringLiteral("%1.4f"));
    copyAttribute(item, "bgColor", address, "bgColor");
    copyAttribute(item, "fgColor", address, "fgColor");
    copyAttribute(item, "varsBgColor", value, "bgColor");
    copyAttribute(item, "varsFgColor", value, "fgColor");
    copyAttribute(item, "varsFontSize", value, "fontSize");
    copyAttribute(item, "varsFontStyle", value, "fontStyle");
    copyAttribute(item, "addrFontSize", address, "fontSize");
    copyAttribute(item, "addrFontStyle", address, "fontStyle");
    copyAttribute(item, "addrPrefix", address, "prefix");
    copyAttribute(item, "addrSuffix", address, "suffix");
    // Parsed only after the last attribute is set, and before the first display is built on either
    // template.
    address.parseAttributes();
    value.parseAttributes();

    ZelCNC *cnc = zelCore();
    KXmlItem *config = cnc ? cnc->getItem(ConfigItem) : nullptr;
    const QStringList stored =
        config ? config->attribute(Pointers).split(QLatin1Char(';')) : QStringList();

    for (int i = 0; i < rows; ++i) {
        auto *group = new gvars_show_group_t;
        group->address = DefaultAddress;
        // value(i) gives an empty string past the end of the list, so a profile with fewer
        // addresses than rows is no index error. A stored number is clamped like a typed one, as
        // the profile text may hold any integer.
        if (readDecimalInt(stored.value(i), group->address))
            group->address = rowAddress(group->address, cols);
        groups << group;

        auto *block = new QVBoxLayout;
        auto *captions = new QHBoxLayout;
        auto *values = new QHBoxLayout;
        captions->setSpacing(0);
        values->setSpacing(0);
        block->addLayout(captions);
        block->addLayout(values);
        if (boxLayout)
            boxLayout->addLayout(block);

        group->addressDisplay = new KDisplay(this, addressTemplate.get());
        group->addressDisplay->setFixedWidth(AddressWidth);
        group->addressDisplay->setValue(group->address, true);
        captions->addWidget(group->addressDisplay);
        // An empty stretch as wide as the address display, so that the value displays start below
        // the first caption and not below the address.
        values->addSpacing(AddressWidth);
        // Connected after the start value is set, so setting it cannot run addressChanged while
        // this row is still without its labels and displays.
        connect(group->addressDisplay, &KDisplay::signalValueChanged, this,
                &GVarsView::addressChanged);
        for (int k = 0; k < cols; ++k) {
            auto *label = new SLabel(caption(group->address + k), this);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            captions->addWidget(label);
            group->labels << label;
            auto *display = new KDisplay(this, valueTemplate.get());
            display->setFixedWidth(AddressWidth);
            values->addWidget(display);
            group->displays << display;
            connect(display, &KDisplay::signalValueChanged, this, &GVarsView::addressChanged);
        }
    }
    // Fills the value displays for the first time, and writes the addresses in use back to the
    // profile, defaults included.
    addressChanged();
}

GVarsView::~GVarsView()
{
    // The displays read their template when they go: they go before the templates do.
    for (gvars_show_group_t *group : qAsConst(groups)) {
        // Deleting a child widget also takes it off its parent's child list, so the base class
        // destructor does not delete it a second time.
        delete group->addressDisplay;
        qDeleteAll(group->displays);
    }
    qDeleteAll(groups);
}

void GVarsView::addressChanged()
{
    qDebug() << "void GVarsView::addressChanged()";
    QStringList addresses;
    for (gvars_show_group_t *group : qAsConst(groups)) {
        // All rows are read before any display is written. A typed -3 becomes 0 here, and the loop
        // below puts the 0 back into the address display.
        group->address = rowAddress(iround(group->addressDisplay->value), cols);
        addresses << QString::number(group->address);
    }
    ZelCNC *cnc = zelCore();
    // Without a core the row records already have their new addresses, but the captions and values
    // stay as they were.
    if (!cnc)
        return;
    if (cnc->addItem(ConfigItem, 0))
        cnc->setItemAttribute(ConfigItem, Pointers, addresses.join(QLatin1Char(';')));
    for (gvars_show_group_t *group : qAsConst(groups)) {
        group->addressDisplay->setValue(group->address, true);
        for (int k = 0; k < group->displays.size(); ++k) {
            group->labels.at(k)->setText(caption(group->address + k));
            // The value displays are connected to this slot too, so a number typed into one is
            // overwritten here with the variable's own value; nothing is written to the variable.
            group->displays.at(k)->setValue(cnc->getFVariable(group->address + k), true);
        }
    }
}

void GVarsView::showEvent(QShowEvent *)
{
    // A widget can get a further show event without a hide between, so a running timer is kept; a
    // second one would overwrite timerId and could no longer be stopped.
    if (timerId < 0)
        timerId = startTimer(VariablesRefreshMs, Qt::CoarseTimer);
}

void GVarsView::hideEvent(QHideEvent *)
{
    if (timerId >= 0)
        killTimer(timerId);
    // Back to -1, the mark for no timer, or the next showEvent would not start one.
    timerId = -1;
}

void GVarsView::timerEvent(QTimerEvent *event)
{
    ZelCNC *cnc = zelCore();
    if (event->timerId() != timerId || !cnc)
        return;
    for (const gvars_show_group_t *group : qAsConst(groups)) {
        for (int k = 0; k < group->displays.size(); ++k) {
            KDisplay *display = group->displays.at(k);
            // Uses the address in the row record, not the number in the address display, so the
            // values always belong to the row last accepted by addressChanged.
            const double v = cnc->getFVariable(group->address + k);
            if (std::fabs(v - display->value) > RefreshTolerance)
                display->setValue(v, true);
        }
    }
}

void GVarsView::resizeEvent(QResizeEvent *)
{
    // Without rows the line height below would divide by zero.
    if (rows <= 0)
        return;
    const int cellWidth = (width() - AddressWidth) / cols - 3;
    // Each row counts as three lines: one for the caption and about two for the value. With 10
    // rows and a height of 610, line is 600 / 30 = 20, so captions are 20 high and values 2 * 20 -
    // 8 = 32. With 8 columns and a width of 880, a cell is 800 / 8 - 3 = 97 wide.
    const int line = (height() - 10) / (3 * rows);
    for (const gvars_show_group_t *group : qAsConst(groups)) {
        group->addressDisplay->setFixedSize(AddressWidth, line);
        for (SLabel *label : group->labels)
            label->setFixedSize(cellWidth, line);
        for (KDisplay *display : group->displays)
            display->setFixedSize(cellWidth, 2 * line - 8);
    }
}
