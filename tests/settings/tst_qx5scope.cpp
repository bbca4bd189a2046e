// The drive scope below the analogue closed-loop page: the channel masks and periods it sends
// when it is built, on every box and colour change and on accept; the board's sample packets,
// handed to the core object as the board sends them, in the traces' buffers; the stored
// colours; packets while the page is hidden and after the scope is gone; the jog and servo
// buttons.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/scopedatasink.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/splotwidget.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/qx5scope.h>
#include <support/devicerig.h>
#include <support/mailboxrecords.h>
#include <support/packetrig.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace
{

using ScopeRecords = QList<QVector<quint16>>;

// The recording core that handles the board's messages as the core object does, and records
// the jogs it starts ("axis sign") and the servo switches ("on", "off").
class ScopeJogCore : public RecordingCore
{
public:
    void messageData(const unsigned char *message, int length) override
    {
        ZelCNC::messageData(message, length);
    }
    void keyJog(int axis, int dir) override
    {
        if (dir != 0)
            jogs << QStringLiteral("%1 %2").arg(axis).arg(dir);
        RecordingCore::keyJog(axis, dir);
    }
    void slotServoON() override { servo << QStringLiteral("on"); }
    void slotServoOFF() override { servo << QStringLiteral("off"); }
    QStringList jogs;
    QStringList servo;
};

// The analogue closed-loop page over the rig's profile, shown in a parent of its own, with the
// scope's packet receiver installed as the application installs it.
struct ScopeRig : SettingsPageRigOf<ScopeJogCore> {
    explicit ScopeRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<ScopeJogCore>(items, RigHome::Temporary)
    {
        reportBoard(*core, "000QX005R01A", 17, 5);
        setScopeDataSink(&addScopeData);
        parent = std::make_unique<QWidget>();
        parent->resize(1250, 900);
        host = new K2TabPidAnalogue(parent.get());
        host->resize(1250, 900);
        parent->show();
        scope = host->scope;
    }
    ~ScopeRig()
    {
        parent.reset();
        setScopeDataSink(nullptr);
    }
    // The scope's writes (setting codes 27 and 29), in order.
    ScopeRecords scopeWrites() const
    {
        ScopeRecords out;
        for (const QVector<quint16> &r : mailboxRecords(*core)) {
            if (r.value(0) == 27 || r.value(0) == 29)
                out << r;
        }
        return out;
    }
    // A sample packet of these values, as the board sends it.
    void sendSamples(const QVector<qint32> &values, int dropBytes = 0)
    {
        QByteArray payload("s");
        for (qint32 v : values)
            payload += le32(v);
        payload.chop(dropBytes);
        hand(*core, frame('M', payload));
    }

    std::unique_ptr<QWidget> parent;
    K2TabPidAnalogue *host = nullptr;
    QX5Scope *scope = nullptr;
};

// Buffer n holding n * 1000 + its index, so a dropped oldest value shows.
void fillScopeBuffers(QX5Scope &scope)
{
    for (int n = 0; n < QX5Scope::Traces; ++n) {
        QList<double> &buffer = scope.samples[size_t(n)];
        for (int i = 0; i < buffer.size(); ++i)
            buffer[i] = n * 1000 + i;
    }
}

} // namespace

class TstQX5Scope : public QObject
{
    Q_OBJECT

private slots:
    void loading_data();
    void loading();
    void rates_data();
    void rates();
    void samples_data();
    void samples();
    void colours();
    void lastBoxUnchecked();
    void hiddenAndDestroyed();
    void jogButtons_data();
    void jogButtons();
    void servoButtons();
};

void TstQX5Scope::loading_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("shownRate");
    QTest::addColumn<int>("shownZoom");
    QTest::addColumn<ScopeRecords>("writes");
    const auto item = [](const char *rate, const char *zoom) {
        return QByteArray("<value name=\"cnc-qx5-scope-config\" sampling-rate=\"") + rate +
               "\" zoom=\"" + zoom + "\" colors=\"\">0</value>";
    };
    // Without an item the loading sends nothing: only the plot's set-up tells the board to
    // sample nothing (a rate edit without a number: 100 ms).
    QTest::newRow("no item") << QByteArray() << "" << 10 << ScopeRecords{{27, 0, 100}, {29, 0, 0}};
    // With one, the loading stops the sampling first, then the set-up sends the same.
    QTest::newRow("20 per second")
        << item("20", "300") << "20" << 300
        << ScopeRecords{{27, 0, 50}, {29, 0, 0}, {27, 0, 50}, {29, 0, 0}};
    QTest::newRow("45 per second is 30")
        << item("45", "2500") << "30" << 2500
        << ScopeRecords{{27, 0, 33}, {29, 0, 0}, {27, 0, 33}, {29, 0, 0}};
    QTest::newRow("0 per second is 1")
        << item("0", "x") << "1" << 10
        << ScopeRecords{{27, 0, 1000}, {29, 0, 0}, {27, 0, 1000}, {29, 0, 0}};
    QTest::newRow("-5 per second is 1")
        << item("-5", "20000") << "1" << 10000
        << ScopeRecords{{27, 0, 1000}, {29, 0, 0}, {27, 0, 1000}, {29, 0, 0}};
    QTest::newRow("no number") << item("fast", "150") << "fast" << 150
                               << ScopeRecords{{27, 0, 100}, {29, 0, 0}, {27, 0, 100}, {29, 0, 0}};
}

void TstQX5Scope::loading()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, shownRate);
    QFETCH(int, shownZoom);
    QFETCH(ScopeRecords, writes);
    ScopeRig rig(items);
    QCOMPARE(rig.scopeWrites(), writes);
    QCOMPARE(rig.scope->rate->text(), shownRate);
    QCOMPARE(rig.scope->zoom->value(), shownZoom);
    QCOMPARE(rig.scope->plot->yRange, qMakePair(-double(shownZoom), double(shownZoom)));
    for (const QCheckBox *box : rig.scope->traceBoxes)
        QVERIFY(!box->isChecked());
    QVERIFY(rig.scope->plot->graphs.isEmpty());
    for (const QList<double> &buffer : rig.scope->samples)
        QCOMPARE(buffer, QList<double>(QVector<double>(QX5Scope::Samples, 0.0).toList()));

    // Loaded again with no box checked, nothing but the loading's stop is sent.
    rig.scope->traceBoxes[2]->setChecked(true);
    rig.core->clear();
    rig.scope->init();
    QCOMPARE(rig.scopeWrites(), writes.mid(2));
    QCOMPARE(rig.core->qx5_scope[0], 0);
    QCOMPARE(rig.core->qx5_scope[1], 0);
    QCOMPARE(rig.scope->positionErrorMask(), 0u);
}

void TstQX5Scope::rates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("setupRate");
    QTest::addColumn<int>("setupPeriod");
    QTest::addColumn<QString>("acceptedRate");
    QTest::addColumn<int>("acceptedPeriod");
    // The set-up does not limit a rate above 30; accept does.
    QTest::newRow("50") << "50"
                        << "50" << 20 << "30" << 33;
    QTest::newRow("12") << "12"
                        << "12" << 83 << "12" << 83;
    QTest::newRow("abc") << "abc"
                         << "abc" << 100 << "10" << 100;
    // No period lies below one sample a second: 0 and below count as 1.
    QTest::newRow("0") << "0"
                       << "1" << 1000 << "1" << 1000;
    QTest::newRow("-3") << "-3"
                        << "1" << 1000 << "1" << 1000;
}

void TstQX5Scope::rates()
{
    QFETCH(QString, typed);
    QFETCH(QString, setupRate);
    QFETCH(int, setupPeriod);
    QFETCH(QString, acceptedRate);
    QFETCH(int, acceptedPeriod);
    ScopeRig rig;
    QX5Scope *scope = rig.scope;
    scope->rate->setText(typed);
    scope->traceBoxes[0]->setChecked(true);
    scope->traceBoxes[8 + 2]->setChecked(true);
    rig.core->clear();
    scope->traceBoxes[1]->click();
    QCOMPARE(scope->rate->text(), setupRate);
    QCOMPARE(rig.scopeWrites(), (ScopeRecords{{27, 0b11, quint16(setupPeriod)}, {29, 0b100, 0}}));
    QCOMPARE(scope->positionErrorMask(), 0b11u);
    QCOMPARE(scope->speedMask(), 0b100u);

    rig.core->clear();
    rig.host->accept();
    QCOMPARE(scope->rate->text(), acceptedRate);
    QCOMPARE(rig.attribute(QX5Scope::ItemName, "sampling-rate"), acceptedRate);
    QCOMPARE(rig.core->qx5_scope[3], acceptedPeriod);
    QCOMPARE(rig.scopeWrites(),
             (ScopeRecords{{27, 0b11, quint16(acceptedPeriod)}, {29, 0b100, 0}}));
}

void TstQX5Scope::samples_data()
{
    // Trace boxes 0 to 7 the position errors, 8 to 15 the speed signals.
    QTest::addColumn<QVector<int>>("boxes");
    QTest::addColumn<QVector<qint32>>("packet");
    QTest::addColumn<int>("dropBytes");
    // The newest value of each buffer in order; empty: the packet is dropped.
    QTest::addColumn<QVector<double>>("newest");
    QTest::newRow("errors 0 and 1, speed 0")
        << QVector<int>{0, 1, 8} << QVector<qint32>{5, -7, 9} << 0 << QVector<double>{5, -7, 9};
    // Boxes clicked out of order: the buffers follow the channels, errors first.
    QTest::newRow("speed 2 and 5, error 3, a spare sample")
        << QVector<int>{13, 3, 10} << QVector<qint32>{1200, -3400, 56, 999} << 0
        << QVector<double>{1200, -3400, 56};
    QTest::newRow("speed 7, large values")
        << QVector<int>{15} << QVector<qint32>{-2000000} << 0 << QVector<double>{-2000000};
    QTest::newRow("every trace")
        << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
        << QVector<qint32>{1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, -4, -5, -6, -7, 2147483647} << 0
        << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, -4, -5, -6, -7, 2147483647};
    // The board sends what the masks last sent name: a packet cut short is not read past its
    // end.
    QTest::newRow("three traces, two samples")
        << QVector<int>{0, 1, 8} << QVector<qint32>{5, -7} << 0 << QVector<double>{};
    QTest::newRow("three traces, 11 bytes")
        << QVector<int>{0, 1, 8} << QVector<qint32>{5, -7, 9} << 1 << QVector<double>{};
    QTest::newRow("no samples") << QVector<int>{4} << QVector<qint32>{} << 0 << QVector<double>{};
}

void TstQX5Scope::samples()
{
    QFETCH(QVector<int>, boxes);
    QFETCH(QVector<qint32>, packet);
    QFETCH(int, dropBytes);
    QFETCH(QVector<double>, newest);
    ScopeRig rig;
    QX5Scope *scope = rig.scope;
    for (int box : boxes)
        scope->traceBoxes[size_t(box)]->click();
    QCOMPARE(scope->plot->graphs.size(), boxes.size());
    for (int n = 0; n < scope->plot->graphs.size(); ++n)
        QCOMPARE(scope->plot->graphs[n]->values, &scope->samples[size_t(n)]);
    fillScopeBuffers(*scope);
    const std::array<QList<double>, QX5Scope::Traces> before = scope->samples;
    rig.sendSamples(packet, dropBytes);

    QCOMPARE(rig.core->getIVariable(1011), 115);
    for (int n = 0; n < QX5Scope::Traces; ++n) {
        const QList<double> &buffer = scope->samples[size_t(n)];
        QCOMPARE(buffer.size(), QX5Scope::Samples);
        if (n >= newest.size()) {
            QCOMPARE(buffer, before[size_t(n)]);
            continue;
        }
        // The oldest value went, the new one is last.
        QCOMPARE(buffer.mid(0, QX5Scope::Samples - 1), before[size_t(n)].mid(1));
        QCOMPARE(buffer.last(), newest[n]);
    }
}

void TstQX5Scope::colours()
{
    // "Red" differs from "red" only in case: it names no colour.
    ScopeRig rig("<value name=\"cnc-qx5-scope-config\" sampling-rate=\"10\" zoom=\"500\" "
                 "colors=\"Red;green;blue;" +
                 QByteArray(12, ';') + "magenta;\">0</value>");
    QX5Scope *scope = rig.scope;
    QCOMPARE(scope->colors[0]->currentIndex(), -1);
    QCOMPARE(scope->colors[1]->currentText(), QStringLiteral("green"));
    QCOMPARE(scope->colors[2]->currentText(), QStringLiteral("blue"));
    QCOMPARE(scope->colors[3]->currentIndex(), -1);
    QCOMPARE(scope->colors[15]->currentText(), QStringLiteral("magenta"));

    // Each graph in the colour of its selector; one that names none draws white.
    scope->traceBoxes[1]->click();
    scope->traceBoxes[15]->click();
    scope->traceBoxes[0]->click();
    QCOMPARE(scope->plot->graphs.size(), 3);
    QCOMPARE(scope->plot->graphs[0]->colour, QColor(Qt::white));
    QCOMPARE(scope->plot->graphs[1]->colour, QColor(0, 128, 0));
    QCOMPARE(scope->plot->graphs[2]->colour, QColor(255, 0, 255));
    // A colour change sets the plot up again and sends the masks.
    rig.core->clear();
    scope->colors[8 + 7]->setCurrentText(QStringLiteral("cyan"));
    QCOMPARE(scope->plot->graphs[2]->colour, QColor(0, 255, 255));
    QCOMPARE(rig.scopeWrites(), (ScopeRecords{{27, 0b11, 100}, {29, 0b10000000, 0}}));

    rig.host->accept();
    QCOMPARE(rig.attribute(QX5Scope::ItemName, "colors"),
             QStringLiteral(";green;blue;") + QString(";").repeated(12) + "cyan;");
    QCOMPARE(rig.attribute(QX5Scope::ItemName, "zoom"), QStringLiteral("500"));
}

void TstQX5Scope::lastBoxUnchecked()
{
    ScopeRig rig;
    QX5Scope *scope = rig.scope;
    QCOMPARE(scope->plot->xRange, qMakePair(0.0, 300.0));
    scope->traceBoxes[9]->click();
    QCOMPARE(scope->plot->xRange, qMakePair(0.0, 500.0));
    scope->plot->xRange = {0.0, 420.0};
    rig.core->clear();
    scope->traceBoxes[9]->click();
    QVERIFY(scope->plot->graphs.isEmpty());
    QCOMPARE(rig.scopeWrites(), (ScopeRecords{{27, 0, 100}, {29, 0, 0}}));
    QCOMPARE(scope->plot->xRange, qMakePair(0.0, 420.0));
    // With no trace chosen a packet has nothing to fill.
    fillScopeBuffers(*scope);
    const std::array<QList<double>, QX5Scope::Traces> before = scope->samples;
    rig.sendSamples({7, 8});
    QCOMPARE(scope->samples, before);
}

void TstQX5Scope::hiddenAndDestroyed()
{
    ScopeRig rig;
    QX5Scope *scope = rig.scope;
    QCOMPARE(qx5scope, scope);
    scope->traceBoxes[0]->click();
    fillScopeBuffers(*scope);
    const std::array<QList<double>, QX5Scope::Traces> before = scope->samples;
    rig.parent->hide();
    rig.sendSamples({321});
    QCOMPARE(scope->samples, before);
    rig.parent->show();
    rig.sendSamples({321});
    QCOMPARE(scope->samples[0].last(), 321.0);

    rig.parent.reset();
    QCOMPARE(qx5scope, nullptr);
    // Reaches no scope (the address sanitizer build watches for the freed one).
    rig.sendSamples({654});
    QCOMPARE(rig.core->getIVariable(1011), 115);
}

void TstQX5Scope::jogButtons_data()
{
    QTest::addColumn<int>("id");
    // The jog started ("axis sign"), empty for none; the axis the release stops, -1 for none.
    QTest::addColumn<QString>("started");
    QTest::addColumn<int>("stopped");
    const char *const axes = "XYZABC";
    for (int axis = 0; axis < 6; ++axis) {
        QTest::addRow("%c+", axes[axis]) << axis << QStringLiteral("%1 1").arg(axis) << axis;
        QTest::addRow("%c-", axes[axis]) << 8 + axis << QStringLiteral("%1 -1").arg(axis) << axis;
    }
    QTest::newRow("U+") << 6 << "" << -1;
    QTest::newRow("V+") << 7 << "" << -1;
    QTest::newRow("U-") << 14 << "" << -1;
    QTest::newRow("V-") << 15 << "" << -1;
}

void TstQX5Scope::jogButtons()
{
    QFETCH(int, id);
    QFETCH(QString, started);
    QFETCH(int, stopped);
    ScopeRig rig;
    auto *button = qobject_cast<KSvgButton *>(rig.scope->jogGroup->button(id));
    QVERIFY(button);
    QCOMPARE(button,
             id < 8 ? rig.scope->plusButtons[size_t(id)] : rig.scope->minusButtons[size_t(id - 8)]);
    // Continuous jogging: a press starts the axis, a release stops it.
    rig.core->setVariable(5522, ZelCNC::JogContinuousMark);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(rig.core->jogs, started.isEmpty() ? QStringList() : QStringList{started});
    // Every axis moving: the release stops the button's axis and no other.
    rig.core->jogVelocities.fill(7);
    QTest::mouseRelease(button, Qt::LeftButton);
    for (int axis = 0; axis < 8; ++axis)
        QCOMPARE(rig.core->jogVelocities[size_t(axis)], axis == stopped ? 0 : 7);
}

void TstQX5Scope::servoButtons()
{
    ScopeRig rig;
    QTest::mousePress(rig.scope->servoOn, Qt::LeftButton);
    QTest::mouseRelease(rig.scope->servoOn, Qt::LeftButton);
    QCOMPARE(rig.core->servo, QStringList{"on"});
    QTest::mousePress(rig.scope->servoOff, Qt::LeftButton);
    QCOMPARE(rig.core->servo, (QStringList{"on", "off"}));
    QVERIFY(rig.core->jogs.isEmpty());
}

ZEL_TEST(TstQX5Scope)
#include "tst_qx5scope.moc"
