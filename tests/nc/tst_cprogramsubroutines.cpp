/*
 * Runs small NC programs that define and call subroutines and judges them by the # variables they
 * leave behind. ProgramRig::run gives 0 or an error code of CProgram; other tests call
 * loadSubList, subRun, subEnd or MakeLine directly. loadSubList collects the bodies, subRun pushes
 * a frame on callFrames and sets the line to go on at, and subEnd repeats the body or drops the
 * frame and returns. Bodies from a folder sit in the global StaticSubroutines, which is filled for
 * the life of a ScopedSubroutineFolder.
 */
#include "programrig.h"
#include "subroutinefolder.h"

#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Each body adds 1 to a variable of its own, so 100 and 200 count the passes through O1 and O2.
const QStringList s_bodies = {"O1", "#100=#100+1", "M99", "O2", "#200=#200+1", "M99"};

} // namespace

// Subroutine bodies, calls, G65 arguments, returns and repeats.
class TstCProgramSubroutines : public QObject
{
    Q_OBJECT

private slots:
    void repeatCount_data();
    void repeatCount();
    void callFrame();
    void missingSubroutineStopsTheParse();
    void returnWithoutCall();
    void g65Arguments_data();
    void g65Arguments();
    void g65WithTooManyArguments();
    void bodyPassedOverMakesNoCalls();
    void staticSubroutines();
    void jumpInAStaticBodyToAMissingNumber();
    void fileScan();
    void essiBodyNumberRange_data();
    void essiBodyNumberRange();
    void fileTooLargeForSubroutines();
    void essiBodiesOfAList();
};

void TstCProgramSubroutines::repeatCount_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");

    QTest::newRow("once") << "M98 P1" << 1.0 << 0.0;
    QTest::newRow("L3") << "M98 P1 L3" << 3.0 << 0.0;
    QTest::newRow("L rounded") << "M98 P1 L2.4" << 2.0 << 0.0;
    // With two count letters in a block L goes before K, and in the next row K before Q. The
    // numbers differ, so the result tells which letter was used.
    QTest::newRow("L before K") << "M98 P1 L2 K5" << 2.0 << 0.0;
    QTest::newRow("K before Q") << "M98 P1 K3 Q5" << 3.0 << 0.0;
    QTest::newRow("Q") << "M98 P1 Q4" << 4.0 << 0.0;
    // The count is looked at when the M99 is reached, so the body has already run once by then.
    QTest::newRow("L0 returns at the first M99") << "M98 P1 L0" << 1.0 << 0.0;
    // 1.5 becomes 2 and calls O2; cutting off the fraction would have called O1.
    QTest::newRow("P rounded half away from zero") << "M98 P1.5" << 0.0 << 1.0;
    QTest::newRow("G65") << "G65 P2 L2" << 0.0 << 2.0;
}

void TstCProgramSubroutines::repeatCount()
{
    QFETCH(QString, call);
    QFETCH(double, first);
    QFETCH(double, second);
    ProgramRig rig;
    // The line behind the call shows that the parse came back, and M30 ends it before it can run
    // on into the bodies below.
    QCOMPARE(rig.run(QStringList{call, "#300=1", "M30"} + s_bodies), 0);
    QCOMPARE(rig.var(100), first);
    QCOMPARE(rig.var(200), second);
    QCOMPARE(rig.var(300), 1.0);
    QVERIFY(rig.parser.callFrames.isEmpty());
    QCOMPARE(rig.parser.retCount, 0);
}

// Calls subRun and subEnd by hand, without a parse, to look at the frame between call and return.
void TstCProgramSubroutines::callFrame()
{
    ProgramRig rig;
    const QStringList lines = s_bodies;
    rig.list.load(&lines);
    rig.parser.loadSubList(&rig.list);
    QCOMPARE(rig.parser.subroutines.size(), 2);
    QCOMPARE(rig.parser.subroutines.at(1).start, 4);

    CGcodeCmd block;
    block.SetVar('M', 98);
    block.SetVar('P', 2);
    block.SetVar('L', 3);
    // This goes in as the line to return to and comes out as the line to go on at. 17 lies outside
    // the six lines, so it cannot be mistaken for a body line.
    int target = 17;
    QVERIFY(rig.parser.subRun(&block, &target));
    QCOMPARE(target, 4);
    QCOMPARE(rig.parser.callFrames.size(), 1);
    // A reference into callFrames: it must not be used once the subEnd calls below have removed
    // the frame.
    const SubroutineHeader &frame = rig.parser.callFrames.last();
    QCOMPARE(frame.start, 4);
    QCOMPARE(frame.returnLine, 17);
    QCOMPARE(frame.id, 2);
    QCOMPARE(frame.repeat, 3);
    QCOMPARE(frame.rotation, 0.0);
    QCOMPARE(frame.scale, 1.0);
    QCOMPARE(frame.savedCount, 0);
    QVERIFY(!frame.staticBody);

    QCOMPARE(rig.parser.subEnd(&target), 1);
    QCOMPARE(target, 4);
    QCOMPARE(rig.parser.subEnd(&target), 1);
    QCOMPARE(rig.parser.subEnd(&target), 0);
    QCOMPARE(target, 17);
    QVERIFY(rig.parser.callFrames.isEmpty());
    // Without a frame subEnd gives 1 again but leaves the line as it was, so the result alone does
    // not prove a repeat.
    QCOMPARE(rig.parser.subEnd(&target), 1);
    QCOMPARE(target, 17);
}

void TstCProgramSubroutines::missingSubroutineStopsTheParse()
{
    ProgramRig rig;
    MessageCollector messages;
    // The parse stops at the call: the assignment behind it is not made and no frame is left over.
    QCOMPARE(rig.run({"M98 P77", "#100=1"}), int(CProgram::SubroutineMissing));
    QCOMPARE(rig.var(100), 0.0);
    QCOMPARE(messages.texts(), QStringList{"Subroutine (77) wasn't found"});
    QVERIFY(rig.parser.callFrames.isEmpty());
}

void TstCProgramSubroutines::returnWithoutCall()
{
    // An M99 outside a call is passed over.
    ProgramRig rig;
    QCOMPARE(rig.run({"M99", "#100=1"}), 0);
    QCOMPARE(rig.var(100), 1.0);
}

void TstCProgramSubroutines::g65Arguments_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<double>("inside1");
    QTest::addColumn<double>("inside2");
    QTest::addColumn<double>("inside24");

    // The program sets #1 to 7 and #2 to 3 before the call, so these two numbers inside the body
    // mean that no argument was passed; #24 starts at 0.
    QTest::newRow("A and B") << "G65 P10 A1 B2" << 1.0 << 2.0 << 0.0;
    QTest::newRow("X is 24") << "G65 P10 X2.5" << 7.0 << 3.0 << 2.5;
    QTest::newRow("G65 behind another G word") << "G90 G65 P10 A4" << 4.0 << 3.0 << 0.0;
    // The later word wins: 5 replaces 1.
    QTest::newRow("repeated letter") << "G65 P10 A1 A5" << 5.0 << 3.0 << 0.0;
    QTest::newRow("letters that are no arguments") << "G65 P10 L1 N5 O6 G1 B8" << 7.0 << 8.0 << 0.0;
}

void TstCProgramSubroutines::g65Arguments()
{
    QFETCH(QString, call);
    QFETCH(double, inside1);
    QFETCH(double, inside2);
    QFETCH(double, inside24);
    ProgramRig rig;
    // The body copies what it sees to 101, 102 and 124, and the lines behind the call copy what
    // the caller has afterwards to 110, 111 and 112. Both views can thus be read after the run.
    const QStringList lines = {"#1=7",     "#2=3",     call,       "#110=#1", "#111=#2",
                               "#112=#24", "M30",      "O10",      "#101=#1", "#102=#2",
                               "#124=#24", "#114=#12", "#116=#16", "M99"};
    QCOMPARE(rig.run(lines), 0);
    QCOMPARE(rig.var(101), inside1);
    QCOMPARE(rig.var(102), inside2);
    QCOMPARE(rig.var(124), inside24);
    // L, N, O, G and P set nothing.
    QCOMPARE(rig.var(114), 0.0);
    QCOMPARE(rig.var(116), 0.0);
    // The final M99 gives back the values from before the call.
    QCOMPARE(rig.var(110), 7.0);
    QCOMPARE(rig.var(111), 3.0);
    QCOMPARE(rig.var(112), 0.0);
}

void TstCProgramSubroutines::g65WithTooManyArguments()
{
    ProgramRig rig;
    MessageCollector messages;
    QString call = QStringLiteral("G65 P10");
    // One word more than a frame can save. All of them use the letter A, so the limit counts words
    // and not different variables.
    for (int i = 0; i < SubroutineHeader::MaxSaved + 1; ++i)
        call += QStringLiteral(" A%1").arg(i + 1);
    QCOMPARE(rig.run({"#1=7", call, "#100=1", "M30", "O10", "#101=1", "M99"}), 0);
    // The call is refused before #1 is touched. The parse ends there, as #100 stays 0, yet the
    // result is 0: only the message tells of it.
    QCOMPARE(rig.var(1), 7.0);
    QCOMPARE(rig.var(100), 0.0);
    QCOMPARE(rig.var(101), 0.0);
    QVERIFY(rig.parser.callFrames.isEmpty());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().contains(QStringLiteral("at most 32")));

    // 32 words are still passed and restored.
    call = QStringLiteral("G65 P10");
    for (int i = 0; i < SubroutineHeader::MaxSaved; ++i)
        call += QStringLiteral(" A%1").arg(i + 1);
    QCOMPARE(rig.run({"#1=7", call, "#100=#1", "M30", "O10", "#101=#1", "M99"}), 0);
    // Inside the body the last of the 32 words counts. The return brings back the 7 from before
    // the first word, not one of the values in between.
    QCOMPARE(rig.var(101), 32.0);
    QCOMPARE(rig.var(100), 7.0);
}

void TstCProgramSubroutines::bodyPassedOverMakesNoCalls()
{
    // The comment line gives a record, so O5 starts passing over body 5 up to its M99; the call
    // and the assignment inside it are not made.
    ProgramRig rig;
    QCOMPARE(rig.run({"(start)", "O5", "M98 P6", "#100=1", "M99", "#101=1", "M30", "O6", "#102=1",
                      "M99"}),
             0);
    QCOMPARE(rig.var(100), 0.0);
    // The parse goes on right behind the M99 of the body passed over, and subDefinition is back at
    // 0 to show that the passing over has ended.
    QCOMPARE(rig.var(101), 1.0);
    QCOMPARE(rig.var(102), 0.0);
    QCOMPARE(rig.parser.subDefinition, 0);
}

void TstCProgramSubroutines::staticSubroutines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/lib/subroutines/");
    QVERIFY(writeTestFile(folder + "O1001.nc", "O1001\n#100=#100+1\nM99\n"));
    // The name and the O word disagree: the body is listed as 1234, so the file name decides.
    QVERIFY(writeTestFile(folder + "o1234.txt", "O1235\n#101=#101+1\nM99\n"));
    // A blank behind the O, no extension and a line before the O word are all accepted. Its call
    // of O7 leads from a static body into the program's own bodies.
    QVERIFY(writeTestFile(folder + "O 1002", "(header)\nO1002\n#102=#102+1\nM98 P7\nM99\n"));
    // There is no O word here, and the number comes from the file name alone.
    QVERIFY(writeTestFile(folder + "O1003.nc", "#103=1\nGOTO 9\n#104=1\nN9   M99\n"));
    // Neither this file, whose name has no O number, nor the folder O5 made below gets into the
    // list.
    QVERIFY(writeTestFile(folder + "readme.txt", "O9\nM99\n"));
    QVERIFY(QDir().mkpath(folder + "O5"));

    ProgramRig rig;
    {
        ScopedSubroutineFolder scoped(rig.parser, dir.path());
        QList<int> ids;
        for (const SubroutineBody &body : qAsConst(StaticSubroutines))
            ids << body.id;
        // The order follows the file names, not the numbers: a blank sorts before a digit, so "O
        // 1002" comes first.
        QCOMPARE(ids, (QList<int>{1002, 1001, 1003, 1234}));
        const SubroutineBody &header = StaticSubroutines.first();
        QVERIFY(header.isStatic);
        QCOMPARE(header.start, 1);
        // All five lines of the file are kept, with the header and the O word. index counts from
        // 1, and the fifth line, which has no N word, gets 5 as its number.
        QCOMPARE(header.lines.size(), 5);
        QCOMPARE(header.lines.at(0).index, 1);
        QCOMPARE(header.lines.at(4).nNumber, 5);
        // The three blanks are reduced to one, and a written N9 sets the number instead of the
        // line count.
        QCOMPARE(StaticSubroutines.at(2).lines.at(3).text, QStringLiteral("N9 M99"));
        QCOMPARE(StaticSubroutines.at(2).lines.at(3).nNumber, 9);

        // A second parser shares the list without reading the folder again.
        QVERIFY(QFile::remove(folder + "O1001.nc"));
        CProgram second(nullptr);
        QCOMPARE(StaticSubroutines.size(), 4);

        // The static body 1001 hides the program's own O1001.
        const QStringList program = {"M98 P1001 L2", "M98 P1234", "M98 P1002",   "M98 P1003",
                                     "#105=1",       "M30",       "O1001",       "#100=#100+50",
                                     "M99",          "O7",        "#107=#107+1", "M99"};
        QCOMPARE(rig.run(program), 0);
        // Two passes of the static body give 2; the program's own O1001 would have given 100.
        QCOMPARE(rig.var(100), 2.0);
        QCOMPARE(rig.var(101), 1.0);
        QCOMPARE(rig.var(102), 1.0);
        QCOMPARE(rig.var(107), 1.0);
        QCOMPARE(rig.var(103), 1.0);
        // GOTO 9 finds its target within the static body and jumps over the assignment to #104.
        QCOMPARE(rig.var(104), 0.0);
        QCOMPARE(rig.var(105), 1.0);
        QVERIFY(rig.parser.callFrames.isEmpty());
    }
    // The list is global, so it has to be empty again here or later tests would find these bodies.
    QVERIFY(StaticSubroutines.isEmpty());
}

void TstCProgramSubroutines::jumpInAStaticBodyToAMissingNumber()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTestFile(dir.path() + "/lib/subroutines/O1004", "#100=1\nGOTO 50\nM99\n"));
    ProgramRig rig;
    ScopedSubroutineFolder scoped(rig.parser, dir.path());
    // 100 is set, so the body was entered and the jump itself failed. The error ends the whole
    // parse and not just the call, so 101 stays 0.
    QCOMPARE(rig.run({"M98 P1004", "#101=1"}), int(CProgram::JumpTargetMissing));
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);
}

void TstCProgramSubroutines::fileScan()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("program.nc");
    QVERIFY(writeTestFile(path, "N10 G0X0\nO5\nG1X1\n1001+\n81+\n10000+\n"));
    CProgram parser(nullptr);
    parser.fileName = path;
    MessageCollector messages;
    parser.loadSubList();
    QVERIFY(parser.subListLoaded);
    // Numbers out of range are reported and left out, but the scan goes on behind them.
    QCOMPARE(messages.texts(), (QStringList{"Parser: Illegal range for Subroutine ID:81",
                                            "Parser: Illegal range for Subroutine ID:10000"}));
    QCOMPARE(parser.subroutines.size(), 2);
    QCOMPARE(parser.subroutines.at(0).id, 5);
    // A body with an O word starts on the line behind it, here 2, while 1001+ starts on its own
    // line, 3.
    QCOMPARE(parser.subroutines.at(0).start, 2);
    QCOMPARE(parser.subroutines.at(1).id, 1001);
    QCOMPARE(parser.subroutines.at(1).start, 3);
    QCOMPARE(parser.getSubroutine(1001), &parser.subroutines[1]);
    QCOMPARE(parser.getSubroutine(6), static_cast<SubroutineBody *>(nullptr));

    // N10 is written in the file; the lines without a number count on from it by one.
    const QList<int> numbers = {10, 11, 12, 13, 14, 15};
    // Byte positions of the line starts: the first line has 8 characters and a line feed, so the
    // second starts at 9, and O5 with its line feed leads to 12.
    const QList<int> positions = {0, 9, 12, 17, 23, 27};
    QCOMPARE(parser.fileIndex.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(parser.fileIndex.at(i).line, i);
        QCOMPARE(parser.fileIndex.at(i).nNumber, numbers.at(i));
        QCOMPARE(parser.fileIndex.at(i).filePos, positions.at(i));
    }

    // A failed load must also drop the bodies of the earlier file; a folder in place of a file
    // fails in the same way.
    parser.fileName = dir.filePath("missing.nc");
    parser.loadSubList();
    QVERIFY(!parser.subListLoaded);
    QVERIFY(parser.subroutines.isEmpty());
    parser.fileName = dir.path();
    parser.loadSubList();
    QVERIFY(!parser.subListLoaded);
}

// Both edges of the range: 1001 is the lowest and 9999 the highest number taken as a body.
void TstCProgramSubroutines::essiBodyNumberRange_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("body");
    QTest::newRow("1000") << 1000 << false;
    QTest::newRow("1001") << 1001 << true;
    QTest::newRow("9999") << 9999 << true;
    QTest::newRow("10000") << 10000 << false;
}

void TstCProgramSubroutines::essiBodyNumberRange()
{
    QFETCH(int, id);
    QFETCH(bool, body);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("program.txt");
    QVERIFY(writeTestFile(path, "3\n" + QByteArray::number(id) + "+\n+100+0\n"));
    CProgram parser(nullptr);
    parser.fileName = path;
    MessageCollector messages;
    parser.loadSubList();
    QCOMPARE(parser.subroutines.size(), body ? 1 : 0);
    if (body) {
        QCOMPARE(parser.subroutines.first().id, id);
        QCOMPARE(parser.subroutines.first().start, 1);
        QVERIFY(messages.texts().isEmpty());
    } else {
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Parser: Illegal range for Subroutine ID:%1").arg(id)});
    }
}

void TstCProgramSubroutines::fileTooLargeForSubroutines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Body 1 exists in the folder as well as in the file, so a call that fails below has passed
    // over both.
    QVERIFY(writeTestFile(dir.path() + "/lib/subroutines/O1", "O1\n#100=1\nM99\n"));
    QByteArray text("M98 P1\nM30\nO1\nM99\n");
    // The filler leaves room for the closing line feed, which brings the text to exactly 300001
    // bytes.
    text.append(QByteArray(300001 - text.size() - 1, '('));
    text.append('\n');
    QCOMPARE(text.size(), 300001);
    const QString path = dir.filePath("big.nc");
    QVERIFY(writeTestFile(path, text));

    ProgramRig rig;
    ScopedSubroutineFolder scoped(rig.parser, dir.path());
    QCOMPARE(StaticSubroutines.size(), 1);
    rig.parser.fileName = path;
    rig.parser.initParser(false);
    // MakeLine has to load the list itself when it meets the call, and this flag tells it that no
    // list is there yet.
    rig.parser.subListLoaded = false;
    MessageCollector messages;
    int index = 0;
    QCOMPARE(rig.parser.MakeLine("M98 P1", index), int(CProgram::SubroutineMissing));
    QVERIFY(!rig.parser.subListLoaded);
    QCOMPARE(rig.var(100), 0.0);
    QCOMPARE(messages.texts(), QStringList{"Subroutine (1) wasn't found"});

    // One byte less and the file is scanned.
    text.remove(text.size() - 2, 1);
    QVERIFY(writeTestFile(path, text));
    rig.parser.loadSubList();
    QVERIFY(rig.parser.subListLoaded);
    QCOMPARE(rig.parser.subroutines.size(), 1);
}

void TstCProgramSubroutines::essiBodiesOfAList()
{
    CProgram parser(nullptr);
    MessageCollector messages;
    NCList list;
    // Blanks and quotes around 2000+ do not matter. 999+ is reported as out of range, while 1001-
    // is no body at all and gives no message.
    const QStringList lines = {"3", "1001+", " '2000+' ", "999+", "1001-"};
    list.load(&lines);
    parser.loadSubList(&list);
    QCOMPARE(parser.subroutines.size(), 2);
    QCOMPARE(parser.subroutines.at(0).id, 1001);
    QCOMPARE(parser.subroutines.at(0).start, 1);
    QCOMPARE(parser.subroutines.at(1).id, 2000);
    QCOMPARE(parser.subroutines.at(1).start, 2);
    QCOMPARE(messages.texts(), QStringList{"Parser: Illegal range for Subroutine ID:999"});
}

ZEL_TEST(TstCProgramSubroutines)
#include "tst_cprogramsubroutines.moc"
