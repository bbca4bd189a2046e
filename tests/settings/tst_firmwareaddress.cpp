#include <settings/firmwareaddress.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The reflash's file on the download host for every entry of the support page's board list and
// each firmware channel, and the entries that name no file.
class TstFirmwareAddress : public QObject
{
    Q_OBJECT

private slots:
    void boardFiles_data();
    void boardFiles();
    void channelSuffixes_data();
    void channelSuffixes();
};

void TstFirmwareAddress::boardFiles_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("file");

    // The page's twelve entries, in the list's order.
    QTest::newRow("QX1") << "QX1" << "zelcnc-qx1.fmw";
    QTest::newRow("QX2") << "QX2" << "zelcnc-qx2.fmw";
    QTest::newRow("QX3") << "QX3" << "zelcnc-qx3.fmw";
    QTest::newRow("QX4") << "QX4" << "zelcnc-qx4.fmw";
    QTest::newRow("QX5") << "QX5" << "zelcnc-qx5.fmw";
    QTest::newRow("QX6") << "QX6" << "zelcnc-qx6.fmw";
    QTest::newRow("QX6 revision 4") << "QX6-R4/R5/R6 (QX8)" << "zelcnc-qx8.fmw";
    QTest::newRow("QX7") << "QX7" << "zelcnc-qx7.fmw";
    QTest::newRow("QX7 revision 4") << "QX7-R4/R5/R6 (QX9)" << "zelcnc-qx9.fmw";
    QTest::newRow("QX10") << "QX10" << "zelcnc-qx10.fmw";
    QTest::newRow("QX10 revision 4") << "QX10-R4/R5 (QX12)" << "zelcnc-qx12.fmw";
    QTest::newRow("QX10-PWM has no file") << "QX10-PWM" << "";
    // The first eight compare the whole entry: no prefix, no other case, no blank.
    QTest::newRow("QX10 with a revision of no code") << "QX10-R4" << "";
    QTest::newRow("lower case") << "qx5" << "";
    QTest::newRow("trailing blank") << "QX5 " << "";
    QTest::newRow("empty") << "" << "";
    // The contained codes are searched in their order: QX9 before QX8 before QX12.
    QTest::newRow("QX8 and QX9: QX9 first") << "X (QX8) (QX9)" << "zelcnc-qx9.fmw";
    QTest::newRow("QX12 and QX8: QX8 first") << "X (QX12) (QX8)" << "zelcnc-qx8.fmw";
    QTest::newRow("code without parentheses") << "QX6-R4 QX8" << "";
}

void TstFirmwareAddress::boardFiles()
{
    QFETCH(QString, board);
    QFETCH(QString, file);
    QCOMPARE(FirmwareAddress::fileName(board), file);
    // The path puts the folder before the file, and is empty with it.
    for (int channel : {0, 1, 2}) {
        const QString path = FirmwareAddress::path(board, channel);
        if (file.isEmpty())
            QCOMPARE(path, QString());
        else
            QCOMPARE(path, "/downloads/firmware/" + file + FirmwareAddress::channelSuffix(channel));
    }
}

void TstFirmwareAddress::channelSuffixes_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("path");

    QTest::newRow("Release") << "QX10" << 0 << "/downloads/firmware/zelcnc-qx10.fmw";
    QTest::newRow("Night Build") << "QX6-R4/R5/R6 (QX8)" << 1
                                 << "/downloads/firmware/zelcnc-qx8.fmw.last";
    QTest::newRow("Testing") << "QX7-R4/R5/R6 (QX9)" << 2
                             << "/downloads/firmware/zelcnc-qx9.fmw.test";
    QTest::newRow("no channel selected") << "QX5" << -1 << "/downloads/firmware/zelcnc-qx5.fmw";
    QTest::newRow("past the channels") << "QX5" << 3 << "/downloads/firmware/zelcnc-qx5.fmw";
}

void TstFirmwareAddress::channelSuffixes()
{
    QFETCH(QString, board);
    QFETCH(int, channel);
    QFETCH(QString, path);
    QCOMPARE(FirmwareAddress::path(board, channel), path);
}

ZEL_TEST(TstFirmwareAddress)
#include "tst_firmwareaddress.moc"
