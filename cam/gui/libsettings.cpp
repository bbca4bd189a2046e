/*
 * Switches the shape editor between choosing a shape in the table and working on it. A click or
 * activation of a cell stores the picture's folder and base name, which getShapeName joins to one
 * path. showTable and hideTable set each widget outright, so either may be called whichever state
 * the editor is in.
 */
#include <cam/gui/libsettings.h>

#include <cam/gui/libtablewidget.h>
#include <screen/ksvgbutton.h>
#include <screen/zelsvgwidget.h>
#include <settings/kxmlsettingsview.h>

#include <QBoxLayout>
#include <QShowEvent>

LibSettings::LibSettings(QWidget *parent, int id) : KSettings(parent, id, 0, 1)
{
    table = new LibTableWidget(this, Columns);
    table->setRowCount(10);
    mainLayout->insertWidget(0, table, 1);
    table->hide();
    lockButton->hide();
    connect(openButton, &QAbstractButton::released, this, &LibSettings::showTable);
    connect(table, &QTableWidget::cellClicked, this, &LibSettings::selectionChanged);
    connect(table, &QTableWidget::cellActivated, this, &LibSettings::selectionChanged);
}

void LibSettings::showTable()
{
    table->show();
    itemView->hide();
    okButton->show();
    openButton->hide();
    runButton->hide();
    saveButton->hide();
    emit signalShowTable();
}

void LibSettings::hideTable()
{
    table->hide();
    itemView->show();
    okButton->hide();
    openButton->show();
    runButton->show();
    saveButton->show();
}

void LibSettings::showEvent(QShowEvent *event)
{
    KSettings::showEvent(event);
    table->fillShapes();
    // Making a cell current emits neither cellClicked nor cellActivated, so the shape chosen
    // before stays chosen.
    table->setCurrentCell(0, 0);
    showTable();
}

void LibSettings::selectionChanged(int row, int column)
{
    auto *cell = qobject_cast<ZelSvgWidget *>(table->cellWidget(row, column));
    if (!cell)
        return;
    shapeName = cell->name();
    shapeName.remove(QStringLiteral(".svg"), Qt::CaseSensitive);
    shapeFolder = cell->folder();
}

QString LibSettings::getShapeName()
{
    // Without a current cell the row is -1, no picture is found there and the name stays empty.
    if (shapeName.isEmpty())
        selectionChanged(table->currentRow(), table->currentColumn());
    if (shapeFolder.isEmpty())
        return shapeName;
    return shapeFolder + QLatin1Char('/') + shapeName;
}

void LibSettings::selectUp()
{
    moveCurrentRow(-1);
}

void LibSettings::selectDown()
{
    moveCurrentRow(1);
}

void LibSettings::moveCurrentRow(int step)
{
    if (table->isHidden() || table->rowCount() == 0)
        return;
    // In the last of 10 rows a step of 1 gives row 10, which is bounded back to 9.
    const int row = qBound(0, table->currentRow() + step, table->rowCount() - 1);
    table->setCurrentCell(row, qMax(0, table->currentColumn()));
}
