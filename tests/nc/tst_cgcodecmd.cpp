/*
 * Builds blocks of letter and value words from short texts and checks how CGcodeCmd looks them up,
 * removes them and sorts them. block() and commandText() are the two directions of the same
 * notation, so an expected block is a plain string in stored order.
 */
#include <nc/cgcodecmd.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Words written as "X10 G59.1 F-1", one per blank-separated item.
static CGcodeCmd block(const QString &words)
{
    CGcodeCmd cmd;
    // Skipping empty parts guarantees that each item has a letter for at(0), also when the text is
    // empty or has double blanks.
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        cmd.SetVar(w.at(0).toLatin1(), w.mid(1).toDouble());
    return cmd;
}

static QString commandText(const CGcodeCmd &cmd)
{
    QStringList words;
    for (int i = 0; i < cmd.count(); ++i)
        words << QString(QLatin1Char(cmd.word(i).letter)) + QString::number(cmd.word(i).value);
    return words.join(QLatin1Char(' '));
}

class TstCGcodeCmd : public QObject
{
    Q_OBJECT

private slots:
    void emptyBlock();
    void repeatedLetters();
    void clearing();
    void atSignIsStoredAsBackslash();
    void sortOrder_data();
    void sortOrder();
};

// A missing letter reads as 0, the same as a written 0; only isMask and the -1 of CheckVar tell
// them apart.
void TstCGcodeCmd::emptyBlock()
{
    CGcodeCmd cmd;
    QCOMPARE(cmd.GetVar('X', 0), 0.0);
    QCOMPARE(cmd.GetIntVar('X'), 0);
    QCOMPARE(cmd.isMask('X'), quint8(0));
    QCOMPARE(cmd.CheckVar({'G', 1}), -1);
    cmd.SortGCodes();
    QCOMPARE(cmd.count(), 0);
}

// The second argument of GetVar picks the occurrence, counted from 0, and isMask returns how many
// there are.
void TstCGcodeCmd::repeatedLetters()
{
    const CGcodeCmd cmd = block(QStringLiteral("X1 G2.5 X2 G1 M2.5"));
    QCOMPARE(cmd.GetVar('X', 0), 1.0);
    QCOMPARE(cmd.GetVar('X', 1), 2.0);
    QCOMPARE(cmd.GetVar('X', 2), 0.0);
    QCOMPARE(cmd.isMask('X'), quint8(2));
    // Integer reads round: 2.5 becomes 3, not 2.
    QCOMPARE(cmd.GetIntVar('M'), 3);
    QCOMPARE(cmd.glist(), (QList<double>{2.5, 1.0}));
    QCOMPARE(cmd.glist_i(), (QList<int>{3, 1}));
    // The result is a position in the whole block. G2.5 at position 1 does not match, so G1 is
    // found at 3.
    QCOMPARE(cmd.CheckVar({'G', 1}), 3);
    // -1 as the value matches any value, so the first X is found although it holds 1.
    QCOMPARE(cmd.CheckVar({'X', -1.0}), 0);
}

void TstCGcodeCmd::clearing()
{
    CGcodeCmd cmd = block(QStringLiteral("M6 T2 M6 T3"));
    // With a value, only the first matching word goes; without one, as for T below, all words of
    // the letter go.
    cmd.clearVar('M', 6);
    QCOMPARE(commandText(cmd), QStringLiteral("T2 M6 T3"));
    cmd.clearVar('M', 7);
    QCOMPARE(commandText(cmd), QStringLiteral("T2 M6 T3"));
    cmd.clearVar('T');
    QCOMPARE(commandText(cmd), QStringLiteral("M6"));
}

void TstCGcodeCmd::atSignIsStoredAsBackslash()
{
    CGcodeCmd cmd;
    cmd.SetVar('@', 5);
    QCOMPARE(cmd.word(0).letter, '\\');
    QCOMPARE(cmd.GetVar('\\', 0), 5.0);
}

void TstCGcodeCmd::sortOrder_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("modal first, motion, flow last") << "X10 M30 G1 F500 S1000 G90"
                                                    << "F500 S1000 G90 G1 X10 M30";
    QTest::newRow("one word per table entry") << "G1 G1 X5"
                                              << "G1 G1 X5";
    // A table entry takes one word: the first G1 moves to the front, the second stays behind X5.
    QTest::newRow("second G1 stays in the middle") << "X5 G1 G1"
                                                   << "G1 X5 G1";
    QTest::newRow("G59.1 at its own place") << "G0 X1 G59.1 G59"
                                            << "G59 G59.1 G0 X1";
    // 59.15 equals neither 59 nor 59.1, so it keeps its place behind X1 while G0 moves ahead.
    QTest::newRow("G59.15 matches nothing") << "X1 G59.15 G0"
                                            << "G0 X1 G59.15";
    QTest::newRow("untabled codes keep their order") << "M30 G40 M5 G65 P100 G17 G81"
                                                     << "G17 G65 P100 G81 M5 M30 G40";
    // F-1 and T-1 move to the front like any feed or tool word, but G-1 is not taken for a
    // wildcard and stays behind X1.
    QTest::newRow("any-value entries only for F S T") << "X1 G-1 F-1 T-1"
                                                      << "F-1 T-1 X1 G-1";
    QTest::newRow("tool change after the tool word") << "M6 T4 M3 S200"
                                                     << "S200 T4 M3 M6";
}

void TstCGcodeCmd::sortOrder()
{
    QFETCH(QString, written);
    QFETCH(QString, sorted);
    CGcodeCmd cmd = block(written);
    cmd.SortGCodes();
    QCOMPARE(commandText(cmd), sorted);
    // Sorting a sorted block must change nothing.
    cmd.SortGCodes();
    QCOMPARE(commandText(cmd), sorted);
}

ZEL_TEST(TstCGcodeCmd)
#include "tst_cgcodecmd.moc"
