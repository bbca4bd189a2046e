// The tube CAD screen's numeric field: its number format, Tab swallowed while Shift+Tab moves
// the focus, and its colour codes painted in every colour group.
#include <core/gui/czelcolorcode.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/klineedit.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The colour in the middle of the field's right quarter, clear of its text and frame.
QColor probe(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() * 7 / 8, image.height() / 2);
}

// The scheme's colour of `code`, whatever an earlier lookup registered for it.
void setCodeColor(const QString &code, const QString &colour)
{
    for (int i = EnumeratedColors.size() - 1; i >= 0; --i) {
        if (EnumeratedColors.at(i).code == code)
            EnumeratedColors.removeAt(i);
    }
    EnumeratedColors.append({code, colour});
}

} // namespace

class TstKLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valueFormat_data();
    void valueFormat();
    void tabSwallowedBackTabMoves();
    void colourCodes_data();
    void colourCodes();

private:
    QList<CZelcolorCode> m_savedColors;
};

void TstKLineEdit::init()
{
    m_savedColors = EnumeratedColors;
}

void TstKLineEdit::cleanup()
{
    EnumeratedColors = m_savedColors;
}

void TstKLineEdit::valueFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("4, no point") << 4.0 << "4";
    QTest::newRow("-0.5") << -0.5 << "-0.5";
    QTest::newRow("20") << 20.0 << "20";
    QTest::newRow("25.4") << 25.4 << "25.4";
    QTest::newRow("4 digits") << 12.3456 << "12.35";
    QTest::newRow("exponent when shorter") << 12345.6 << "1.235e+04";
}

void TstKLineEdit::valueFormat()
{
    QFETCH(double, value);
    // The nesting panel's field has no item.
    KLineEdit field(nullptr, nullptr);
    QVERIFY(!field.item);
    field.setValue(value);
    QTEST(field.text(), "text");
}

void TstKLineEdit::tabSwallowedBackTabMoves()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *field = new KLineEdit(&window, nullptr);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(field);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Tabbing never lands in the field: it takes the focus only when clicked.
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());

    QTest::keyClicks(field, QStringLiteral("2.5"));
    LogCapture log;
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->text(), QStringLiteral("2.5"));
    QVERIFY(field->hasFocus());
    QCOMPARE(log.count(QStringLiteral("Tab pressed caught in event()")), 2);

    // Shift+Tab is the line edit's own: the focus goes back.
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(before->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("2.5"));
    QCOMPARE(log.count(QStringLiteral("Tab pressed caught in event()")), 2);
}

void TstKLineEdit::colourCodes_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QColor>("painted");
    QTest::addColumn<QColor>("text");
    QTest::newRow("colour names") << "black" << "cyan" << QColor(Qt::black) << QColor(Qt::cyan);
    QTest::newRow("codes of the scheme")
        << "##b-display" << " ##f-display " << QColor(0x20, 0x40, 0x60) << QColor(0xf0, 0xe0, 0x10);
    // Not both black: the palette's window and its text colour.
    QTest::newRow("a code the scheme lacks takes the palette's")
        << "##b-missing" << "##f-missing" << QGuiApplication::palette().color(QPalette::Window)
        << QGuiApplication::palette().color(QPalette::WindowText);
}

void TstKLineEdit::colourCodes()
{
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    QFETCH(QColor, painted);
    QFETCH(QColor, text);
    setCodeColor(QStringLiteral("##b-display"), QStringLiteral("#204060"));
    setCodeColor(QStringLiteral("##f-display"), QStringLiteral("#f0e010"));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new KLineEdit(&window, nullptr);
    layout->addWidget(field);
    QWidget other;
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor plain = probe(field);
    QVERIFY(plain != painted);

    field->setBCodeColor(background);
    field->setFCodeColor(foreground);
    QVERIFY(field->autoFillBackground());
    QCOMPARE(probe(field), painted);

    // An empty colour leaves both as they are.
    field->setBCodeColor(QStringLiteral("  "));
    field->setFCodeColor(QString());
    QCOMPARE(probe(field), painted);

    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(field->palette().color(group, field->foregroundRole()), text);

    field->setEnabled(false);
    QCOMPARE(probe(field), painted);
    field->setEnabled(true);

    // Another window active: the field paints in the inactive group.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!field->isActiveWindow());
    QCOMPARE(probe(field), painted);
}

ZEL_TEST(TstKLineEdit)
#include "tst_klineedit.moc"
