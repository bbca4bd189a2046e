/*
 * Builds THCScope panels and checks what reaches the inner ZelScope, the editor widgets and the
 * core object. No panel is handed the core: it finds the ScopeCore that init() has just made, so a
 * test sets the core fields that a panel reads before it builds or shows that panel. Samples
 * arrive through tick(), which makes every trace value depend on an explicit step. Where sends
 * matter, the core's recorded calls are cleared just before the action, so that the list holds
 * that action's traffic alone.
 */
#include "scopecore.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <screen/ksvgbutton.h>
#include <screen/splotwidget.h>
#include <screen/thcscope.h>
#include <screen/zelscope.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The torch-height scope on a core object that keeps its board variable writes and
// height-control sends: the inner scope it builds, its editors over the plot, and the
// parameters written in their order. The sampling timer is fired by the test; a fixed clock
// names the log file.
class TstTHCScope : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultSources();
    void itemSourcesAndOffsets();
    void rangeEditorsSetTheYRange();
    void controlOffsetLiftsTrace2();
    void allButtonTogglesTheEditors();
    void parametersReachTheCoreAndTheController();
    void hiddenItemBuildsHidden();
    void showLogsAndLoadsTheEditors();
    void laterFillPlacesNothingInABoxLayout();
    void layout();

private:
    KXmlItem *makeItem(const QStringList &attributes);
    // Sends the scope an event with its own timer id. sendEvent() delivers synchronously, so the
    // new sample can be compared on the next line, with no event loop and no waiting.
    void tick(ZelScope &scope)
    {
        QTimerEvent event(scope.samplingTimerId());
        QCoreApplication::sendEvent(&scope, &event);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopeCore> m_cnc;
    // Backs the pointer that makeItem() returns. The address stays the same from call to call, and
    // each call overwrites the attributes of the one before.
    KXmlItem m_item;
};

KXmlItem *TstTHCScope::makeItem(const QStringList &attributes)
{
    // Starting from a fresh item keeps attributes of an earlier call, such as hidden or K00, out
    // of this one.
    m_item = KXmlItem();
    setItemAttributes(m_item, attributes);
    return &m_item;
}

void TstTHCScope::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Together with the profile name this gives the profiles/plasma folder in which
    // showLogsAndLoadsTheEditors() expects the log file.
    kglobal.profilesRoot = m_dir->path() + "/profiles";
    kglobal.currentProfile = "plasma";
    // The first day of the month also checks zero padding: it must appear as 01 in the log name.
    ZelScope::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(23, 59, 58)); });
    m_cnc = std::make_unique<ScopeCore>();
}

void TstTHCScope::cleanup()
{
    // The core goes while the directory still exists. The clock is set through a static function
    // and would otherwise stay fixed for whatever runs next in this process.
    m_cnc.reset();
    ZelScope::setClock(nullptr);
    m_dir.reset();
}

void TstTHCScope::defaultSources()
{
    // No item at all and an item with nothing but a name must lead to the same defaults.
    for (KXmlItem *item : {static_cast<KXmlItem *>(nullptr), makeItem({"name=thc"})}) {
        THCScope panel(nullptr, item);
        ZelScope *scope = panel.scope;
        QCOMPARE(scope->parentWidget(), &panel);
        QCOMPARE(scope->name, QString("thcscope"));
        QVERIFY(scope->exclusive);
        QCOMPARE(scope->sampling, 50);
        QCOMPARE(scope->traceCount, 3);
        QCOMPARE(scope->sources.size(), 3);
        QCOMPARE(scope->sources.at(0).code, int(ZelScope::ThcReference));
        QCOMPARE(scope->sources.at(1).code, int(ZelScope::ThcSensor));
        // This source follows variable 8701: controlOffsetLiftsTrace2() writes 10 there and
        // samples 10 on the third trace.
        QCOMPARE(scope->sources.at(2).code, 1008701);
        QCOMPARE(scope->plotWidget()->yRange, qMakePair(0.0, 300.0));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(scope->offset[i], 0.0);
    }
}

void TstTHCScope::itemSourcesAndOffsets()
{
    // Set before the panel is built, because Ky is compared below without a tick in between.
    m_cnc->thc_arc_voltage_kv = 0.25;
    // An expectation as well as a filter: QtTest fails the test if this exact message does not
    // come.
    QTest::ignoreMessage(QtDebugMsg, "UScope->setK0(2,k0); 3.5");
    // Two sources give two traces. K00=x is no number and leaves offset 0 at 0, while K02 is taken
    // although there is no third trace.
    THCScope panel(nullptr, makeItem({"name=thc", "sources=adc0;cnc-gvariable-20", "K00=x",
                                      "K01=-4", "K02=3.5"}));
    ZelScope *scope = panel.scope;
    QCOMPARE(scope->traceCount, 2);
    QCOMPARE(scope->offset[0], 0.0);
    QCOMPARE(scope->offset[1], -4.0);
    QCOMPARE(scope->offset[2], 3.5);
    // The arc-voltage divider scales every trace; the G-variable factor stays 1.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(scope->Ky[i], 0.25);
    QCOMPARE(scope->sources.at(1).factor, 1.0);
}

void TstTHCScope::rangeEditorsSetTheYRange()
{
    THCScope panel(nullptr, nullptr);
    QCOMPARE(panel.minimum->value(), 0);
    QCOMPARE(panel.maximum->value(), 300);
    // setValue() emits its change signal at once, so the plot has its new range when the call
    // returns. The value has to differ from the current one, since a spin box signals nothing for
    // an unchanged value.
    panel.maximum->setValue(150);
    QCOMPARE(panel.scope->plotWidget()->yRange, qMakePair(0.0, 150.0));
    QCOMPARE(panel.scope->top, 150);
    QCOMPARE(panel.scope->bottom, 0);
    panel.minimum->setValue(20);
    QCOMPARE(panel.scope->plotWidget()->yRange, qMakePair(20.0, 150.0));
    // The editors' ranges bound the values.
    panel.maximum->setValue(5000);
    // The spin box clamps 5000 to its maximum of 1000 before the scope gets it.
    QCOMPARE(panel.scope->top, 1000);
}

void TstTHCScope::controlOffsetLiftsTrace2()
{
    zelcnc_hw_t status{};
    status.adc[0] = 200;
    m_cnc->keepBoardStatus(status);
    m_cnc->thc_feedback_source[0] = 16;
    m_cnc->thc_arc_voltage_kv = 0.5;
    m_cnc->setVariable(7229, 300);
    m_cnc->setVariable(8701, 10);
    // K02 is left out, so trace 2 starts with offset 0 and any lift seen later comes from the
    // editor.
    THCScope panel(nullptr, makeItem({"name=thc", "K00=5", "K01=6"}));
    panel.resize(600, 300);
    panel.show();
    ZelScope *scope = panel.scope;
    tick(*scope);
    // round(300 * 0.5) + 5, round(200 * 0.5) + 6, 10 unscaled.
    QCOMPARE(scope->traces[0].last(), 155.0);
    QCOMPARE(scope->traces[1].last(), 106.0);
    QCOMPARE(scope->traces[2].last(), 10.0);

    panel.controlOffset->setValue(40);
    QCOMPARE(scope->offset[2], 40.0);
    // A new offset leaves recorded samples alone. The 10 stays until the next tick, which stores
    // 10 + 40 = 50.
    QCOMPARE(scope->traces[2].last(), 10.0);
    tick(*scope);
    QCOMPARE(scope->traces[2].last(), 50.0);
    QCOMPARE(scope->traces[0].last(), 155.0);
    QCOMPARE(scope->traces[1].last(), 106.0);
}

void TstTHCScope::allButtonTogglesTheEditors()
{
    THCScope panel(nullptr, nullptr);
    panel.resize(600, 300);
    // isVisible() is true only when the ancestors are shown too, so the panel has to be shown
    // before the editors can be checked.
    panel.show();
    const QList<QWidget *> editors{panel.minimum,      panel.maximum,  panel.controlOffset,
                                   panel.proportional, panel.integral, panel.kerfVoltage,
                                   panel.slow,         panel.delay};
    QCOMPARE(panel.labels.size(), 5);
    // A failing QCOMPARE in here returns from the lambda alone; the failure is recorded, but the
    // test function carries on.
    const auto shown = [&](bool visible) {
        for (QWidget *editor : editors)
            QCOMPARE(editor->isVisible(), visible);
        for (QLabel *label : panel.labels)
            QCOMPARE(label->isVisible(), visible);
        QVERIFY(panel.allButton->isVisible());
    };
    shown(true);
    QTest::mouseClick(panel.allButton, Qt::LeftButton);
    shown(false);
    QTest::mouseClick(panel.allButton, Qt::LeftButton);
    shown(true);
    QCOMPARE(panel.allButton->size(), QSize(30, 30));
}

void TstTHCScope::parametersReachTheCoreAndTheController()
{
    const QStringList gains{"thc-pid-proportional-pos", "thc-pid-proportional-neg",
                            "thc-pid-integral-pos", "thc-pid-integral-neg"};
    for (const QString &gain : gains)
        QVERIFY(m_cnc->addItem(gain, 0));
    // The panel is not shown in this test. Showing it would load the editors from the core, as
    // showLogsAndLoadsTheEditors() checks.
    THCScope panel(nullptr, nullptr);
    panel.proportional->setValue(-5);
    panel.integral->setValue(3);
    panel.kerfVoltage->setValue(120);
    panel.slow->setValue(70);
    panel.delay->setValue(1.5);
    // Cleared after the editors are set, so that the lists below hold what updateTHC() sends and
    // nothing the editors may have caused.
    m_cnc->calls.clear();
    m_cnc->writes.clear();
    panel.updateTHC();

    // One editor serves both directions: the single -5 goes to the positive and the negative gain,
    // and the integral and kerf editors double up likewise.
    QCOMPARE(m_cnc->thc_p_pos, -5);
    QCOMPARE(m_cnc->thc_p_neg, -5);
    QCOMPARE(m_cnc->thc_i_pos, 3);
    QCOMPARE(m_cnc->thc_i_neg, 3);
    QCOMPARE(m_cnc->getFVariable(7594), 120.0);
    QCOMPARE(m_cnc->getFVariable(7595), 120.0);
    QCOMPARE(m_cnc->thc_kerf_ref, 120.0);
    QCOMPARE(m_cnc->thc_kerf_diff, 120.0);
    QCOMPARE(m_cnc->thc_low_speed_percent, 70.0);
    QCOMPARE(m_cnc->thc_on_delay, 1.5);
    QCOMPARE(m_cnc->thcEnabled(), 1);

    const KXmlItem *lowSpeed = m_cnc->getItem("thc-low-speed");
    QVERIFY(lowSpeed);
    QCOMPARE(lowSpeed->Value, 70.0);
    const KXmlItem *kerf = m_cnc->getItem("thc-kerf-detection");
    QVERIFY(kerf);
    // The item's Value stays 0; the voltage travels as text in the ref and diff attributes.
    QCOMPARE(kerf->Value, 0.0);
    QCOMPARE(kerf->attribute("ref"), QString("120"));
    QCOMPARE(kerf->attribute("diff"), QString("120"));
    const double gainValues[] = {-5, -5, 3, 3};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(m_cnc->getItem(gains.at(k))->Value, gainValues[k]);
    const KXmlItem *delay = m_cnc->getItem("thc-turn-on-delay");
    QVERIFY(delay);
    QCOMPARE(delay->Value, 1.5);

    // First the kerf detection reference and difference (extended 4253 and 4255 through the
    // mailbox, mask 7) and the enable flag (device 5 variable 1, extended 4240); then device
    // 5, one variable at a time: 16 and 17 the proportional gains, 18 and 19 the integral
    // ones, the 16-bit low half of each; then the three sends, the on delay writing device 5
    // variable 9 and extended 32.
    QCOMPARE(m_cnc->calls,
             (QStringList{"write 7", "write 7", "write 2", "write 7", "write 10000", "write 20000",
                          "write 40000", "write 80000", "sendTHC_OnDelay 1.5", "write 200",
                          "write 7", "sendHControlConfig", "thcConfigure"}));
    // Ten of the thirteen calls are writes. The number in a write call is its mask in hex, one bit
    // per variable: variable 9 is bit 9, hence 200.
    QCOMPARE(m_cnc->writes.size(), 10);
    // The low 16 bits of -5 are 0x10000 - 5 = 0xFFFB.
    const quint16 expected[] = {0xFFFB, 0xFFFB, 3, 3};
    for (int k = 0; k < 4; ++k) {
        // Writes 0 to 3 are the kerf detection and the enable flag, so the gains start at index 4.
        const VariableWrite &write = m_cnc->writes.at(4 + k);
        QVERIFY(write.wellFormed);
        QCOMPARE(write.slave, 5);
        QCOMPARE(write.first, 0);
        // Variable 16 + k is bit 16 + k: k = 0 gives 0x10000 and k = 3 gives 0x80000.
        QCOMPARE(write.mask, quint32(0x10000u << k));
        QCOMPARE(write.values, QVector<quint16>{expected[k]});
    }
    // The on delay in ms: 1.5 s.
    QCOMPARE(m_cnc->writes.at(8).values, QVector<quint16>{1500});
    QCOMPARE(m_cnc->writes.at(9).values, (QVector<quint16>{32, 1500, 0}));
}

void TstTHCScope::hiddenItemBuildsHidden()
{
    // Children of a window: hidden only when hidden explicitly.
    QWidget window;
    QTest::ignoreMessage(QtDebugMsg, "ThcScope---Hidden???");
    THCScope panel(&window, makeItem({"name=thc", "hidden=1"}));
    QVERIFY(panel.isHidden());
    // The attribute hides the panel for 1 but not for the word yes.
    THCScope shown(&window, makeItem({"name=thc", "hidden=yes"}));
    QVERIFY(!shown.isHidden());
    THCScope plain(&window, nullptr);
    QVERIFY(!plain.isHidden());
}

void TstTHCScope::showLogsAndLoadsTheEditors()
{
    // The paired fields get different values, so that the checks below tell which one each editor
    // loads.
    m_cnc->thc_p_pos = 12;
    m_cnc->thc_p_neg = 99;
    m_cnc->thc_i_pos = -3;
    m_cnc->thc_kerf_diff = 99.7;
    m_cnc->thc_kerf_ref = 50;
    m_cnc->thc_low_speed_percent = 42.5;
    m_cnc->thc_on_delay = 2.5;
    THCScope panel(nullptr, nullptr);
    panel.resize(600, 300);
    QVERIFY(!panel.scope->logging);
    // Cleared after construction, so the empty list further down speaks for show() alone.
    m_cnc->calls.clear();
    panel.show();
    QVERIFY(panel.scope->logging);
    QCOMPARE(panel.scope->logFileName(),
             m_dir->path() + "/profiles/plasma/log/thc-log2026-12-01-23-59-58");
    // The editors load the positive gains, 12 and not 99.
    QCOMPARE(panel.proportional->value(), 12);
    QCOMPARE(panel.integral->value(), -3);
    // Taken from the difference, not from the reference of 50, and cut rather than rounded: 99.7
    // becomes 99.
    QCOMPARE(panel.kerfVoltage->value(), 99);
    // This one is rounded: 42.5 becomes 43.
    QCOMPARE(panel.slow->value(), 43);
    QCOMPARE(panel.delay->value(), 2.5);
    // Loading the editors sends nothing.
    QVERIFY(m_cnc->calls.isEmpty());

    tick(*panel.scope);
    tick(*panel.scope);
    // Hiding ends logging and closes the file, so both lines are on disk before it is opened for
    // reading. Each tick wrote one line, and no header is counted.
    panel.hide();
    QVERIFY(!panel.scope->logging);
    QVERIFY(!panel.scope->logFile.isOpen());
    QFile log(panel.scope->logFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("\r\n"), 2);
}

void TstTHCScope::laterFillPlacesNothingInABoxLayout()
{
    // Both items name the panel in widget-name and are in the configuration before it is built, so
    // there is something that fill() could place. The label pointer is not used after the second
    // append, which may move the list's elements.
    auto *label = &(m_cnc->configItems << KXmlItem()).last();
    setItemAttributes(*label, {"name=arc", "type=label", "widget-name=thc-panel"});
    label->Messages << "Arc";
    label->parseAttributes();
    KXmlItem *line = &(m_cnc->configItems << KXmlItem()).last();
    setItemAttributes(*line, {"name=line", "type=inputline", "widget-name=thc-panel"});
    line->parseAttributes();

    THCScope panel(nullptr, makeItem({"name=thc-panel"}));
    // Although an item was passed in, these members keep their unset values.
    QVERIFY(!panel.boxLayout);
    QVERIFY(!panel.item);
    QCOMPARE(panel.id, -1);
    QVERIFY(!panel.exclusive);
    QCOMPARE(panel.baseWidth, 1024);
    QCOMPARE(panel.baseHeight, 768);
    QBoxLayout *layout = qobject_cast<QBoxLayout *>(panel.layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 1);
    // The explicit fill() must leave the layout with the scope as its one entry.
    panel.fill();
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), panel.scope);
}

void TstTHCScope::layout()
{
    THCScope panel(nullptr, nullptr);
    panel.resize(600, 300);
    panel.show();
    QCOMPARE(panel.scope->geometry(), QRect(0, 0, 600, 300));
    // Bottom left corner: 300 less the button's height of 30 gives 270.
    QCOMPARE(panel.allButton->pos(), QPoint(0, 270));
    const int w = panel.minimum->width();
    QCOMPARE(w, 60);
    QCOMPARE(panel.minimum->pos(), QPoint(600 - w, 300 - panel.minimum->height()));
    QCOMPARE(panel.maximum->pos(), QPoint(600 - w, 0));
    // The editor's top edge, not its centre, sits at half the panel height.
    QCOMPARE(panel.controlOffset->pos(), QPoint(600 - w, 150));
    // The five editors stack without gaps, row i starting at i * h, each with its label 60 px to
    // the left in the same row.
    const int h = panel.proportional->height();
    const QList<QWidget *> parameters{panel.proportional, panel.integral, panel.kerfVoltage,
                                      panel.slow, panel.delay};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(parameters.at(i)->pos(), QPoint(460, i * h));
        QCOMPARE(panel.labels.at(i)->pos(), QPoint(400, i * h));
    }
    QCOMPARE(panel.labels.at(2)->text(), QString("^ U"));
    // 75 is the value of QFont::Bold on the 0 to 99 weight scale.
    QCOMPARE(panel.labels.at(0)->font().weight(), 75);
    QCOMPARE(panel.labels.at(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(panel.delay->decimals(), 1);
    QCOMPARE(panel.delay->minimum(), 0.1);
    QCOMPARE(panel.delay->maximum(), 5.0);
    QCOMPARE(panel.proportional->minimum(), -10000);
    QCOMPARE(panel.integral->maximum(), 10);
    QCOMPARE(panel.kerfVoltage->maximum(), 100000);
    QCOMPARE(panel.slow->maximum(), 300);
}

ZEL_TEST(TstTHCScope)
#include "tst_thcscope.moc"
