#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <measure/wizards/k2tabflatbedcorrection.h>
#include <measure/wizards/kflatbedcorrection.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <support/devicerig.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QtTest>
#include <memory>

// The flatbed correction page on a core object that records its direct runs and whose run
// state the test sets, with the real correction object: what accept stores and init loads
// back (into the page and the correction object), the automatic run's steps, measured points
// picked up by the refresh timer, the lowest and highest point, and the jog keys.
class TstK2TabFlatbedCorrection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storedPageLoadsBack();
    void atMostThreeHundredPointsStored();
    void textThatIsNoNumberStaysOutOfTheCorrection();
    void automaticRunSteps();
    void automaticRunNeedsNumbersAndAnIdleMachine();
    void confirmationStartsTheRun();
    void measuredPointBecomesARow();
    void measureAndSaveRunsM402WhenIdle();
    void lowestAndHighestPoint();
    void hidingPausesTheRunAndStopEndsIt();
    void jogKeys_data();
    void jogKeys();
    void jogKeyReleases_data();
    void jogKeyReleases();

private:
    K2TabFlatbedCorrection *showPage();
    flatbed_correction_cfg_t &cfg() { return m_cnc->flatbedCorrection()->config(); }
    // The run state back to idle; the next tick starts the next step.
    void endRun() { m_cnc->setRunState(0); }

    class FlatbedCore : public RecordingCore
    {
    public:
        bool directRun(QStringList *lines) override
        {
            runs << *lines;
            if (starts)
                setWorkStatus(1);
            return starts;
        }
        void setRunState(int state) { setWorkStatus(state); }

        bool starts = true;
        QList<QStringList> runs;
    };

    ZelHelperFactories m_previous;
    std::unique_ptr<FlatbedCore> m_cnc;
    std::unique_ptr<K2TabFlatbedCorrection> m_page;
};

namespace
{

// A point row with the given texts.
k2tabflatbedpoint_item_t *flatbedPageRow(K2TabFlatbedCorrection *page, const QString &x,
                                         const QString &y, const QString &z)
{
    k2tabflatbedpoint_item_t *point = page->addPoint();
    point->xEdit->setText(x);
    point->yEdit->setText(y);
    point->zEdit->setText(z);
    return point;
}

QStringList flatbedPageRowTexts(const K2TabFlatbedCorrection *page)
{
    QStringList texts;
    for (const k2tabflatbedpoint_item_t *point : page->points())
        texts << point->xEdit->text() + ' ' + point->yEdit->text() + ' ' + point->zEdit->text();
    return texts;
}

QStringList flatbedPagePoints(const flatbed_correction_cfg_t &cfg)
{
    QStringList texts;
    for (const X3Point &p : cfg.points)
        texts << QStringLiteral("%1 %2 %3").arg(p.x).arg(p.y).arg(p.z);
    return texts;
}

QStringList flatbedPageLevelOne(const MessageCollector &messages)
{
    QStringList texts;
    for (const MessageCollector::Message &m : messages.messages())
        if (m.level == 1)
            texts << m.text;
    return texts;
}

void flatbedPageGrid(K2TabFlatbedCorrection *page, const QString &x0, const QString &x1, int nx,
                     const QString &y0, const QString &y1, int ny)
{
    page->xStart->setText(x0);
    page->xEnd->setText(x1);
    page->xCount->setValue(nx);
    page->yStart->setText(y0);
    page->yEnd->setText(y1);
    page->yCount->setValue(ny);
}

void flatbedPageKey(QWidget *page, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                    bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(page, &event);
}

// A press and a release of a pad button as its signals give them.
void flatbedPagePress(QAbstractButton *button)
{
    emit button->pressed();
}

void flatbedPageRelease(QAbstractButton *button)
{
    emit button->released();
}

} // namespace

void TstK2TabFlatbedCorrection::init()
{
    ZelHelperFactories factories = zelHelperFactories();
    factories.flatbedCorrection = [](ZelCNC *) -> KFlatbedCorrectionBase * {
        return new KFlatbedCorrection;
    };
    m_previous = setZelHelperFactories(factories);
    m_cnc = std::make_unique<FlatbedCore>();
    QVERIFY(m_cnc->flatbedCorrection());
}

void TstK2TabFlatbedCorrection::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    setZelHelperFactories(m_previous);
}

K2TabFlatbedCorrection *TstK2TabFlatbedCorrection::showPage()
{
    m_page = std::make_unique<K2TabFlatbedCorrection>();
    m_page->resize(1000, 700);
    m_page->show();
    return m_page.get();
}

// accept writes the switch, the reference Z (simplified), the grid and the rows as typed, and
// sets the correction object; init brings the same back, discarding rows added since.
void TstK2TabFlatbedCorrection::storedPageLoadsBack()
{
    K2TabFlatbedCorrection *page = showPage();
    QVERIFY(page->points().isEmpty());
    QVERIFY(!cfg().enabled);
    page->enabled->setChecked(true);
    page->referenceZ->setText("  -1.5 ");
    flatbedPageGrid(page, "0", "100", 3, "10", "50", 4);
    flatbedPageRow(page, "1", "2", "3.5");
    flatbedPageRow(page, "10", "20", "-0.25");
    flatbedPageRow(page, "100.5", "0", "0");
    m_cnc->addItem(K2TabFlatbedCorrection::pointItemName(3), 0);
    page->accept();

    KXmlItem *item = m_cnc->getItem("cnc-flatbed-correction-enabled");
    QVERIFY(item);
    QCOMPARE(item->Value, 1.0);
    QCOMPARE(item->attribute("ref-z"), QString("-1.5"));
    QCOMPARE(item->attribute("x-start"), QString("0"));
    QCOMPARE(item->attribute("x-end"), QString("100"));
    QCOMPARE(item->attribute("x-count"), QString("3"));
    QCOMPARE(item->attribute("y-start"), QString("10"));
    QCOMPARE(item->attribute("y-end"), QString("50"));
    QCOMPARE(item->attribute("y-count"), QString("4"));
    QCOMPARE(K2TabFlatbedCorrection::pointItemName(7), QString("cnc-flatbed-correction-point-07"));
    QCOMPARE(K2TabFlatbedCorrection::pointItemName(123),
             QString("cnc-flatbed-correction-point-123"));
    KXmlItem *second = m_cnc->getItem("cnc-flatbed-correction-point-01");
    QVERIFY(second);
    QCOMPARE(second->attribute("x"), QString("10"));
    QCOMPARE(second->attribute("y"), QString("20"));
    QCOMPARE(second->attribute("z"), QString("-0.25"));
    QVERIFY(!m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(3)));
    QVERIFY(cfg().enabled);
    QCOMPARE(cfg().reference_z, -1.5);
    const QStringList stored{"1 2 3.5", "10 20 -0.25", "100.5 0 0"};
    QCOMPARE(flatbedPagePoints(cfg()), stored);

    // Unsaved changes and a correction object changed elsewhere: init reads the items.
    page->enabled->setChecked(false);
    page->referenceZ->setText("7");
    flatbedPageRow(page, "5", "5", "5");
    cfg().enabled = false;
    cfg().reference_z = 9;
    cfg().points.clear();
    flatbedPagePress(page->reloadButton);
    QCOMPARE(flatbedPageRowTexts(page), (QStringList{"1 2 3.5", "10 20 -0.25", "100.5 0 0"}));
    QVERIFY(page->enabled->isChecked());
    QCOMPARE(page->referenceZ->text(), QString("-1.5"));
    QCOMPARE(page->xCount->value(), 3);
    QCOMPARE(page->yCount->value(), 4);
    QVERIFY(cfg().enabled);
    QCOMPARE(cfg().reference_z, -1.5);
    QCOMPARE(flatbedPagePoints(cfg()), stored);

    // Hidden: accept stores nothing.
    page->enabled->setChecked(false);
    page->hide();
    page->accept();
    QCOMPARE(m_cnc->getItem("cnc-flatbed-correction-enabled")->Value, 1.0);
}

// 301 rows: the items 0 to 399 go, 0 to 299 are written, the correction object gets the same
// 300 points, and the operator is told once; init brings 300 rows back.
void TstK2TabFlatbedCorrection::atMostThreeHundredPointsStored()
{
    K2TabFlatbedCorrection *page = showPage();
    m_cnc->addItem(K2TabFlatbedCorrection::pointItemName(399), 0)->setAttribute("z", "1");
    m_cnc->addItem(K2TabFlatbedCorrection::pointItemName(400), 0);
    for (int i = 0; i < 301; ++i)
        flatbedPageRow(page, QString::number(i), "0", QString::number(i % 7));
    MessageCollector messages;
    page->accept();
    QVERIFY(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(299)));
    QCOMPARE(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(299))->attribute("x"),
             QString("299"));
    QVERIFY(!m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(300)));
    QVERIFY(!m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(399)));
    QVERIFY(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(400)));
    QCOMPARE(cfg().points.size(), 300);
    QCOMPARE(cfg().points.last().x, 299.0);
    const QStringList told = flatbedPageLevelOne(messages);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("301"), qPrintable(told.first()));
    page->init();
    QCOMPARE(page->points().size(), 300);
    QCOMPARE(cfg().points.size(), 300);
}

// A text that is not a number is stored as typed, kept out of the correction object (not put
// in as 0) and named to the operator; loading it back shows the row without it.
void TstK2TabFlatbedCorrection::textThatIsNoNumberStaysOutOfTheCorrection()
{
    K2TabFlatbedCorrection *page = showPage();
    flatbedPageRow(page, "1", "1", "2");
    flatbedPageRow(page, "3", "4", "1,5");
    flatbedPageRow(page, "5", "x", "6");
    flatbedPageRow(page, "7", "8", "9");
    MessageCollector messages;
    page->accept();
    QCOMPARE(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(1))->attribute("z"),
             QString("1,5"));
    QCOMPARE(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(2))->attribute("y"),
             QString("x"));
    QCOMPARE(flatbedPagePoints(cfg()), (QStringList{"1 1 2", "7 8 9"}));
    QStringList told = flatbedPageLevelOne(messages);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("rows 2, 3"), qPrintable(told.first()));

    messages.clear();
    page->init();
    QCOMPARE(flatbedPageRowTexts(page), (QStringList{"1 1 2", "3 4 ", "5  6", "7 8 9"}));
    QCOMPARE(flatbedPagePoints(cfg()), (QStringList{"1 1 2", "7 8 9"}));
    told = flatbedPageLevelOne(messages);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("rows 2, 3"), qPrintable(told.first()));
}

// 3 x 2 points over X 0..100 and Y 0..50: a serpentine from X end at Y start, one step per
// idle tick; the rows go first, the progress bar shows while the run lasts.
void TstK2TabFlatbedCorrection::automaticRunSteps()
{
    K2TabFlatbedCorrection *page = showPage();
    flatbedPageRow(page, "1", "1", "1");
    flatbedPageGrid(page, "0", "100", 3, "0", "50", 2);
    m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 0);
    page->measureAuto();
    QVERIFY(page->points().isEmpty());
    QVERIFY(page->measuring());
    QVERIFY(page->progress->isVisible());
    QCOMPARE(page->progress->minimum(), 1);
    QCOMPARE(page->progress->maximum(), 6);
    QCOMPARE(m_cnc->runs.size(), 1);
    QCOMPARE(m_cnc->runs.first(), (QStringList{"G53 G90 G0 X100.000000 Y0.000000", "M402"}));
    QCOMPARE(page->steps().size(), 5);
    // A busy machine holds the next step back; each idle tick starts one.
    for (int step = 2; step <= 6; ++step) {
        endRun();
        QTRY_COMPARE(m_cnc->runs.size(), step);
    }
    const QStringList moves{"X100.000000 Y0.000000", "X50.000000 Y0.000000",
                            "X0.000000 Y0.000000",   "X0.000000 Y50.000000",
                            "X50.000000 Y50.000000", "X100.000000 Y50.000000"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m_cnc->runs.at(i), (QStringList{"G53 G90 G0 " + moves.at(i), "M402"}));
    QVERIFY(page->measuring());
    endRun();
    QTRY_VERIFY(!page->measuring());
    QVERIFY(!page->progress->isVisible());
    QCOMPARE(m_cnc->runs.size(), 6);
}

void TstK2TabFlatbedCorrection::automaticRunNeedsNumbersAndAnIdleMachine()
{
    K2TabFlatbedCorrection *page = showPage();
    flatbedPageRow(page, "1", "1", "1");
    flatbedPageGrid(page, "a", "100", 3, "0", "50", 2);
    page->measureAuto();
    QVERIFY(m_cnc->runs.isEmpty());
    QVERIFY(!page->measuring());
    QCOMPARE(page->points().size(), 1);
    flatbedPageGrid(page, "0", "100", 3, "0", "", 2);
    page->measureAuto();
    QVERIFY(m_cnc->runs.isEmpty());

    flatbedPageGrid(page, "0", "100", 2, "0", "50", 2);
    m_cnc->setRunState(1);
    page->measureAuto();
    page->measureAutoPressed();
    QVERIFY(m_cnc->runs.isEmpty());
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox ||
            KMessageBox::Content_CancelOk.currentBox->isHidden());
    QCOMPARE(page->points().size(), 1);
}

// The question is asked first; OK starts the run.
void TstK2TabFlatbedCorrection::confirmationStartsTheRun()
{
    K2TabFlatbedCorrection *page = showPage();
    flatbedPageGrid(page, "0", "10", 2, "0", "10", 2);
    page->measureAutoPressed();
    KMessageBox *box = KMessageBox::Content_CancelOk.currentBox;
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(),
             QString("\nGenerate Flatbed Auto Measure procedure and run.\n(All previous points "
                     "will be deleted)\nAre you sure?"));
    QVERIFY(m_cnc->runs.isEmpty());
    box->accept();
    QCOMPARE(m_cnc->runs.size(), 1);
    QCOMPARE(m_cnc->runs.first().first(), QString("G53 G90 G0 X10.000000 Y0.000000"));
    // While the run lasts no second one is offered.
    endRun();
    page->measureAutoPressed();
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox ||
            KMessageBox::Content_CancelOk.currentBox == box);
}

// #8170 above 0: the next tick clears it and adds a row of #8171..#8173 rounded to 2
// decimals, which accept stores as shown.
void TstK2TabFlatbedCorrection::measuredPointBecomesARow()
{
    K2TabFlatbedCorrection *page = showPage();
    m_cnc->setGVariable(8171, 10.004);
    m_cnc->setGVariable(8172, -20.5);
    m_cnc->setGVariable(8173, 12.3456);
    m_cnc->setGVariable(5021, 1.23456);
    m_cnc->setGVariable(5023, 2);
    m_cnc->setGVariable(8153, 0.25);
    m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 1);
    QTRY_COMPARE(page->points().size(), 1);
    QCOMPARE(m_cnc->getFVariable(K2TabFlatbedCorrection::MeasuredFlag), 0.0);
    QCOMPARE(flatbedPageRowTexts(page), QStringList{"10.00 -20.50 12.35"});
    QCOMPARE(page->points().first()->z, 12.3456);
    QCOMPARE(page->xPosition->text(), QString("1.235"));
    QCOMPARE(page->zPosition->text(), QString("2.000"));
    QCOMPARE(page->zCorrection->text(), QString("0.250"));
    QCOMPARE(page->zSum->text(), QString("2.250"));
    page->accept();
    QCOMPARE(m_cnc->getItem(K2TabFlatbedCorrection::pointItemName(0))->attribute("z"),
             QString("12.35"));
    QCOMPARE(cfg().points.size(), 1);
    QCOMPARE(cfg().points.first().z, 12.35);
}

void TstK2TabFlatbedCorrection::measureAndSaveRunsM402WhenIdle()
{
    K2TabFlatbedCorrection *page = showPage();
    m_cnc->setRunState(1);
    m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 3);
    page->measureButton->pressed();
    QVERIFY(m_cnc->runs.isEmpty());
    QCOMPARE(m_cnc->getFVariable(K2TabFlatbedCorrection::MeasuredFlag), 3.0);
    // The tick picks that up first; then the machine is idle again.
    QTRY_COMPARE(page->points().size(), 1);
    m_cnc->setRunState(0);
    m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 0.5);
    page->measureButton->pressed();
    QCOMPARE(m_cnc->runs, QList<QStringList>{QStringList{"M402"}});
    QCOMPARE(m_cnc->getFVariable(K2TabFlatbedCorrection::MeasuredFlag), 0.0);
}

// The lowest and highest z over the rows that have numbers (the first of equal ones), their
// positions and the difference; a row removed leaves the labels until the next point.
void TstK2TabFlatbedCorrection::lowestAndHighestPoint()
{
    K2TabFlatbedCorrection *page = showPage();
    // Nothing measured yet: nothing shown.
    flatbedPageRow(page, "1", "1", "1");
    page->updateMinMax();
    QCOMPARE(page->minimum->text(), QString());
    QCOMPARE(page->maximum->text(), QString());
    QCOMPARE(page->deviation->text(), QString());
    page->deletePoint(page->points().first());
    const auto measure = [this, page](double x, double y, double z) {
        const int rows = page->points().size();
        m_cnc->setGVariable(8171, x);
        m_cnc->setGVariable(8172, y);
        m_cnc->setGVariable(8173, z);
        m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 1);
        QTRY_COMPARE(page->points().size(), rows + 1);
    };
    measure(10, 20, 1.5);
    measure(30, 40, -0.75);
    measure(50, 60, 2.25);
    measure(70, 80, -0.75);
    QCOMPARE(page->minimum->text(), QString("-0.75  at (30.00, 40.00)"));
    QCOMPARE(page->maximum->text(), QString("2.25  at (50.00, 60.00)"));
    QCOMPARE(page->deviation->text(), QString("3.00"));
    // A row typed by hand has no numbers and changes nothing.
    flatbedPageRow(page, "0", "0", "-100");
    page->updateMinMax();
    QCOMPARE(page->minimum->text(), QString("-0.75  at (30.00, 40.00)"));
    page->removePoint(page->points().at(1)->removeButton);
    QCOMPARE(page->points().size(), 4);
    QCOMPARE(page->minimum->text(), QString("-0.75  at (30.00, 40.00)"));
    QCOMPARE(page->maximum->text(), QString("2.25  at (50.00, 60.00)"));
    page->updateMinMax();
    QCOMPARE(page->minimum->text(), QString("-0.75  at (70.00, 80.00)"));
    // The remove button as the operator presses it: the press reaches the button group.
    QTest::mousePress(page->points().first()->removeButton, Qt::LeftButton);
    QCOMPARE(page->points().size(), 3);
    QCOMPARE(flatbedPageRowTexts(page).first(), QString("50.00 60.00 2.25"));
}

// Hidden, the page's timer stops, so the run waits; shown again it goes on. Stop ends the run
// and drops its steps, the progress bar stays.
void TstK2TabFlatbedCorrection::hidingPausesTheRunAndStopEndsIt()
{
    K2TabFlatbedCorrection *page = showPage();
    flatbedPageGrid(page, "0", "10", 2, "0", "10", 2);
    page->measureAuto();
    QCOMPARE(m_cnc->runs.size(), 1);
    QVERIFY(page->refreshing());
    page->hide();
    QVERIFY(!page->refreshing());
    endRun();
    m_cnc->setGVariable(K2TabFlatbedCorrection::MeasuredFlag, 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_cnc->runs.size(), 1);
    QVERIFY(page->points().isEmpty());
    page->show();
    QVERIFY(page->refreshing());
    QTRY_COMPARE(m_cnc->runs.size(), 2);
    QCOMPARE(page->points().size(), 1);
    QVERIFY(page->measuring());
    QCOMPARE(page->measuredPoints(), 2);

    const double stops = m_cnc->getFVariable(8011);
    flatbedPagePress(page->stopButton);
    QCOMPARE(m_cnc->getFVariable(8011), stops + 1);
    QVERIFY(!page->measuring());
    QVERIFY(page->steps().isEmpty());
    QCOMPARE(page->measuredPoints(), 0);
    QVERIFY(page->progress->isVisible());
}

void TstK2TabFlatbedCorrection::jogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("hotKey");
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << false << 1;
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << false << 2;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << false << 3;
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << false << 4;
    QTest::newRow("Left alone") << int(Qt::Key_Left) << 0 << false << 0;
    QTest::newRow("Ctrl+Shift+Left")
        << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << 0;
    QTest::newRow("Ctrl+Left repeated")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << true << 0;
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << false << 0;
}

// Only the key the page gives has a direction (1, X-), so a start shows which key it was.
void TstK2TabFlatbedCorrection::jogKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(int, hotKey);
    K2TabFlatbedCorrection *page = showPage();
    for (int hot = 1; hot <= 6; ++hot) {
        m_cnc->jog_key_left = m_cnc->jog_key_right = m_cnc->jog_key_down = m_cnc->jog_key_up =
            m_cnc->jog_key_pgdown = m_cnc->jog_key_pgup = 0;
        int *const keys[] = {&m_cnc->jog_key_left, &m_cnc->jog_key_right,  &m_cnc->jog_key_down,
                             &m_cnc->jog_key_up,   &m_cnc->jog_key_pgdown, &m_cnc->jog_key_pgup};
        *keys[hot - 1] = 1;
        const int before = m_cnc->jogHotStarts;
        flatbedPageKey(page, QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), repeat);
        QCOMPARE(m_cnc->jogHotStarts - before, hot == hotKey ? 1 : 0);
        flatbedPageKey(page, QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
    }
}

void TstK2TabFlatbedCorrection::jogKeyReleases_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("stopKey");
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << false << 1;
    QTest::newRow("Right with Ctrl")
        << int(Qt::Key_Right) << int(Qt::ControlModifier) << false << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << false << 3;
    QTest::newRow("Down with Shift") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << false << 3;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << false << 5;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << false << 5;
    QTest::newRow("Page Up repeated") << int(Qt::Key_PageUp) << 0 << true << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << false << 0;
}

void TstK2TabFlatbedCorrection::jogKeyReleases()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(int, stopKey);
    K2TabFlatbedCorrection *page = showPage();
    m_cnc->lastJogHotStop = 0;
    flatbedPageKey(page, QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), repeat);
    QCOMPARE(m_cnc->lastJogHotStop, stopKey);
    // The pad's buttons stop the same keys.
    m_cnc->lastJogHotStop = 0;
    flatbedPageRelease(page->zPlusButton);
    QCOMPARE(m_cnc->lastJogHotStop, 5);
    flatbedPageRelease(page->leftButton);
    QCOMPARE(m_cnc->lastJogHotStop, 1);
    flatbedPageRelease(page->upButton);
    QCOMPARE(m_cnc->lastJogHotStop, 3);
}

ZEL_TEST(TstK2TabFlatbedCorrection)
#include "tst_k2tabflatbedcorrection.moc"
