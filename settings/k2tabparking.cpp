/*
 * Shows parking coordinates in a table and, on accept, keeps each number in two places: a profile
 * item and a G-variable. The item's name is made from the variable's number, so a row needs to
 * know only its first variable. Loading reads the items alone. showEvent builds the controls once
 * and then calls init, which like accept does nothing until they exist.
 */
#include <settings/k2tabparking.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/parking_display_t.h>

#include <QGridLayout>
#include <QLineEdit>
#include <cmath>

static constexpr int ParkingNumberVariable = 7990;
static constexpr int ParkingAxes = 5;
static constexpr int ParkingEditWidth = 70;

static ZelCNC *parkingCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Variable 7801 has the item "cnc-gvariable-7801"; init and accept must both use this name to find
// the same item.
static QString parkingItemName(int variable)
{
    return QStringLiteral("cnc-gvariable-%1").arg(variable);
}

K2TabParking::K2TabParking(QWidget *parent) : SWidget(parent) {}

K2TabParking::~K2TabParking()
{
    qDeleteAll(rows);
}

void K2TabParking::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        auto *label = new SLabel(tr("Current Parking#"), page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumHeight(30);
        grid->addWidget(label, 0, 0);
        current = new QLineEdit(page);
        current->setFixedWidth(ParkingEditWidth);
        grid->addWidget(current, 0, 1);
        static const char *const heads[] = {"X", "Y", "Z", "A", "B"};
        for (int j = 0; j < ParkingAxes; ++j) {
            auto *head = new SLabel(QLatin1String(heads[j]), page);
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 1, j + 1, Qt::AlignCenter);
        }
        appendLine(tr("Current Parking Position"), 7991, 2);
        // The positions start ten variables apart and use five each: #1 has 7801 to 7805 in grid
        // row 3, #10 has 7891 to 7895 in row 12.
        for (int n = 1; n <= 10; ++n)
            appendLine(tr("Parking #%1 Position").arg(n), 7801 + 10 * (n - 1), n + 2);
        grid->setRowStretch(13, 1);
        grid->setColumnStretch(9, 1);
    }
    init();
}

void K2TabParking::appendLine(const QString &title, int firstVariable, int gridRow)
{
    auto *row = new parking_display_t;
    row->title = new SLabel(title, page);
    row->title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->title->setMinimumHeight(30);
    grid->addWidget(row->title, gridRow, 0);
    row->gvarBase = firstVariable;
    for (int j = 0; j < ParkingAxes; ++j) {
        auto *edit = new QLineEdit(page);
        edit->setFixedWidth(ParkingEditWidth);
        row->cells[size_t(j)] = edit;
        grid->addWidget(edit, gridRow, j + 1);
    }
    rows.append(row);
}

void K2TabParking::init()
{
    ZelCNC *cnc = parkingCore();
    if (!cnc || !current)
        return;
    // Shown as a whole number because accept reads it back with toInt, which refuses a text with
    // decimals.
    if (KXmlItem *item = cnc->getItem(parkingItemName(ParkingNumberVariable)))
        current->setText(QString::number(iround(item->Value)));
    for (parking_display_t *row : qAsConst(rows)) {
        for (int j = 0; j < ParkingAxes; ++j) {
            // accept stores what the edit shows, so 12.3456 appears as 12.35 and is saved as
            // 12.35.
            if (KXmlItem *item = cnc->getItem(parkingItemName(row->gvarBase + j)))
                row->cells[size_t(j)]->setText(QString::number(item->Value, 'f', 2));
        }
    }
}

void K2TabParking::accept()
{
    ZelCNC *cnc = parkingCore();
    if (!cnc || !current)
        return;
    bool ok = false;
    int number = current->text().toInt(&ok);
    if (!ok)
        number = 1;
    cnc->addItem(parkingItemName(ParkingNumberVariable), number);
    cnc->setGVariable(ParkingNumberVariable, number);
    for (parking_display_t *row : qAsConst(rows)) {
        for (int j = 0; j < ParkingAxes; ++j) {
            const int variable = row->gvarBase + j;
            // Removed before the text is parsed, so that the continue below leaves no item behind
            // for an edit without a number.
            cnc->removeItem(parkingItemName(variable));
            const double value = row->cells[size_t(j)]->text().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                continue;
            cnc->addItem(parkingItemName(variable), value);
            cnc->setGVariable(variable, value);
        }
    }
}
