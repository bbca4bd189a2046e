#include "programrig.h"

#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

// Broken programs: each file's first line names the result of its parse and, when the parse
// ends without a fault code, the operator message it must post.
class TstNcBadPrograms : public QObject
{
    Q_OBJECT

private slots:
    void badProgram_data();
    void badProgram();
};

void TstNcBadPrograms::badProgram_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(ZEL_TEST_DATA "/bad"));
    const QStringList names = folder.entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TstNcBadPrograms::badProgram()
{
    QFETCH(QString, path);
    const QStringList lines =
        QString::fromLatin1(readTestFile(path)).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    static const QRegularExpression header(
        QStringLiteral("^\\(result (\\d+)(?:, message \"([^\"]*)\")?"));
    const QRegularExpressionMatch match = header.match(lines.value(0));
    QVERIFY2(match.hasMatch(), qPrintable(lines.value(0)));
    const int expected = match.captured(1).toInt();
    const QString message = match.captured(2);

    ProgramRig rig;
    // Far above what any of these programs executes or makes, far below the bounds of a real
    // parse: an endless loop ends in a moment.
    rig.parser.setParseBounds(10000, 1000);
    MessageCollector messages;
    QCOMPARE(rig.run(lines), expected);
    if (!message.isEmpty()) {
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(message), qPrintable(messages.texts().first()));
    }

    // The list entry point tells the operator about every fault code.
    messages.clear();
    rig.list.load(&lines);
    QCOMPARE(rig.parser.parseGList(&rig.list), expected == 0);
    if (expected != 0) {
        QVERIFY(!messages.texts().isEmpty());
        QVERIFY(messages.texts().last().endsWith(CProgram::resultText(expected)));
    }
}

ZEL_TEST(TstNcBadPrograms)
#include "tst_ncbadprograms.moc"
