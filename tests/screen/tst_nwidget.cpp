#include <screen/hmistyle.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The styled plain widgets: the interface style sheet applied when they are made, and the
// widget's style-sheet background painted.
class TstNWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void widgetPaintsItsStyleSheetBackground();
    void labelsTakeTheStyleSheet();
};

void TstNWidget::cleanup()
{
    HMIStyle.clear();
}

void TstNWidget::widgetPaintsItsStyleSheetBackground()
{
    HMIStyle = "NWidget { background-color: #ff0000; }";
    NWidget widget;
    QCOMPARE(widget.styleSheet(), HMIStyle);
    QCOMPARE(widget.focusPolicy(), Qt::NoFocus);
    QVERIFY(!widget.built);
    widget.resize(20, 10);
    const QImage image = widget.grab().toImage();
    QCOMPARE(image.pixelColor(10, 5), QColor(255, 0, 0));

    // The style sheet is read when the widget is made.
    HMIStyle = "NWidget { background-color: #0000ff; }";
    QCOMPARE(widget.grab().toImage().pixelColor(10, 5), QColor(255, 0, 0));
}

void TstNWidget::labelsTakeTheStyleSheet()
{
    HMIStyle = "SLabel { color: #00ff00; }";
    SLabel plain;
    SLabel titled("Feed", nullptr);
    QCOMPARE(plain.styleSheet(), HMIStyle);
    QCOMPARE(titled.styleSheet(), HMIStyle);
    QCOMPARE(titled.text(), QString("Feed"));
    titled.ensurePolished();
    QCOMPARE(titled.palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

ZEL_TEST(TstNWidget)
#include "tst_nwidget.moc"
