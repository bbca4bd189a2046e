// The value display on a core object whose items come from a small screen fixture: the inner
// widgets of each kind, the update rules of setValue with the display clock set by the test,
// the number composition, the sources of updateValue, the edit targets, the slider, the option
// lists, the spin buttons, the LED frames, the flexible layout, screen editing and the binding
// to the item.
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/version.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <screen/k2display.h>
#include <screen/kcombobox.h>
#include <screen/kdisplay.h>
#include <screen/keditxmlitem.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/zelscreenengine.h>
#include <support/logcapture.h>
#include <support/xmlfixture.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

// The core object with the pendant override sends counted.
class DisplayCore : public ZelCNC
{
public:
    // Counts each call before handing it to the base class, so the normal sending still takes
    // place and a test can read how often it was asked for.
    void sendHardPendantOverspeed() override
    {
        ++pendantOverrides;
        ZelCNC::sendHardPendantOverspeed();
    }
    int pendantOverrides = 0;
};

// Whether the widget is in the layout or one nested in it.
bool inLayout(QLayout *layout, QWidget *w)
{
    // Ends the recursion too: an entry that holds a widget or a spacer has no nested layout, and
    // QLayoutItem::layout() returns null for it.
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *entry = layout->itemAt(i);
        if (entry->widget() == w || inLayout(entry->layout(), w))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data
// table, so every row starts from a fresh core, screen engine and panel. State kept in globals has
// to be put back by hand in cleanup().
class TstKDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void innerWidgetsByKind_data();
    void innerWidgetsByKind();
    void unknownKind();
    void deviationAndZero();
    void restingValueShows();
    void throttle();
    void composition_data();
    void composition();
    void progressBar_data();
    void progressBar();
    void updateValue_data();
    void updateValue();
    void editGVariable();
    void editClampedTarget();
    void editTwoValueLabel();
    void editJogOverspeed();
    void comboBoxChoice();
    void sliders();
    void optionLists();
    void spinButtons();
    void leds();
    void labelAlignment();
    void flexibleResize();
    void screenEditing();
    void versionText();
    void destroyedDisplayIsUnbound();

private:
    KXmlItem *item(const QString &name);
    // A display of the named item on the shown panel, its clock at `now`.
    KDisplay *display(const QString &name);

    // The displays on the panel point at items of this core object, so it has to outlive m_panel.
    // cleanup() resets them in that order, and the declaration order gives the same on
    // destruction.
    std::unique_ptr<DisplayCore> m_cnc;
    std::unique_ptr<ZelScreenEngine> m_screens;
    std::unique_ptr<QWidget> m_panel;
    ZelGuiNeighbours m_previous;
    QTemporaryDir m_scratch;
    // Milliseconds. The clock set in display() reads this member at each call, so a test moves
    // time just by assigning it.
    qint64 m_now = 0;
};

void TstKDisplay::init()
{
    m_cnc = std::make_unique<DisplayCore>();
    m_screens = std::make_unique<ZelScreenEngine>();
    ZelGuiNeighbours gui;
    gui.dialogs = m_screens.get();
    gui.views = m_screens.get();
    gui.screens = m_screens.get();
    // The former neighbours are kept because the setting is global; cleanup() puts them back.
    m_previous = setZelGuiNeighbours(gui);
    QVERIFY(parseXmlFile(QStringLiteral(ZEL_TEST_DATA "/displays.xml"),
                         [&](QXmlStreamReader &reader, const QString &) {
                             m_cnc->parseSettings(reader, m_cnc->registry().variablesDocument(),
                                                  m_scratch.filePath("displays.xml"),
                                                  &m_cnc->configItems);
                         }));
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(400, 300);
    // The panel is shown before any display is made, since a child's show() makes it visible only
    // when its parent is visible, and a hidden display does not refresh its text.
    m_panel->show();
    m_now = 0;
}

void TstKDisplay::cleanup()
{
    // The editor popup is a global that a test may leave open, for instance when a check fails
    // halfway. Deleting null is harmless, so tests that never opened it need no special case.
    delete EditXmlPopup;
    EditXmlPopup = nullptr;
    is_xml_editable = false;
    // The panel goes first because destroying a display unbinds it from its item, which must still
    // exist. The screen engine goes last, after the global neighbours have stopped pointing at it.
    m_panel.reset();
    m_cnc.reset();
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    KDisplayList.clear();
}

// Gives null after the warning when the fixture has no such item; the warning then names the
// culprit ahead of whatever fails in the caller.
KXmlItem *TstKDisplay::item(const QString &name)
{
    KXmlItem *found = m_cnc->getItem(name);
    if (!found)
        qWarning() << "no fixture item" << name;
    return found;
}

KDisplay *TstKDisplay::display(const QString &name)
{
    // The panel is the parent and owns the display, so tests never delete it and it lives until
    // cleanup().
    auto *d = new KDisplay(m_panel.get(), item(name));
    // The clock is replaced before the timer is started, so that the start time is also taken from
    // m_now and not from another time base.
    d->updateTimer.clock = [this] { return m_now; };
    d->updateTimer.start();
    // The drag in screenEditing() counts on this origin when it checks the resulting position.
    d->move(0, 0);
    d->show();
    return d;
}

// The expected names must stand in the order in which innerWidgetsByKind() tests the pointers:
// caption, value, image, left, right, slider, bar, combo.
void TstKDisplay::innerWidgetsByKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("widgets");
    QTest::newRow("display") << QString("display-number") << QString("value");
    QTest::newRow("kdisplay") << QString("display-cnc-gvariable-7001") << QString("value");
    QTest::newRow("radio2-display") << QString("display-mode") << QString("value");
    QTest::newRow("led") << QString("display-led") << QString("image");
    QTest::newRow("kspinbox") << QString("display-spin") << QString("value left right");
    QTest::newRow("kspinbox2") << QString("display-pair") << QString("value left right");
    QTest::newRow("combo-numpad") << QString("display-pick") << QString("value right");
    QTest::newRow("kcombobox") << QString("display-choice") << QString("combo");
    QTest::newRow("hot-slider") << QString("$feedlink") << QString("slider");
    QTest::newRow("progress-bar") << QString("display-bar") << QString("bar");
    QTest::newRow("label") << QString("display-caption") << QString("caption");
    QTest::newRow("flexible display with caption")
        << QString("display-flex") << QString("caption value");
}

void TstKDisplay::innerWidgetsByKind()
{
    QFETCH(QString, name);
    QFETCH(QString, widgets);
    KDisplay *d = display(name);
    QStringList built;
    if (d->caption)
        built << "caption";
    if (d->valueLabel)
        built << "value";
    if (d->imageDisplay)
        built << "image";
    if (d->leftButton)
        built << "left";
    if (d->rightButton)
        built << "right";
    if (d->slider)
        built << "slider";
    if (d->progressBar)
        built << "bar";
    if (d->comboBox)
        built << "combo";
    // Comparing the joined list catches a surplus widget as well as a lacking one.
    QCOMPARE(built.join(' '), widgets);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(d->item->Display, static_cast<KDisplayBase *>(d));
    // Every inner widget is laid out.
    // Every inner widget is laid out, once more after updateView; the combo box stays where
    // it is.
    for (int pass = 0; pass < 2; ++pass) {
        // Direct children only: a compound widget such as a combo box has children of its own,
        // which this layout does not manage.
        for (QWidget *w : d->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(w == d->comboBox || inLayout(d->layout(), w), w->metaObject()->className());
        LogCapture log;
        // The first pass checks the layout from construction, the second the one updateView()
        // leaves behind. Qt logs the text looked for below when a widget that has a layout is
        // given another.
        d->updateView();
        QVERIFY(!log.contains("which already has a layout"));
    }
}

void TstKDisplay::unknownKind()
{
    // The capture has to exist before the display, because the warning comes while the display is
    // being built.
    LogCapture log;
    KDisplay *d = display("display-odd");
    QVERIFY(log.contains("(1)KDisplay::Unrecognized type:"));
    const QString line = log.lines().filter("Unrecognized type").first();
    for (const char *part : {"display-odd", "info", "panel", "1;2"})
        QVERIFY2(line.contains(part), part);
    // Only its caption, laid out.
    QCOMPARE(d->findChildren<QWidget *>(), QList<QWidget *>{d->caption});
    QCOMPARE(d->caption->text(), QStringLiteral("Odd"));
    QVERIFY(inLayout(d->layout(), d->caption));
    // With no widget to show it, the value must still be stored.
    d->setValue(4, true);
    QCOMPARE(d->value, 4.0);
}

void TstKDisplay::deviationAndZero()
{
    KDisplay *d = display("display-slow");
    // The clock moves a full second between the unforced updates here, so that the deviation and
    // not the throttle decides.
    m_now = 1000;
    d->setValue(5, false);
    QCOMPARE(d->ktext(), QStringLiteral("5"));
    m_now = 2000;
    d->setValue(5.6, false);
    QCOMPARE(d->ktext(), QStringLiteral("6"));
    m_now = 3000;
    // 5.65 is only 0.05 away from the stored 5.6, so it is dropped and the stored value stays as
    // it was.
    d->setValue(5.65, false);
    QCOMPARE(d->value, 5.6);
    // Forced, so it is taken whatever the deviation; it sets up a stored value close to zero.
    d->setValue(0.05, true);
    QCOMPARE(d->ktext(), QStringLiteral("0"));
    m_now = 4000;
    // 0.05 away from the stored value and refused. The change to 0 below is just as small, yet is
    // accepted, which shows that zero is treated apart.
    d->setValue(0.1, false);
    QCOMPARE(d->value, 0.05);
    // Closer than the deviation, but a change to zero.
    m_now = 5000;
    d->setValue(0, false);
    QCOMPARE(d->value, 0.0);
}

// A position display of the default deviation 0.1 on 0.01 mm jog steps: the refresh offers
// the value every tick, and a value that has stopped changing is shown, however small its
// change; a moving value under the deviation still waits.
void TstKDisplay::restingValueShows()
{
    KDisplay *d = display("display-position");
    // The steps below are 0.01, a tenth of this deviation, so none of them could show by its size
    // alone.
    QCOMPARE(d->tolerance, 0.1);
    m_now = 1000;
    d->setValue(10, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.000"));
    // The first step under way, then at rest on the next tick.
    m_now = 1128;
    d->setValue(10.004, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.000"));
    m_now = 1256;
    // The offer differs from the previous one, 10.004, so the value still counts as moving.
    d->setValue(10.01, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.000"));
    m_now = 1384;
    // The same value offered twice running counts as at rest and is shown, although it is only
    // 0.01 from the 10.000 on display.
    d->setValue(10.01, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.010"));
    // The second step; at rest inside the throttle's period it shows on the tick after.
    m_now = 1512;
    d->setValue(10.02, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.010"));
    m_now = 1550;
    // Repeated, but only 38 ms after the offer at 1512, so it has to wait. The offer at 1678 comes
    // 128 ms later and gets through.
    d->setValue(10.02, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.010"));
    m_now = 1678;
    d->setValue(10.02, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.020"));
    QCOMPARE(d->value, 10.02);
    // The end of a job under the deviation: 10.065 shown, the machine at rest on 10.000.
    m_now = 2000;
    // Forced, to put a value on display that lies 0.065 from the coming rest position, which is
    // under the deviation of 0.1.
    d->setValue(10.065, true);
    m_now = 2128;
    // The first offer of 10.0 differs from the value before it and waits; the second, one tick
    // later, repeats it and is shown. Without the rest rule the display would stay at 10.065.
    d->setValue(10.0, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.065"));
    m_now = 2256;
    d->setValue(10.0, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.000"));
    // Once shown, the same value changes nothing.
    m_now = 2384;
    d->setValue(10.0, false);
    QCOMPARE(d->ktext(), QStringLiteral("10.000"));
}

void TstKDisplay::throttle()
{
    KDisplay *d = display("display-slow");
    m_now = 1000;
    d->setValue(1, false);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("1"));
    m_now = 1030;
    // 30 ms after the accepted update. The step of 1 is the same size as a later accepted one is
    // from its predecessor's text, so time is what stops it; the stored value stays behind as
    // well.
    d->setValue(2, false);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("1"));
    QCOMPARE(d->value, 1.0);
    // The dropped update left the clock running from 1000.
    m_now = 1100;
    // 100 ms after the update at 1000. Had the dropped offer restarted the clock, only 70 ms would
    // have passed.
    d->setValue(3, false);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("3"));
    m_now = 1110;
    // A forced update ignores the throttle, here just 10 ms after the last one.
    d->setValue(4, true);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("4"));

    // The response period of the core object.
    m_cnc->display_response_period = 20;
    // 30 ms after the last update, the same gap that was too short at 1030; with the period at 20
    // it is long enough.
    m_now = 1140;
    d->setValue(8, false);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("8"));
}

void TstKDisplay::composition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // (x + 0.5) * 2, rounded halves up.
    QTest::newRow("%d K 2 offset 0.5") << "display-number" << 3.2 << "X=7 mm";
    // (-3 + 0.5) * 2 = -5: the offset is added before the factor is applied. The other order would
    // give -5.5.
    QTest::newRow("%d negative") << "display-number" << -3.0 << "X=-5 mm";
    // (0.75 + 0.5) * 2 = 2.5, a tie that goes up to 3; rounding to even would give 2.
    QTest::newRow("%d half") << "display-number" << 0.75 << "X=3 mm";
    // 0.125 is exact in binary, so this is a true tie. Rounding to even, as printf commonly does,
    // would give 0.12.
    QTest::newRow("%1.2f halves away from zero") << "display-fixed" << 0.125 << "0.13";
    // The mirror case: rounding halves upwards would give -0.12 here, so the sign must not change
    // the size of the result.
    QTest::newRow("%1.2f negative") << "display-fixed" << -0.125 << "-0.13";
    QTest::newRow("no format") << "display-noformat" << 1.5 << "1.500000";
}

void TstKDisplay::composition()
{
    QFETCH(QString, name);
    QFETCH(double, x);
    QFETCH(QString, text);
    LogCapture log;
    KDisplay *d = display(name);
    d->setValue(x, true);
    QCOMPARE(d->ktext(), text);
    QCOMPARE(d->valueLabel->text(), text);
    // Checked in both directions: the complaint must appear for the item without a format and must
    // not appear for the others.
    QCOMPARE(log.contains("Format field is empty for item"), name == "display-noformat");
}

void TstKDisplay::progressBar_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("shown");
    QTest::newRow("scaled and rounded") << 10.3 << 21;
    QTest::newRow("above the range") << 70.0 << 100;
    QTest::newRow("below the range") << -5.0 << 0;
    // Converting a double outside the range of int is undefined in C++, so the limits must be
    // applied before the conversion. These two rows would expose the wrong order.
    QTest::newRow("beyond the int range") << 1e300 << 100;
    QTest::newRow("below the int range") << -1e300 << 0;
}

void TstKDisplay::progressBar()
{
    QFETCH(double, x);
    QFETCH(int, shown);
    KDisplay *d = display("display-bar");
    QCOMPARE(d->progressBar->maximum(), 100);
    // QProgressBar replaces %v with the value; the last percent sign stays as text.
    QCOMPARE(d->progressBar->format(), QStringLiteral("P%v%"));
    QCOMPARE(d->progressBar->size(), QSize(120, 16));
    d->setValue(x, true);
    QCOMPARE(d->progressBar->value(), shown);
}

void TstKDisplay::updateValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("text");
    QTest::newRow("display-gvariable-") << "display-gvariable-5523" << true << "7";
    QTest::newRow("display-cnc-gvariable:") << "display-cnc-gvariable:12" << true << "3";
    // The number after 0x is read as hexadecimal: 0x10 is 16, the variable that updateValue() sets
    // to 9.
    QTest::newRow("display-cnc-gvariable-0x") << "display-cnc-gvariable-0x10" << true << "9";
    QTest::newRow("string variable") << "display-svariable-3" << true << "abc";
    QTest::newRow("motion overspeed") << "display-motion-overspeed" << true << "120";
    // A display name whose target does not exist still counts as found and shows -1, unlike the
    // next row, whose name lacks the display form and leaves the text empty.
    QTest::newRow("missing item") << "display-foo" << true << "-1";
    QTest::newRow("not a display name") << "speed" << false << "";
}

void TstKDisplay::updateValue()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, text);
    m_cnc->setGVariable(5523, 7);
    m_cnc->setGVariable(12, 3);
    m_cnc->setGVariable(16, 9);
    m_cnc->setSVariable(3, "abc");
    // Built directly and not through display(), which would show it: the explicit updateValue()
    // below has to be tested on a display that is still hidden.
    auto *d = new KDisplay(m_panel.get(), item(name));
    QCOMPARE(d->updateValue(), found);
    QCOMPARE(d->ktext(), text);
    // Shown, the display pulls the value itself.
    d->setText(QString());
    // The text was blanked just before, so whatever the label holds now must have come from
    // showing the display.
    d->show();
    if (found)
        QCOMPARE(d->valueLabel->text(), text);
}

void TstKDisplay::editGVariable()
{
    KDisplay *d = display("display-cnc-gvariable-7001");
    QSignalSpy changed(d, &KDisplay::signalValueChanged);
    // The entered text is in displayed units and is converted back before it is written: 12.5
    // becomes 1.25 here, and 30 becomes 3 below.
    d->validateData("12.5");
    QCOMPARE(m_cnc->getFVariable(7001), 1.25);
    QCOMPARE(changed.count(), 1);
    // The same value again changes nothing; a text that is no number is ignored.
    d->validateData("12.5");
    d->validateData("twelve");
    QCOMPARE(m_cnc->getFVariable(7001), 1.25);
    QCOMPARE(changed.count(), 1);
    // The value label's entered text reaches the display.
    emit d->valueLabel->dataChanged("30");
    QCOMPARE(m_cnc->getFVariable(7001), 3.0);
    QCOMPARE(changed.count(), 2);
}

void TstKDisplay::editClampedTarget()
{
    KDisplay *d = display("display-limited-edit");
    QSignalSpy changed(d, &KDisplay::signalValueChanged);
    // The item's upper limit wins: 80 is stored as 50, and the label shows the stored value, not
    // the typed one. The correction does not raise a second signal.
    d->validateData("80");
    QCOMPARE(item("limited")->Value, 50.0);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("50"));
    QCOMPARE(changed.count(), 1);
}

// The two-value label's entered text goes to the display's edit, which keeps it when the item
// names no target.
void TstKDisplay::editTwoValueLabel()
{
    KDisplay *d = display("display-pair");
    // Makes sure the fixture gives the two-value label, since the test is about that class passing
    // its entered text on.
    QVERIFY(qobject_cast<K2Display *>(d->valueLabel));
    QSignalSpy changed(d, &KDisplay::signalValueChanged);
    // Nothing is left after the prefix, so the edit has no item or variable to write to and the
    // display keeps the value itself.
    d->item->setAttribute("name", "display-");
    emit d->valueLabel->dataChanged("4");
    QCOMPARE(d->value, 4.0);
    QCOMPARE(d->ktext(), QStringLiteral("4"));
    QCOMPARE(changed.count(), 1);
}

void TstKDisplay::editJogOverspeed()
{
    KDisplay *d = display("display-jog");
    d->validateData("150");
    QCOMPARE(m_cnc->getFVariable(7074), 150.0);
    // Written without the G-variable's own effects, which send the override too.
    QCOMPARE(m_cnc->pendantOverrides, 1);
}

// The combo box of a display is the bound combo box of its item: the choices of its list.
void TstKDisplay::comboBoxChoice()
{
    KDisplay *d = display("display-choice");
    QVERIFY(d->comboBox);
    QCOMPARE(d->comboBox->count(), 3);
    QCOMPARE(d->comboBox->itemText(0), QStringLiteral("Plasma"));
    QCOMPARE(d->comboBox->itemText(2), QStringLiteral("Laser"));
    QCOMPARE(d->comboBox->item, item("display-choice"));
}

void TstKDisplay::sliders()
{
    // Listens from before the first slider is made, so the count of 1 further down also shows that
    // neither the G-variable write nor the setting up of the linked slider raises this signal.
    QSignalSpy changed(m_cnc.get(), &ZelCNC::itemValueChanged);
    KDisplay *g = display("$cnc-gvariable-7074");
    QCOMPARE(g->sliderTarget, 1);
    QCOMPARE(g->sliderGVariable, 7074);
    QVERIFY(g->slider->focusPolicy() == Qt::NoFocus);
    // QSlider emits valueChanged for a position set by code too, so this takes the same path as a
    // drag.
    g->slider->setValue(80);
    QCOMPARE(m_cnc->getFVariable(7074), 80.0);

    KDisplay *linked = display("$feedlink");
    QCOMPARE(linked->slider->minimum(), 200);
    QCOMPARE(linked->slider->maximum(), 2000);
    QCOMPARE(linked->slider->value(), 500);
    // The name after the dollar sign picks the linked item, whose range and value set up the
    // slider.
    QCOMPARE(linked->item->ISlot, item("feedlink"));
    linked->slider->setValue(900);
    QCOMPARE(item("feedlink")->Value, 900.0);
    QCOMPARE(changed.count(), 1);

    // K 2: the item's 10..100 at 50 shows as 20..200 at 100; a position writes half of it.
    KDisplay *scaled = display("$feedrange");
    QCOMPARE(scaled->slider->minimum(), 20);
    QCOMPARE(scaled->slider->maximum(), 200);
    QCOMPARE(scaled->slider->value(), 100);
    // The position is divided by the factor on its way back: 150 / 2 = 75.
    scaled->slider->setValue(150);
    QCOMPARE(item("feedrange")->Value, 75.0);
}

void TstKDisplay::optionLists()
{
    KDisplay *sized = display("display-mode");
    QCOMPARE(sized->valueLabel->fontPixelSize, 20);
    sized->setValue(1, true);
    QCOMPARE(sized->valueLabel->text(), QStringLiteral("High"));
    // The second option has a font size of its own; going back to the first must restore 20, not
    // leave 30 behind.
    QCOMPARE(sized->valueLabel->font().pixelSize(), 30);
    sized->setValue(0, true);
    QCOMPARE(sized->valueLabel->text(), QStringLiteral("Low"));
    QCOMPARE(sized->valueLabel->font().pixelSize(), 20);
    // Hidden, it keeps its text.
    sized->hide();
    // Forcing overrides the deviation and the throttle but does not make a hidden display redraw
    // its label.
    sized->setValue(1, true);
    QCOMPARE(sized->valueLabel->text(), QStringLiteral("Low"));

    KDisplay *onOff = display("display-onoff");
    QCOMPARE(onOff->formatKind, int(KDisplay::format_list));
    QCOMPARE(onOff->kind, int(KXmlItem::show_radiodisplay));
    onOff->setValue(0, true);
    QCOMPARE(onOff->valueLabel->text(), QStringLiteral("Off"));
    onOff->setValue(1, true);
    QCOMPARE(onOff->valueLabel->text(), QStringLiteral("On"));

    // Its last text ends in "d": an integer format without a conversion, shown as it stands.
    KDisplay *valve = display("display-valve");
    // With no conversion in the text there is no place for the number, so the value 1 leaves the
    // label unchanged.
    QCOMPARE(valve->formatKind, int(KDisplay::format_integer));
    valve->setValue(1, true);
    QCOMPARE(valve->valueLabel->text(), QStringLiteral("Open;Closed"));
}

void TstKDisplay::spinButtons()
{
    LogCapture log;
    KDisplay *d = display("display-spin");
    QVERIFY(log.contains("SpinBox Item: images format error:"));
    // After the complaint about the images the buttons still get usable skins, and their size
    // stays square.
    QCOMPARE(d->leftButton->getSkin(), QStringLiteral("player-play-back"));
    QCOMPARE(d->rightButton->getSkin(), QStringLiteral("player-play"));
    QCOMPARE(d->leftButton->size(), QSize(30, 30));
    QCOMPARE(d->rightButton->size(), QSize(30, 30));
    QCOMPARE(d->valueLabel->height(), 30);
    d->setValue(7, true);
    QCOMPARE(d->valueLabel->text(), QStringLiteral("7"));
    // Laid out left to right: button, value, button.
    QVERIFY(d->leftButton->x() < d->valueLabel->x());
    QVERIFY(d->valueLabel->x() < d->rightButton->x());
}

void TstKDisplay::leds()
{
    KDisplay *cyan = display("display-led");
    // The index in this list is the frame number: 0 for the value 0, 1 for the value 1.
    const QList<KSvgPixmapCache *> &frames = cyan->imageDisplay->framePictures();
    QCOMPARE(frames.size(), 2);
    QVERIFY(frames.at(0)->imageName().endsWith("led_square_gray.svg") ||
            frames.at(0)->skinName().endsWith("led_square_gray.svg"));
    QVERIFY(frames.at(1)->imageName().endsWith("led_square_red.svg") ||
            frames.at(1)->skinName().endsWith("led_square_red.svg"));
    QCOMPARE(cyan->imageDisplay->size(), QSize(20, 20));
    // The clock stands still at 0 through both unforced updates, so the frame must change without
    // waiting for the response period.
    cyan->setValue(1, false);
    QCOMPARE(cyan->imageDisplay->frameIndex(), 1);
    cyan->setValue(0, false);
    QCOMPARE(cyan->imageDisplay->frameIndex(), 0);

    KDisplay *square = display("display-led-high");
    QCOMPARE(square->imageDisplay->size(), QSize(24, 24));
}

void TstKDisplay::labelAlignment()
{
    KDisplay *d = display("display-caption");
    QCOMPARE(d->caption->text(), QStringLiteral("Caption"));
    QCOMPARE(int(d->caption->alignment()), int(Qt::AlignCenter));
    // Construction leaves the caption centred; the alignment from the item takes effect only with
    // updateView().
    d->updateView();
    QCOMPARE(int(d->caption->alignment()), int(Qt::AlignLeft));
}

void TstKDisplay::flexibleResize()
{
    KDisplay *d = display("display-flex");
    // The width is shared 60 to 40 between value and caption: 100 gives 60 and 40, 200 gives 120
    // and 80. Both take the full height.
    d->resize(100, 30);
    QCOMPARE(d->valueLabel->minimumSize(), QSize(60, 30));
    QCOMPARE(d->caption->minimumSize(), QSize(40, 30));
    d->resize(200, 60);
    QCOMPARE(d->valueLabel->minimumSize(), QSize(120, 60));
    // Minimum and maximum are equal, so the layout cannot stretch or shrink the label away from
    // its share.
    QCOMPARE(d->valueLabel->maximumSize(), QSize(120, 60));
    QCOMPARE(d->caption->minimumSize(), QSize(80, 60));
}

void TstKDisplay::screenEditing()
{
    KDisplay *d = display("display-number");
    d->resize(100, 30);
    // Has to be set before the press, as this flag turns screen editing on. It is global, and
    // cleanup() clears it.
    is_xml_editable = true;
    QTest::mousePress(d, Qt::RightButton, {}, QPoint(5, 5));
    auto *editor = qobject_cast<KEditXmlItem *>(EditXmlPopup);
    QVERIFY(editor);
    QCOMPARE(editor->widget(), static_cast<QWidget *>(d));
    QCOMPARE(editor->item(), d->item);
    QCOMPARE(editor->mode(), 1);
    QVERIFY(editor->isVisible());
    // Ends the press that opened the editor, so that the next one starts a drag of its own.
    QTest::mouseRelease(d, Qt::RightButton, {}, QPoint(5, 5));

    // With the editor open, a right press drags.
    QTest::mousePress(d, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(d->pressed);
    // A move event carries no button of its own; the held right button is given in the button
    // state.
    QMouseEvent move(QEvent::MouseMove, QPointF(14, 7), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(d, &move);
    // From (10, 10) to (14, 7) is +4 and -3. The display started at (0, 0), so x becomes 4, while
    // y would be -3 and is held at 0.
    QCOMPARE(editor->xBox->value(), 4);
    QCOMPARE(editor->yBox->value(), 0);
    QCOMPARE(d->item->attribute("position"), QStringLiteral("4;0"));
    QTest::mouseRelease(d, Qt::RightButton, {}, QPoint(14, 7));
    QVERIFY(!d->pressed);

    // A QPointer turns null when its object is destroyed, so the checks below tell a deleted
    // editor from one whose global pointer was merely cleared.
    QPointer<KEditXmlItem> open = editor;
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!EditXmlPopup);
    QVERIFY(!open);
}

void TstKDisplay::versionText()
{
    KDisplay *d = display("display-zelcnc-version");
    QCOMPARE(d->formatKind, int(KDisplay::format_static));
    QCOMPARE(d->ktext(), "Version:" + getVersionN());
    // The text is fixed, so even a forced value must not find its way into it.
    d->setValue(3, true);
    QCOMPARE(d->valueLabel->text(), "Version:" + getVersionN());
}

void TstKDisplay::destroyedDisplayIsUnbound()
{
    KXmlItem *number = item("display-number");
    // A panel of its own, so that the test decides when the displays die; m_panel would keep them
    // until cleanup().
    auto *panel = new QWidget;
    auto *first = new KDisplay(panel, number);
    auto *second = new KDisplay(panel, number);
    // An item has one bound display, and the one made last takes over.
    QCOMPARE(number->Display, static_cast<KDisplayBase *>(second));
    // Only the bound display unbinds.
    delete first;
    QCOMPARE(number->Display, static_cast<KDisplayBase *>(second));
    // Deletes the second display as a child. The first has already removed itself from the panel's
    // children, so it is not deleted twice.
    delete panel;
    QVERIFY(!number->Display);
    // Setting the value with no display bound must work without reaching for the destroyed one.
    number->setValue(12);
    // Takes the name without its display prefix; the value still arrives at the item, replacing
    // 12.
    m_cnc->updateDisplay(QStringLiteral("number"), 4);
    QCOMPARE(number->Value, 4.0);
}

ZEL_TEST(TstKDisplay)
#include "tst_kdisplay.moc"
