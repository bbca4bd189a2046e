// The colour swatch: only a colour Qt reads is shown (filled, named in lower case), a press
// opens the chooser on the background shown and takes a chosen colour, a cancel changes
// nothing.
#include <core/gui/czelcolorcode.h>
#include <settings/kcolorlabel.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QtTest>

namespace
{

// What the chooser of a test was asked and what it answers.
struct SwatchChooserCall {
    int calls = 0;
    QColor initial;
    // Invalid by default, which is what QColorDialog::getColor returns on a cancel, so a test that
    // sets no answer plays a cancelled dialog.
    QColor answer;
};
// Shared between the fake chooser and the test bodies: the chooser lambda captures nothing, so it
// needs this at namespace scope. The tests set the answer before the press and read the call count
// and initial colour after it.
SwatchChooserCall swatchChooser;

// Reads the fill from the palette, not from drawn pixels, so the label need not be shown. The
// group is fixed to Active to be independent of window activation; on a swatch without a colour
// this gives the inherited background.
QColor swatchFill(const KColorLabel &label)
{
    return label.palette().brush(QPalette::Active, label.backgroundRole()).color();
}

} // namespace

class TstKColorLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setColor_data();
    void setColor();
    void invalidKeepsShown();
    void press_data();
    void press();
    void paletteReplaced();
    void textReadable_data();
    void textReadable();
};

// QtTest runs this before every data row, so each row starts with zero calls and a cancelling
// answer, and no real dialog can open and block the run.
void TstKColorLabel::init()
{
    swatchChooser = SwatchChooserCall();
    KColorLabel::chooser = [](const QColor &initial, QWidget *parent, const QString &title,
                              QColorDialog::ColorDialogOptions options) {
        ++swatchChooser.calls;
        swatchChooser.initial = initial;
        // The chooser is a top-level dialog without title or options.
        if (parent || !title.isEmpty() || options)
            return QColor();
        return swatchChooser.answer;
    };
}

// The chooser is a static member and outlives the test, so the real dialog is put back after each
// row, failed ones included.
void TstKColorLabel::cleanup()
{
    KColorLabel::chooser = &QColorDialog::getColor;
}

void TstKColorLabel::setColor_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    QTest::newRow("upper-case digits") << "#33334D" << true << "#33334d";
    // Each digit is doubled: a, 1, f become aa, 11, ff.
    QTest::newRow("three digits") << "#a1f" << true << "#aa11ff";
    QTest::newRow("colour name") << "darkgray" << true << "#a9a9a9";
    // Qt reads eight digits as #AARRGGBB; the 80 is alpha, and the expected name holds only the
    // last six digits.
    QTest::newRow("alpha first") << "#80ff5d00" << true << "#ff5d00";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("no colour") << "zzz" << false << "";
    QTest::newRow("five digits") << "#12345" << false << "";
}

void TstKColorLabel::setColor()
{
    QFETCH(QString, colour);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    KColorLabel label(nullptr, nullptr);
    QVERIFY(!label.color.isValid());
    label.setColor(colour);
    QCOMPARE(label.color.isValid(), valid);
    QCOMPARE(label.text(), text);
    // The background is filled only for a colour that was read; a rejected one on a fresh label
    // leaves it unfilled and without text.
    QCOMPARE(label.autoFillBackground(), valid);
    if (valid)
        QCOMPARE(swatchFill(label).name(), text);
}

// After a rejected colour the member and the display differ: color turns invalid while text and
// fill stay at the last good colour. An invalid QColor is also named "#000000", so only isValid()
// tells it from black.
void TstKColorLabel::invalidKeepsShown()
{
    KColorLabel label(nullptr, nullptr);
    label.setColor(QStringLiteral("#16598f"));
    label.setColor(QStringLiteral("not a colour"));
    QVERIFY(!label.color.isValid());
    QCOMPARE(label.color.name(), QString("#000000"));
    QCOMPARE(label.text(), QString("#16598f"));
    QCOMPARE(swatchFill(label).name(), QString("#16598f"));
}

void TstKColorLabel::press_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QString>("after");
    // QColor made from a plain number ignores the alpha bits and is opaque, so 0x2992f4 needs no
    // leading ff.
    QTest::newRow("picked") << "#404040" << QColor(0x2992f4) << "#2992f4";
    QTest::newRow("cancelled") << "#404040" << QColor() << "#404040";
    QTest::newRow("picked on an empty swatch") << "" << QColor(0xd4d9d1) << "#d4d9d1";
    QTest::newRow("cancelled on an empty swatch") << "" << QColor() << "";
}

void TstKColorLabel::press()
{
    QFETCH(QString, before);
    QFETCH(QColor, answer);
    QFETCH(QString, after);
    KColorLabel label(nullptr, nullptr);
    label.resize(150, 30);
    label.setColor(before);
    // Taken before the click, because a picked colour replaces the fill.
    const QColor shown = swatchFill(label);
    swatchChooser.answer = answer;
    // Without a position the click lands in the middle of the label, hence the explicit size
    // above. The fake chooser answers inside this call, so the results can be checked right after
    // it.
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(swatchChooser.calls, 1);
    // The chooser starts on what the swatch shows, the inherited background on an empty one.
    QCOMPARE(swatchChooser.initial, shown);
    QCOMPARE(label.text(), after);
    QCOMPARE(label.color.isValid(), !after.isEmpty());
    if (!after.isEmpty())
        QCOMPARE(label.color.name(), after);
}

// setColor() starts from the application's palette, not the label's own: a WindowText set on the
// label beforehand is lost, so callers can't combine the two in this order.
void TstKColorLabel::paletteReplaced()
{
    KColorLabel label(nullptr, nullptr);
    QPalette own = label.palette();
    own.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    label.setPalette(own);
    label.setColor(QStringLiteral("#ff5500"));
    QCOMPARE(label.palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(swatchFill(label).name(), QString("#ff5500"));
}

// Dark fills such as #303030 stand beside light ones such as #fff92e, so the text colour has to
// suit both kinds. The fill doubles as the row's name and shows up in a failure.
void TstKColorLabel::textReadable_data()
{
    QTest::addColumn<QString>("colour");
    for (const char *colour : {"#000000", "#404040", "#303030", "#16598f", "#ffffff", "#fff92e",
                               "#00a700"})
        QTest::newRow(colour) << colour;
}

void TstKColorLabel::textReadable()
{
    QFETCH(QString, colour);
    KColorLabel label(nullptr, nullptr);
    label.setColor(colour);
    // The role is asked of the label, so the check holds whichever role it draws its text with.
    const QColor text = label.palette().color(QPalette::Active, label.foregroundRole());
    QVERIFY2(colourContrast(text, QColor(colour)) >= 4.5, qPrintable(text.name()));
}

ZEL_TEST(TstKColorLabel)
#include "tst_kcolorlabel.moc"
