// The EtherCAT servo parameters page on the real core object over a profile of its own: the
// cells' records and the command they send, the file's six objects and its reading back, a
// file that cannot be written (a folder in its place), and files the page must not take.
#include "ecatpagerig.h"

#include <core/kmessage.h>
#include <settings/k2tabecservo.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Fills cells of the servo table, runs a save or a send, and compares the result in three places:
// the global ECServoParameters, the commands kept in the rig core's sent list, and
// ec_servo_parameters.dat in the rig's folder. The rig is built before the page, and showing the
// page reads the file. So a test that saves sets its cells after show(), while a test of loading
// writes its file before it. ECServoParameters is global, so two tests put an old record into it
// to see that the page clears it.
static void ecServoSetCell(K2TabECServo &page, int row, int column, const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    page.table->setItem(row, column, cell);
}

static QString ecServoCell(const K2TabECServo &page, int row, int column)
{
    const QTableWidgetItem *cell = page.table->item(row, column);
    return cell ? cell->text() : QStringLiteral("<none>");
}

// Gives an empty array when the file cannot be opened, is not JSON or has no such array; the
// callers' checks of size or text then fail.
static QJsonArray ecServoFileArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("ec_servo_parameters").toArray();
}

// The records as drive, index, sub-index, value, one after the other.
static QVector<int> ecServoRecords()
{
    // Four numbers per record in a flat list, so QCOMPARE needs no comparison operator for the
    // struct. param_size carries the text's middle part, the sub-index: "24672/2/0x1F4" in column
    // 2 gives 2, 24672, 2, 500.
    QVector<int> out;
    for (const ec_drive_parameter_t &r : qAsConst(ECServoParameters))
        out << r.param_drive << r.param_object << r.param_size << r.param_value;
    return out;
}

class TstK2TabECServo : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void saveAndSend();
    void cells_data();
    void cells();
    void acceptDoesNotSend();
    void emptyTableSendsNothing();
    void roundTrip();
    void unwritableFileSendsNothing();
    void filesNotTaken_data();
    void filesNotTaken();
    void motorColumns();
};

void TstK2TabECServo::table()
{
    EcatPageRig rig;
    K2TabECServo page;
    QCOMPARE(page.table->columnCount(), 6);
    QCOMPARE(page.table->rowCount(), 10);
    QCOMPARE(page.table->horizontalHeaderItem(0)->text(), QStringLiteral("M0"));
    QCOMPARE(page.table->horizontalHeaderItem(5)->text(), QStringLiteral("M5"));
    QCOMPARE(page.table->columnWidth(3), 160);
    QCOMPARE(page.cellFont.pointSize(), 11);
    // Shown as "Save & Send ...": a single "&" would be taken as the shortcut mark.
    QCOMPARE(page.sendButton->text(), QStringLiteral("Save && Send Parameters to EtherCAT Servos"));
}

// Row 0, column 1 is parameter p0 of motor 1. The click must store the table and send it: one
// command for the single record, then a shorter one that starts with 50 ff. Both payloads are
// compared byte by byte, so a changed field order or width shows up here.
void TstK2TabECServo::saveAndSend()
{
    EcatPageRig rig;
    K2TabECServo page;
    page.show();
    ecServoSetCell(page, 0, 1, QStringLiteral("0x6060/0/8"));
    rig.core->sent.clear();
    QTest::mouseClick(page.sendButton, Qt::LeftButton);
    QCOMPARE(rig.core->sent.size(), 2);
    QCOMPARE(rig.core->sent.at(0).device, 2);
    QCOMPARE(rig.core->sent.at(0).command, 97);
    QCOMPARE(rig.core->sent.at(0).payload.toHex(' '),
             QByteArray("50 01 01 00 60 60 00 00 00 00 08 00 00 00 00"));
    QCOMPARE(rig.core->sent.at(1).payload.toHex(' '), QByteArray("50 ff 00 00 00 00"));

    const QJsonArray motors = ecServoFileArray(rig.folder() + "/ec_servo_parameters.dat");
    QCOMPARE(motors.size(), 6);
    // Motors without cells still get an object, with "motor" as its one key; motor 1 has "p0" as
    // well and so two keys.
    for (int c = 0; c < 6; ++c) {
        const QJsonObject object = motors.at(c).toObject();
        QCOMPARE(object.value("motor").toInt(-1), c);
        QCOMPARE(object.contains("p0"), c == 1);
        QCOMPARE(object.size(), c == 1 ? 2 : 1);
    }
    QCOMPARE(motors.at(1).toObject().value("p0").toString(), QStringLiteral("0x6060/0/8"));
}

// An empty list means that the text gives no record. In the other rows the drive is 2 because
// cells() puts the text into column 2.
void TstK2TabECServo::cells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("records");
    QTest::newRow("hex index") << "0x6060/0/8" << QVector<int>{2, 0x6060, 0, 8};
    QTest::newRow("hex digits in upper case")
        << "0x607A/0/250000" << QVector<int>{2, 0x607a, 0, 250000};
    QTest::newRow("upper-case prefix") << "0X6060/0/8" << QVector<int>{};
    // Index and value may be decimal or hexadecimal: 24672 is 0x6060, and 0x1F4 is 500. The
    // sub-index must be decimal, as the next row shows.
    QTest::newRow("hex value") << "24672/2/0x1F4" << QVector<int>{2, 24672, 2, 500};
    QTest::newRow("hex sub-index") << "0x6060/0x1/8" << QVector<int>{};
    QTest::newRow("negative value") << "0x607C/0/-1500" << QVector<int>{2, 0x607c, 0, -1500};
    QTest::newRow("two parts") << "0x6060/0" << QVector<int>{};
    QTest::newRow("four parts") << "0x6060/0/8/1" << QVector<int>{};
    QTest::newRow("empty middle part") << "0x6060//8" << QVector<int>{};
    // 4294967296 is 2 to the power 32; cut to 32 bits it would turn into a valid 0, so the range
    // has to be checked.
    QTest::newRow("value beyond 32 bits") << "0x6060/0/4294967296" << QVector<int>{};
    QTest::newRow("words") << "mode of operation" << QVector<int>{};
}

void TstK2TabECServo::cells()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, records);
    EcatPageRig rig;
    K2TabECServo page;
    page.show();
    ecServoSetCell(page, 3, 2, text);
    page.accept();
    QCOMPARE(ecServoRecords(), records);
    // Every cell with text is stored, whether it gives a record or not.
    const QJsonArray motors = ecServoFileArray(rig.folder() + "/ec_servo_parameters.dat");
    QCOMPARE(motors.at(2).toObject().value("p3").toString(), text);
}

// Accept rebuilds the records as the button does, but sends no command. The three cells tell the
// two possible orders apart: column by column gives 0x6060, 0x6081, 0x6083, whereas row by row
// would put 0x6083 of row 0 second.
void TstK2TabECServo::acceptDoesNotSend()
{
    EcatPageRig rig;
    K2TabECServo page;
    page.show();
    ecServoSetCell(page, 0, 0, QStringLiteral("0x6060/0/8"));
    ecServoSetCell(page, 1, 0, QStringLiteral("0x6081/0/20000"));
    ecServoSetCell(page, 0, 4, QStringLiteral("0x6083/0/0x3E8"));
    rig.core->sent.clear();
    page.accept();
    QVERIFY(rig.core->sent.isEmpty());
    // Column by column, row by row.
    QCOMPARE(ecServoRecords(),
             (QVector<int>{0, 0x6060, 0, 8, 0, 0x6081, 0, 20000, 4, 0x6083, 0, 1000}));
}

// With one record saveAndSend() sees two commands; with none, even the closing one is left out.
// The file is still written, with six objects that hold no cells.
void TstK2TabECServo::emptyTableSendsNothing()
{
    EcatPageRig rig;
    K2TabECServo page;
    page.show();
    ECServoParameters.append(ec_drive_parameter_t{1, 0x6060, 0, 8});
    rig.core->sent.clear();
    page.sendParameters();
    QVERIFY(ECServoParameters.isEmpty());
    QVERIFY(rig.core->sent.isEmpty());
    const QJsonArray motors = ecServoFileArray(rig.folder() + "/ec_servo_parameters.dat");
    QCOMPARE(motors.size(), 6);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(motors.at(c).toObject().keys(), QStringList{"motor"});
}

void TstK2TabECServo::roundTrip()
{
    EcatPageRig rig;
    {
        // The inner block destroys this page, so the second one can get its texts from the file
        // alone.
        K2TabECServo page;
        page.show();
        ecServoSetCell(page, 0, 0, QStringLiteral("0x6060/0/8"));
        ecServoSetCell(page, 9, 5, QStringLiteral("0x6091/1/ten"));
        ecServoSetCell(page, 4, 3, QStringLiteral("24698/0/-3"));
        page.accept();
    }
    K2TabECServo page;
    page.show();
    QCOMPARE(ecServoCell(page, 0, 0), QStringLiteral("0x6060/0/8"));
    QCOMPARE(ecServoCell(page, 9, 5), QStringLiteral("0x6091/1/ten"));
    QCOMPARE(ecServoCell(page, 4, 3), QStringLiteral("24698/0/-3"));
    QCOMPARE(page.table->item(4, 3)->font().pointSize(), 11);
    QCOMPARE(ecServoCell(page, 1, 0), QStringLiteral("<none>"));
    // Every show reads the file again: an unsaved edit of a cell the file names is lost, one
    // of a cell it does not name stays.
    ecServoSetCell(page, 0, 0, QStringLiteral("0x6060/0/1"));
    ecServoSetCell(page, 2, 2, QStringLiteral("0x6065/0/100"));
    // A visible widget gets no show event from another show(), so the page has to be hidden first.
    page.hide();
    page.show();
    QCOMPARE(ecServoCell(page, 0, 0), QStringLiteral("0x6060/0/8"));
    QCOMPARE(ecServoCell(page, 2, 2), QStringLiteral("0x6065/0/100"));
}

void TstK2TabECServo::unwritableFileSendsNothing()
{
    EcatPageRig rig;
    const QString path = rig.folder() + "/ec_servo_parameters.dat";
    // A folder at the file's path makes the write fail whatever rights the test runs with, and the
    // file put inside keeps it from being removed as an empty folder.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(writeTestFile(path + "/kept", "the folder's content"));
    K2TabECServo page;
    page.show();
    ecServoSetCell(page, 0, 1, QStringLiteral("0x6060/0/8"));
    // The list must end up empty although the save fails: neither this old record nor the cell's
    // new one may remain.
    ECServoParameters.append(ec_drive_parameter_t{1, 0x6060, 0, 3});
    rig.core->sent.clear();
    MessageCollector messages;
    QTest::mouseClick(page.sendButton, Qt::LeftButton);
    QVERIFY(rig.core->sent.isEmpty());
    QVERIFY(ECServoParameters.isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.messages().first().text.contains(path),
             qPrintable(messages.texts().join('|')));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QFile::exists(path + "/kept"));
    // Nothing is left beside it either.
    QCOMPARE(QDir(rig.folder()).entryList(QDir::Files),
             QStringList{QStringLiteral("cnc-variables.xml")});
}

// The motor rows carry "1/2/3", a valid cell text, so a file taken by mistake would show in the
// table. 7 and -1 lie outside columns 0 to 5 and must not be clamped into the last or first one.
void TstK2TabECServo::filesNotTaken_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("p0=0x6060/0/8\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no array") << QByteArray("{\"ec_servo_parameters\": {\"motor\": 0}}");
    QTest::newRow("a top array") << QByteArray("[{\"motor\": 0, \"p0\": \"1/2/3\"}]");
    QTest::newRow("motor 7") << QByteArray("{\"ec_servo_parameters\": [{\"motor\": 7, \"p0\": "
                                           "\"1/2/3\"}]}");
    QTest::newRow("motor -1") << QByteArray("{\"ec_servo_parameters\": [{\"motor\": -1, \"p0\": "
                                            "\"1/2/3\"}]}");
    QTest::newRow("cells that are no text")
        << QByteArray("{\"ec_servo_parameters\": [{\"motor\": 0, \"p0\": 5, \"p1\": null}]}");
}

void TstK2TabECServo::filesNotTaken()
{
    QFETCH(QByteArray, content);
    EcatPageRig rig;
    QVERIFY(writeTestFile(rig.folder() + "/ec_servo_parameters.dat", content));
    K2TabECServo page;
    // Set before show(), which reads the file, so that cells wiped or overwritten by the reading
    // would be noticed.
    ecServoSetCell(page, 0, 0, QStringLiteral("0x6060/0/8"));
    ecServoSetCell(page, 1, 0, QStringLiteral("0x6081/0/1"));
    page.show();
    QCOMPARE(ecServoCell(page, 0, 0), QStringLiteral("0x6060/0/8"));
    QCOMPARE(ecServoCell(page, 1, 0), QStringLiteral("0x6081/0/1"));
    for (int c = 1; c < 6; ++c)
        QCOMPARE(ecServoCell(page, 0, c), QStringLiteral("<none>"));
}

// How "motor" turns into a column: 2.5 rounds to 3, where cutting off would give 2, and a text or
// a missing member gives 0. The entries use different rows, so none overwrites another. "p10" lies
// past the last row, 9, and must not keep "p9" from being taken.
void TstK2TabECServo::motorColumns()
{
    EcatPageRig rig;
    QVERIFY(writeTestFile(rig.folder() + "/ec_servo_parameters.dat",
                          "{\"ec_servo_parameters\": [\n"
                          " {\"motor\": 2.5, \"p0\": \"halves away from zero\"},\n"
                          " {\"motor\": \"3\", \"p1\": \"text counts as 0\"},\n"
                          " {\"p2\": \"missing counts as 0\"},\n"
                          " {\"motor\": 5, \"p9\": \"last cell\", \"p10\": \"no row\"}\n"
                          "]}"));
    K2TabECServo page;
    page.show();
    QCOMPARE(ecServoCell(page, 0, 3), QStringLiteral("halves away from zero"));
    QCOMPARE(ecServoCell(page, 1, 0), QStringLiteral("text counts as 0"));
    QCOMPARE(ecServoCell(page, 2, 0), QStringLiteral("missing counts as 0"));
    QCOMPARE(ecServoCell(page, 9, 5), QStringLiteral("last cell"));
}

ZEL_TEST(TstK2TabECServo)
#include "tst_k2tabecservo.moc"
