// The link configuration record and the global WorkMode.
#include <motion/work_mode_t.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

class TstWorkMode : public QObject
{
    Q_OBJECT

private slots:
    void workModeStartsWithTheDefaults();
    void defaultsLeaveTheOtherFields();
    void textFields();
};

void TstWorkMode::workModeStartsWithTheDefaults()
{
    QCOMPARE(WorkMode.stepPeriod, 0.000081);
    QCOMPARE(copyOf(WorkMode.udpPort), quint16(8420));
    QCOMPARE(WorkMode.bufferSize, quint32(2048));
    QCOMPARE(WorkMode.axisCount, quint8(0));
    QCOMPARE(WorkMode.endOfProgramCmd, quint8(0));
    QCOMPARE(work_mode_t::text(WorkMode.ipAddress), QString());
}

void TstWorkMode::defaultsLeaveTheOtherFields()
{
    work_mode_t mode{};
    mode.stepPeriod = 0.00025;
    mode.stepsPerUnit[3] = 200.0;
    mode.axisCount = 8;
    mode.udpPort = 5000;
    mode.bufferSize = 32768;
    mode.endOfProgramCmd = 1;
    mode.setDefaults();
    QCOMPARE(mode.stepPeriod, 0.000081);
    QCOMPARE(copyOf(mode.udpPort), quint16(8420));
    QCOMPARE(mode.bufferSize, quint32(2048));
    QCOMPARE(mode.stepsPerUnit[3], 200.0);
    QCOMPARE(mode.axisCount, quint8(8));
    QCOMPARE(mode.endOfProgramCmd, quint8(1));
    // Little-endian in the record's bytes: 8420 = 0x20e4, 2048 = 0x800.
    const char *bytes = reinterpret_cast<const char *>(&mode);
    QCOMPARE(QByteArray(bytes + 201, 6), QByteArray("\xe4\x20\x00\x08\x00\x00", 6));
}

void TstWorkMode::textFields()
{
    work_mode_t mode{};
    work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
    work_mode_t::setText(mode.serialDevice, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(work_mode_t::text(mode.ipAddress), QStringLiteral("127.0.0.1"));
    QCOMPARE(work_mode_t::text(mode.serialDevice), QStringLiteral("/dev/ttyUSB0"));
    // A text longer than the field is cut so that its NUL stays inside.
    work_mode_t::setText(mode.ipAddress, QString(40, QLatin1Char('9')));
    QCOMPARE(work_mode_t::text(mode.ipAddress), QString(31, QLatin1Char('9')));
    QCOMPARE(mode.ipAddress[31], '\0');
    QCOMPARE(copyOf(mode.udpPort), quint16(0));
    // A field without NUL (a record from elsewhere) is read up to its end, not past it.
    std::memset(mode.serialDevice, 'a', sizeof mode.serialDevice);
    QCOMPARE(work_mode_t::text(mode.serialDevice), QString(32, QLatin1Char('a')));
}

ZEL_TEST(TstWorkMode)
#include "tst_work_mode_t.moc"
