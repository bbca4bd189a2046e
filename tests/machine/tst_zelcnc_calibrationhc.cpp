#include "pushrig.h"

#include <core/kcalibrationhc.h>
#include <core/kglobal.h>
#include <support/bytes.h>

#include <QtTest>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The core object's height-control calibration table: made by the first short re-send from
// the profile's "cnc-hc-calibration.dat", grown by the calibration reports, saved and emptied
// through G-variable 5740, and copied to "CalibrationHC".
class TstZelCNCCalibrationHC : public QObject
{
    Q_OBJECT

private slots:
    void madeByTheShortResendFromTheProfile();
    void savedAndEmptiedThroughTheVariable();
    void serviceCopy();
};

namespace {

class CalibrationCore : public PushCore
{
public:
    ~CalibrationCore() override { stopCoreThreads(*this); }
    // A calibration report: state, z1 and z2 in pulses of the extra axis, the sensor value.
    void report(qint32 z1, qint32 z2, qint32 hc)
    {
        QByteArray m = bytes({'C', 1});
        for (qint32 v : {z1, z2, hc})
            for (int b = 0; b < 4; ++b)
                m.append(char((quint32(v) >> (8 * b)) & 0xff));
        messageData(reinterpret_cast<const unsigned char *>(m.constData()), m.size());
    }
};

QString profileFile()
{
    return kglobal.profileFolder(kglobal.currentProfile) +
           QStringLiteral("/cnc-hc-calibration.dat");
}

bool writeProfileFile(const QByteArray &text)
{
    QFile file(profileFile());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

void TstZelCNCCalibrationHC::madeByTheShortResendFromTheProfile()
{
    PushProfile profile;
    QVERIFY(writeProfileFile("1 1000\r\n2 2000\r\n"));
    CalibrationCore cnc;
    setUpPush(cnc);
    QVERIFY(!cnc.calibrationHCObject());
    QCOMPARE(cnc.calibrationHC().getHCRef(1.5), 0);
    cnc.configure1(0);
    QTRY_VERIFY(cnc.calibrationHCObject());
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.calibrationHC().getHCRef(1.5), 1500);
    // A report after the push: 100 pulses a unit, (3, 0.5) and 3000 go to the end.
    cnc.axes_plus[0].plus_pulses_per_unit = 100;
    cnc.report(300, 50, 3000);
    QCOMPARE(seam.calibrationHC().size(), 3);
    QCOMPARE(seam.calibrationHC().getHCRef(2.5), 2500);
    QVERIFY(cnc.calibrationHCObject()->changed());
}

void TstZelCNCCalibrationHC::savedAndEmptiedThroughTheVariable()
{
    PushProfile profile;
    CalibrationCore cnc;
    setUpPush(cnc);
    // Without a table 998 and 999 do nothing.
    cnc.setGVariable(5740, 998);
    QVERIFY(!QFile::exists(profileFile()));
    KCalibrationHC *table = cnc.createCalibrationHC();
    QCOMPARE(table->size(), 0);
    table->setPoints({{1.5, 0.0, 2000}});
    cnc.setGVariable(5740, 998);
    QCOMPARE(readFile(profileFile()), QByteArray("1.5000  2000 \r\n"));
    cnc.setGVariable(5740, 999);
    QCOMPARE(table->size(), 0);
    QCOMPARE(readFile(profileFile()), QByteArray("1.5000  2000 \r\n"));
    // A directory in place of the file: the save writes nothing, the table stays.
    QVERIFY(QFile::remove(profileFile()));
    QVERIFY(QDir().mkpath(profileFile()));
    table->setPoints({{2.0, 0.0, 10}});
    cnc.setGVariable(5740, 998);
    QVERIFY(QFileInfo(profileFile()).isDir());
    QCOMPARE(table->size(), 1);
}

void TstZelCNCCalibrationHC::serviceCopy()
{
    PushProfile profile;
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    {
        CalibrationCore cnc;
        cnc.saveCalibrationHC();
        QVERIFY(!QFile::exists(QStringLiteral("CalibrationHC")));
        cnc.createCalibrationHC()->setPoints({{1.5, 0.0, 2000}, {12.25, 0.0, -3}});
        cnc.saveCalibrationHC();
        QCOMPARE(readFile(QStringLiteral("CalibrationHC")),
                 QByteArray(" 1.500  2000\r\n12.250  -3\r\n"));
        QCOMPARE(readFile(profileFile()), QByteArray("1.5000  2000 \r\n12.2500  -3 \r\n"));
    }
    QVERIFY(QDir::setCurrent(previous));
}

ZEL_TEST(TstZelCNCCalibrationHC)
#include "tst_zelcnc_calibrationhc.moc"
