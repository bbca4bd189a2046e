/*
 * Keeps a table of drive parameter texts in step with a JSON file in the profile's folder and with
 * the ECServoParameters list. Showing the page copies the file's texts into the cells. Saving
 * walks the cells once to get both the JSON and the parsed records, and the records become the new
 * list only after the file is committed. Sending goes through that save first. The cell text is
 * what counts: a text that does not parse is still stored in the file, but it yields no record.
 */
#include <settings/k2tabecservo.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <cmath>

static const char FileName[] = "ec_servo_parameters.dat";
static const char ArrayKey[] = "ec_servo_parameters";
static const char MotorKey[] = "motor";
static constexpr int ColumnWidth = 160;
static constexpr int TableWidth = 980;
static constexpr int ButtonWidth = 400;
static constexpr int CellPointSize = 11;

// The row number is part of the key ("p0" to "p9"), so a text returns to its own row even when
// empty cells above it were left out of the file.
static QString cellKey(int row)
{
    return QStringLiteral("p%1").arg(row);
}

// Decimal, or hexadecimal after a lower-case "0x" when `hexAllowed`; a signed 32-bit number.
static bool number(const QString &text, bool hexAllowed, int &out)
{
    bool ok = false;
    // "0x6040" becomes 24640. "0X6040" is tried as decimal and fails, and "0xFFFFFFFF" fails
    // because it exceeds a signed 32-bit number.
    if (hexAllowed && text.startsWith(QLatin1String("0x")))
        out = text.mid(2).toInt(&ok, 16);
    else
        out = text.toInt(&ok, 10);
    return ok;
}

K2TabECServo::K2TabECServo(QWidget *parent) : SWidget(parent)
{
    table = new QTableWidget(Rows, Motors, page);
    table->setAutoScroll(false);
    QStringList heads;
    for (int c = 0; c < Motors; ++c)
        heads << QStringLiteral("M%1").arg(c);
    table->setHorizontalHeaderLabels(heads);
    for (int c = 0; c < Motors; ++c)
        table->setColumnWidth(c, ColumnWidth);
    table->verticalHeader()->hide();
    table->setFixedWidth(TableWidth);
    // Kept as a member because loadParameters gives the same font to the cells it fills later.
    cellFont = table->font();
    cellFont.setPointSize(CellPointSize);
    table->setFont(cellFont);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
    // Right below the empty page grid, above the base's closing stretch.
    pageLayout->insertWidget(1, table, 1);

    auto *buttons = new QHBoxLayout;
    // "&&": a single "&" would mark the next letter as the shortcut and not show.
    sendButton = new QPushButton(tr("Save && Send Parameters to EtherCAT Servos"), page);
    sendButton->setFixedWidth(ButtonWidth);
    buttons->addWidget(sendButton);
    buttons->addStretch();
    pageLayout->insertLayout(2, buttons);
    // Bound to pressed, so saving starts as the button goes down and moving off it before release
    // does not cancel.
    connect(sendButton, &QPushButton::pressed, this, &K2TabECServo::sendParameters);
}

QString K2TabECServo::filePath()
{
    // Built anew on each call, so a change of profile takes effect at the next load or save.
    return kglobal.profileFolder(kglobal.currentProfile) + QLatin1Char('/') +
           QLatin1String(FileName);
}

void K2TabECServo::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    // Unsaved edits are lost here in each cell the file names.
    loadParameters();
}

void K2TabECServo::hideEvent(QHideEvent *event)
{
    SWidget::hideEvent(event);
}

void K2TabECServo::accept()
{
    // The table is first filled when the page is shown. Without this check, accepting before that
    // would write an empty table over the stored file.
    if (isVisible())
        acceptParameters();
}

void K2TabECServo::sendParameters()
{
    if (!acceptParameters())
        return;
    // When the core object is not a ZelCNC the save still stands and only the sending is left out.
    if (ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->sendECDriveParameters();
}

bool K2TabECServo::parseCell(const QString &text, int motor, ec_drive_parameter_t &record)
{
    // Empty parts are kept: "1//2" has three parts, the middle one not a number.
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    int index = 0;
    int sub = 0;
    int value = 0;
    // Parsed into locals first, so `record` stays untouched unless all three parts are numbers.
    if (!number(parts[0], true, index) || !number(parts[1], false, sub) ||
        !number(parts[2], true, value))
        return false;
    // The sub-index is carried in param_size. "0x6083/0/500" in column 2 gives drive 2, object
    // 24707, size 0 and value 500.
    record.param_drive = motor;
    record.param_object = index;
    record.param_size = sub;
    record.param_value = value;
    return true;
}

// Appends to `records` without clearing it, so the caller passes an empty list. The order is
// column by column, top to bottom.
QJsonDocument K2TabECServo::document(QVector<ec_drive_parameter_t> &records) const
{
    QJsonArray motors;
    for (int c = 0; c < Motors; ++c) {
        QJsonObject object;
        object.insert(QLatin1String(MotorKey), c);
        for (int r = 0; r < Rows; ++r) {
            const QTableWidgetItem *cell = table->item(r, c);
            if (!cell || cell->text().isEmpty())
                continue;
            object.insert(cellKey(r), cell->text());
            ec_drive_parameter_t record;
            if (parseCell(cell->text(), c, record))
                records.append(record);
        }
        // Added even when the column has no texts, so the array has one entry for each motor.
        motors.append(object);
    }
    QJsonObject top;
    top.insert(QLatin1String(ArrayKey), motors);
    return QJsonDocument(top);
}

bool K2TabECServo::acceptParameters()
{
    ECServoParameters.clear();
    QVector<ec_drive_parameter_t> records;
    const QByteArray content = document(records).toJson(QJsonDocument::Indented);
    const QString path = filePath();
    // Written beside the old file and put in its place only once complete: a failed write
    // keeps the parameters the drives had.
    QSaveFile file(path);
    // The chain stops at the first failure. Without a successful commit the partly written
    // temporary file is dropped when `file` goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        qDebug() << "Couldn't open save file:" << path;
        kmessage(tr("The EtherCAT servo parameters could not be saved to %1: %2. Nothing was "
                    "sent to the drives.")
                     .arg(path, file.errorString()),
                 1);
        return false;
    }
    ECServoParameters = records;
    return true;
}

bool K2TabECServo::readCells(const QByteArray &content, QVector<FileCell> &cells)
{
    const QJsonDocument doc = QJsonDocument::fromJson(content);
    // Content that is not valid JSON gives a null document, whose object is empty. The value is
    // then undefined, and the array test below catches this case too.
    const QJsonValue list = doc.object().value(QLatin1String(ArrayKey));
    if (!list.isArray())
        return false;
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const QJsonValue motor = object.value(QLatin1String(MotorKey));
        // Halves away from zero; a number too large for a column is no column.
        const double at = motor.isDouble() ? std::round(motor.toDouble()) : 0.0;
        // 1.5 rounds to column 2, while 5.5 rounds to 6 and is skipped. A missing or non-numeric
        // motor counts as column 0.
        if (!(at >= 0 && at < Motors))
            continue;
        for (int j = 0; j < Rows; ++j) {
            const QJsonValue text = object.value(cellKey(j));
            if (text.isString())
                cells.append(FileCell{int(at), j, text.toString()});
        }
    }
    return true;
}

void K2TabECServo::loadParameters()
{
    const QString path = filePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Couldn't open Parameters file:" << path;
        return;
    }
    QVector<FileCell> cells;
    if (!readCells(file.readAll(), cells)) {
        qDebug() << "K2TabECServo: no parameter list in" << path << ", the table is kept";
        return;
    }
    // Applied in file order, so when two entries name the same motor and row the later text stays.
    for (const FileCell &c : qAsConst(cells)) {
        QTableWidgetItem *cell = table->item(c.row, c.column);
        // A QTableWidget has no item for a cell that was never filled, so one is made on first
        // use.
        if (!cell) {
            cell = new QTableWidgetItem;
            table->setItem(c.row, c.column, cell);
        }
        cell->setText(c.text);
        cell->setFont(cellFont);
    }
}
