/*
 * Turns the item's semicolon lists of axes and systems into a grid of edit fields and carries the
 * values both ways. The constructor only reads the configuration; the first show event builds the
 * widgets, and each show refills the cells from the core's items. Pressing the button runs accept,
 * which compares the cells with the controller's variables, stores them and sends the changed
 * rows. The row records tie this together: each holds its cells by axis number and the first
 * variable of its system.
 */
#include <screen/koffsetsview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLineEdit>
#include <cmath>

// Both strings are indexed by axis number, so their order is fixed: 0 is X, 3 is A, 7 is V.
static const char ColumnLetters[] = "XYZABCUVW";
static const char ItemLetters[] = "xyzabcuvw";
// The first work-offset G-variable of system 1; each system takes 20.
static constexpr int FirstOffsetVariable = 5221;
// System 2 thus starts at 5221 + 20 = 5241 and system 9 at 5381.
static constexpr int OffsetsPerSystem = 20;
static constexpr int AxisSlots = 8;
static constexpr double ChangeTolerance = 0.00001;

// The parts of `text` that are decimal integers, in order.
static QVector<int> integers(const QString &text)
{
    // Empty and unreadable parts are dropped: "0;;x;2" gives 0 and 2, so the result can be shorter
    // than the list.
    QVector<int> out;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        int v = 0;
        if (readDecimalInt(part, v))
            out << v;
    }
    return out;
}

static bool validSystem(int n)
{
    return n >= 1 && n <= 9;
}

KOffsetsView::KOffsetsView(QWidget *parent, KXmlItem *item_) : ZelItemsWidget(parent, item_)
{
    // Made even without an item, because buildTable hands it to the button in either case.
    buttonItem = new KXmlItem(KXmlItem::cfg_doublespinbox);
    if (!item)
        return;
    for (int axis : integers(item->attribute(QStringLiteral("axes")))) {
        // A row has slots for the axes 0 to 7 only.
        if (axis >= 0 && axis < AxisSlots)
            axes << axis;
    }
    for (int system : integers(item->attribute(QStringLiteral("systems")))) {
        auto *row = new offset_display_t;
        row->system = system;
        // The number is not checked here: a system outside 1 to 9 still gets a row, which accept()
        // passes over.
        rows << row;
    }
    const QString titles = item->attribute(QStringLiteral("system-titles"));
    // Empty titles are kept, since titles are matched to rows by position: "G54;;G56" leaves the
    // second row untitled.
    if (!titles.isEmpty())
        systemTitles = titles.split(QLatin1Char(';'));
    readDecimalInt(item->attribute(QStringLiteral("wtitle")), titleWidth);
    readDecimalInt(item->attribute(QStringLiteral("hcell")), cellHeight);
    readDecimalInt(item->attribute(QStringLiteral("wcell")), cellWidth);

    const QString bwidth = item->attribute(QStringLiteral("bwidth"));
    if (!bwidth.isEmpty()) {
        buttonItem->setAttribute(QStringLiteral("width"), bwidth);
        readDecimalInt(bwidth, buttonWidth);
    }
    const QString bheight = item->attribute(QStringLiteral("bheight"));
    if (!bheight.isEmpty()) {
        buttonItem->setAttribute(QStringLiteral("height"), bheight);
        readDecimalInt(bheight, buttonHeight);
    }
    const QString bposition = item->attribute(QStringLiteral("bposition"));
    if (!bposition.isEmpty()) {
        buttonItem->setAttribute(QStringLiteral("position"), bposition);
        const QStringList parts = bposition.split(QLatin1Char(';'));
        // A lone number leaves buttonX and buttonY as they were, though the attribute is still
        // passed on to the button's item.
        if (parts.size() >= 2) {
            readDecimalInt(parts.at(0), buttonX);
            readDecimalInt(parts.at(1), buttonY);
        }
    }
    const QString btitle = item->attribute(QStringLiteral("btitle"));
    if (!btitle.isEmpty())
        buttonItem->setAttribute(QStringLiteral("title"), btitle);
}

KOffsetsView::~KOffsetsView()
{
    // The button holds its item: it goes first.
    delete button;
    qDeleteAll(rows);
    delete buttonItem;
}

void KOffsetsView::showEvent(QShowEvent *)
{
    // Built once only: buildTable appends to the layout, so a second run would double the rows.
    if (!built) {
        built = true;
        buildTable();
    }
    init();
}

void KOffsetsView::buildTable()
{
    if (!boxLayout)
        return;
    auto *heading = new QHBoxLayout;
    // A gap as wide as the row titles puts the letters above their cells.
    heading->addSpacing(titleWidth);
    for (int axis : qAsConst(axes)) {
        auto *label = new SLabel(QString(QLatin1Char(ColumnLetters[axis])), this);
        label->setFixedSize(cellWidth, cellHeight);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        heading->addWidget(label);
    }
    heading->addStretch(1);
    boxLayout->addLayout(heading);

    // System 3 gets the prefix "work-coordinates-3-" and the base 5261. With fewer titles than
    // rows, value(i) gives the remaining rows an empty title.
    for (int i = 0; i < rows.size(); ++i) {
        offset_display_t *row = rows.at(i);
        const int n = row->system;
        // A system outside 1 to 9 has no work-offset G-variables.
        appendLine(systemTitles.value(i), QString::asprintf("work-coordinates-%d-", n),
                   validSystem(n) ? FirstOffsetVariable + OffsetsPerSystem * (n - 1) : -1, row);
    }

    if (item) {
        static const char *const copied[][2] = {{"image-normal", "image-normal"},
                                                {"image-hovered", "image-hovered"},
                                                {"btitle", "title"},
                                                {"fontSize", "fontSize"},
                                                {"fontFamily", "fontFamily"},
                                                {"fontStyle", "fontStyle"}};
        // Only attributes that are set are copied, so a missing one does not blank what the
        // button's item already has. This comes before the button is made, which then gets the
        // finished item.
        for (const auto &pair : copied) {
            const QString value = item->attribute(QLatin1String(pair[0]));
            if (!value.isEmpty())
                buttonItem->setAttribute(QLatin1String(pair[1]), value);
        }
    }
    auto *svgButton = new KSvgButton(this, buttonItem);
    // Nothing else applies the edited cells.
    connect(svgButton, &QAbstractButton::pressed, this, &KOffsetsView::accept);
    button = svgButton;
    button->show();
    boxLayout->addStretch(1);
    // The button is not in the layout, so it is placed by hand here and again on each resize. Both
    // coordinates must be above 0; a 0 in either leaves it unplaced.
    if (buttonX > 0 && buttonY > 0)
        button->move(buttonX, buttonY);
    if (buttonWidth > 0 && buttonHeight > 0)
        button->setFixedSize(buttonWidth, buttonHeight);
}

void KOffsetsView::appendLine(const QString &title, const QString &itemPrefix, int gvarBase,
                              offset_display_t *row)
{
    row->title = new SLabel(title, this);
    row->title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->title->setFixedSize(titleWidth, cellHeight);
    row->itemPrefix = itemPrefix;
    row->gvarBase = gvarBase;
    auto *line = new QHBoxLayout;
    line->addWidget(row->title);
    for (int axis : qAsConst(axes)) {
        auto *cell = new QLineEdit(this);
        cell->setFixedSize(cellWidth, cellHeight);
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Stored by axis number, not by column: with the axes "2;0" the Z cell comes first on the
        // screen but sits at index 2. The constructor's range check keeps the index inside the
        // array.
        row->cells[size_t(axis)] = cell;
        line->addWidget(cell);
    }
    line->addStretch(1);
    if (boxLayout)
        boxLayout->addLayout(line);
}

// Overwrites the cells on each show, so edits that were not accepted are lost when the view is
// shown again.
void KOffsetsView::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    for (offset_display_t *row : qAsConst(rows)) {
        for (int axis : qAsConst(axes)) {
            QLineEdit *cell = row->cells[size_t(axis)];
            KXmlItem *source = cnc->getItem(row->itemPrefix + QLatin1Char(ItemLetters[axis]));
            if (!cell || !source)
                continue;
            // A value of 1.5 becomes "1.50000" here and "1.5" after the trimming.
            QString text = QString::number(source->Value, 'f', 5);
            truncateValue(text);
            cell->setText(text);
        }
    }
}

void KOffsetsView::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    bool opened = false;
    for (offset_display_t *row : qAsConst(rows)) {
        // Systems outside 1 to 9 have no work-offset G-variables: 5221 + 20 (n - 1) would
        // reach unrelated ones.
        if (!validSystem(row->system))
            continue;
        // Axes without a column go to the controller as they are stored, so that it keeps
        // them.
        ZelXPoint point;
        // For system 2 this reads the variables 5241 to 5248.
        for (int k = 0; k < AxisSlots; ++k)
            point.set(k, cnc->getFVariable(row->gvarBase + k));
        bool changed = false;
        for (int axis : qAsConst(axes)) {
            const QLineEdit *cell = row->cells[size_t(axis)];
            if (!cell)
                continue;
            bool ok = false;
            const double value = cell->text().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                continue;
            point.set(axis, value);
            const int variable = row->gvarBase + axis;
            // Read before setGVariable below, which would otherwise make the difference vanish.
            const double old = cnc->getFVariable(variable);
            qDebug() << axis << "OFFFFFFF: " << variable << value << old << "true";
            // The tolerance absorbs the rounding of the display: a stored 1.234567 is shown as
            // 1.23457, and the difference of 0.000003 does not count as an edit.
            if (std::fabs(value - old) > ChangeTolerance)
                changed = true;
            // Written for each numeric cell, changed or not; `changed` only decides whether the
            // row is sent.
            cnc->setGVariable(variable, value);
        }
        if (!changed)
            continue;
        // Opened at the first changed row, and the same flag guards the end call, so begin and end
        // stay paired.
        if (!opened) {
            cnc->sendG10L2_begin();
            opened = true;
        }
        cnc->sendG10L2(row->system, point);
    }
    if (opened)
        cnc->sendG10L2_end();
}

void KOffsetsView::resizeEvent(QResizeEvent *)
{
    // A resize can come before the first show has built the table, when there is no button yet.
    if (button && buttonX > 0 && buttonY > 0)
        button->move(buttonX, buttonY);
}
