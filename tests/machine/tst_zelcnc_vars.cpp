#include <core/kxmlitem.h>
#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The G-variable register file: its bounds, the PLC integer view, the board status mirrors, the
// computed spindle value and the copy and create operations.
class TstZelCNCVars : public QObject
{
    Q_OBJECT

private slots:
    void storeOutOfRange();
    void readOutOfRange_data();
    void readOutOfRange();
    void plcView_data();
    void plcView();
    void statusMirrors_data();
    void statusMirrors();
    void spindleEncoderSpeedIsComputed();
    void copyGVariable();
    void copyToToolLengthStoresNothing();
    void textWrites();
};

void TstZelCNCVars::storeOutOfRange()
{
    ZelCNC cnc;
    LogCapture log;
    cnc.setVariable(16000, 1);
    QCOMPARE(log.lines(), QStringList{"ZelCNC::setVariable(): wrong variable number: 16000"});
    QCOMPARE(cnc.getFVariable(16000), 0.0);
    cnc.setVariable(-5, 1);
    QCOMPARE(log.lines().size(), 1);
    QCOMPARE(cnc.getFVariable(-5), 0.0);
    cnc.setVariable(15999, 2.5);
    QCOMPARE(cnc.getFVariable(15999), 2.5);
}

void TstZelCNCVars::readOutOfRange_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("logged");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("16000") << 16000 << true;
    QTest::newRow("17000") << 17000 << true;
    QTest::newRow("24000") << 24000 << true;
    // A gap of the PLC view reads 0 as a row of it.
    QTest::newRow("17050") << 17050 << false;
    QTest::newRow("23999") << 23999 << false;
}

void TstZelCNCVars::readOutOfRange()
{
    QFETCH(int, number);
    QFETCH(bool, logged);
    ZelCNC cnc;
    LogCapture log;
    QCOMPARE(cnc.getIVariable(number), 0);
    QCOMPARE(cnc.getFVariable(number), 0.0);
    const QStringList expected =
        logged ? QStringList{QString("ZelCNC::getIVariable(): wrong variable number: %1")
                                 .arg(number)}
               : QStringList();
    QCOMPARE(log.lines(), expected);
}

void TstZelCNCVars::plcView_data()
{
    QTest::addColumn<int>("plc");
    QTest::addColumn<int>("variable");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("18001 thousandths, half away") << 18001 << 5001 << 1.2345 << 1235;
    QTest::newRow("18001 negative half") << 18001 << 5001 << -0.0125 << -13;
    QTest::newRow("19999") << 19999 << 6999 << 2.0 << 2000;
    QTest::newRow("17001 hundredths") << 17001 << 5041 << 1.234 << 123;
    QTest::newRow("17038") << 17038 << 5038 << 0.5 << 50;
    QTest::newRow("17049") << 17049 << 5429 << 1.0 << 100;
    QTest::newRow("17051") << 17051 << 5431 << 1.0 << 100;
    QTest::newRow("17063") << 17063 << 5403 << 3.0 << 300;
    QTest::newRow("17499") << 17499 << 6499 << 0.25 << 25;
    QTest::newRow("17601 ten-thousandths") << 17601 << 5041 << 1.23456 << 12346;
    QTest::newRow("17639") << 17639 << 5039 << 0.1 << 1000;
    QTest::newRow("17641") << 17641 << 6001 << 0.5 << 5000;
    QTest::newRow("17659") << 17659 << 5439 << 2.0 << 20000;
    QTest::newRow("gap 17011") << 17011 << 5041 << 1.0 << 0;
    QTest::newRow("gap 17050") << 17050 << 5430 << 1.0 << 0;
    QTest::newRow("gap 17064") << 17064 << 5404 << 1.0 << 0;
    QTest::newRow("gap 17640") << 17640 << 6000 << 1.0 << 0;
    QTest::newRow("gap 18000") << 18000 << 5000 << 1.0 << 0;
    QTest::newRow("above the view 20000") << 20000 << 7000 << 1.0 << 0;
}

void TstZelCNCVars::plcView()
{
    QFETCH(int, plc);
    QFETCH(int, variable);
    QFETCH(double, value);
    QFETCH(int, expected);
    ZelCNC cnc;
    cnc.setVariable(variable, value);
    QCOMPARE(cnc.getIVariablePLC(unsigned(plc)), expected);
    QCOMPARE(cnc.getIVariable(plc), expected);
    QCOMPARE(cnc.getFVariable(plc), double(expected));
}

void TstZelCNCVars::statusMirrors_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("expected");
    QTest::newRow("7180 first input word") << 7180 << 0x10203;
    QTest::newRow("7181 second input word") << 7181 << 0x40506;
    QTest::newRow("7184 first output word") << 7184 << 0x70809;
    QTest::newRow("7185 second output word") << 7185 << 0xa0b0c;
    QTest::newRow("7196 ADC 0") << 7196 << 100;
    QTest::newRow("7201 ADC 5") << 7201 << 105;
}

void TstZelCNCVars::statusMirrors()
{
    QFETCH(int, number);
    QFETCH(int, expected);
    ZelCNC cnc;
    zelcnc_hw_t status{};
    status.inputs[0] = 0x10203;
    status.inputs[1] = 0x40506;
    status.outputs[0] = 0x70809;
    status.outputs[1] = 0xa0b0c;
    for (int i = 0; i < 8; ++i)
        status.adc[i] = quint16(100 + i);
    cnc.keepBoardStatus(status);
    // A program stored another value since the status arrived.
    cnc.setVariable(number, 5);
    QCOMPARE(cnc.getFVariable(number), 5.0);
    QCOMPARE(cnc.getIVariable(number), expected);
    QCOMPARE(cnc.getFVariable(number), double(expected));
    // The 16- and 32-bit reads narrow nothing.
    QCOMPARE(cnc.getU16Variable(number), expected);
    QCOMPARE(cnc.getU32Variable(number), expected);
    // ADC 6 and 7 are no mirrors.
    cnc.setVariable(7202, 5);
    QCOMPARE(cnc.getIVariable(7202), 5);
}

void TstZelCNCVars::spindleEncoderSpeedIsComputed()
{
    ZelCNC cnc;
    cnc.setVariable(5718, 7);
    LogCapture log;
    // 0.9 x 10000 x 4096 / 60000 = 614.4 at the construction values.
    QCOMPARE(cnc.getIVariable(5718), 614);
    QCOMPARE(log.count("getIVariable - GVAR_SPINDLE_ENCSPEED:"), 1);
    cnc.spindle_max_encoder = 2000;
    cnc.spindle_max_speed = 3000;
    // 0.9 x 2000 x 3000 / 60000 = 90.
    QCOMPARE(cnc.getIVariable(5718), 90);
    QCOMPARE(log.count("getIVariable - GVAR_SPINDLE_ENCSPEED:"), 2);
    QCOMPARE(cnc.getFVariable(5718), 7.0);
}

void TstZelCNCVars::copyGVariable()
{
    ZelCNC cnc;
    cnc.setVariable(10, 1.0);
    cnc.setVariable(11, 1.0005);
    cnc.copyGVariable(10, 11);
    QCOMPARE(cnc.getFVariable(10), 1.0);
    QVERIFY(!cnc.getItem("cnc-gvariable-10"));

    cnc.setVariable(11, 1.002);
    cnc.copyGVariable(10, 11);
    QCOMPARE(cnc.getFVariable(10), 1.002);
    KXmlItem *item = cnc.getItem("cnc-gvariable-10");
    QVERIFY(item);
    QCOMPARE(item->Value, 1.002);

    // 4800 takes the value however close it is.
    cnc.setVariable(4800, 1.0);
    cnc.copyGVariable(4800, 11);
    QCOMPARE(cnc.getFVariable(4800), 1.002);
}

void TstZelCNCVars::copyToToolLengthStoresNothing()
{
    ZelCNC cnc;
    cnc.setVariable(20, 12.5);
    LogCapture log;
    cnc.copyGVariable(7515, 20);
    cnc.copyGVariable(7517, 20);
    QCOMPARE(cnc.getFVariable(7515), 0.0);
    QCOMPARE(cnc.getFVariable(7517), 0.0);
    QVERIFY(!cnc.getItem("cnc-gvariable-7515"));
    QVERIFY(log.contains("COPY----case GVAR_ASSIGN_TOOL_OFFSET_Z://7517"));
}

void TstZelCNCVars::textWrites()
{
    ZelCNC cnc;
    cnc.setGVariable(30, QString("3.5"));
    QCOMPARE(cnc.getFVariable(30), 3.5);
    cnc.setGVariable(30, QString());
    cnc.setGVariable(30, QString("abc"));
    QCOMPARE(cnc.getFVariable(30), 3.5);

    cnc.addGVariable(31, QString("x1"));
    QVERIFY(!cnc.getItem("cnc-gvariable-31"));
    QCOMPARE(cnc.getFVariable(31), 0.0);
    cnc.addGVariable(31, QString("2.25"));
    QCOMPARE(cnc.getFVariable(31), 2.25);
    QVERIFY(cnc.getItem("cnc-gvariable-31"));
    QCOMPARE(cnc.getItem("cnc-gvariable-31")->Value, 2.25);

    QCOMPARE(cnc.variableStep(31), 1.0f);
    cnc.setVariableStep(31, 0.5f);
    QCOMPARE(cnc.variableStep(31), 0.5f);
}

ZEL_TEST(TstZelCNCVars)
#include "tst_zelcnc_vars.moc"
