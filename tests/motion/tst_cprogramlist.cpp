// The block list: numbering, the pause and resume records of the buffered steps, the lookups of
// the streaming side, the removal of executed blocks and the insertion of pre-off blocks; and
// the lead-time table the compiler fills at program start.
#include "programlistrig.h"

#include <motion/carcx.h>
#include <motion/ccontrollercmdlist.h>
#include <motion/cg0rec.h>
#include <motion/cmdnodetech_t.h>
#include <motion/criticalcompilerstop.h>
#include <motion/ctechrec.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_tech_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A block that counts `steps` interpolation steps.
static CPrivodRec *stepsBlock(int steps)
{
    CLineX *block = compiledLine(0.0, 100);
    block->nstep = steps;
    return block;
}

static CTechRec *techBlock(int code = 2008)
{
    cmdNodeTech_t node{};
    node.header.nodeCode = NodeTech;
    node.techCode = quint16(code);
    node.setText("M8");
    return new CTechRec(reinterpret_cast<cmdNodeComplex_t *>(&node), CadrTech);
}

// Compiled, as the compiler hands every block to the list.
static CPrivodRec *rapidBlock()
{
    cmdNodeComplex_t node = motionNode(NodeRapid, 0, 0.0, RapidAbsolute);
    node.setEntry(0, PLpointSingle_t{1.0, 10.0, 10.0, 100.0});
    CG0Rec *rapid = new CG0Rec(&node);
    const CFC start = point({0.0});
    const CFC end = point({1.0}, {10.0});
    rapid->initPrivodRec(&start, nullptr, &end);
    rapid->Compile();
    return rapid;
}

// Number, type and step count of every block of the list (the count as its bytes hold it for
// lines).
struct ListEntry {
    int number;
    int type;
    int steps;
    bool operator==(const ListEntry &o) const
    {
        return number == o.number && type == o.type && steps == o.steps;
    }
};

Q_DECLARE_METATYPE(ListEntry)

namespace QTest
{
template <> char *toString(const ListEntry &e)
{
    return qstrdup(QString("#%1 type %2 steps %3").arg(e.number).arg(e.type).arg(e.steps).toUtf8());
}
} // namespace QTest

static QList<ListEntry> listEntries()
{
    QList<ListEntry> entries;
    for (int number : ProgramList.numbers()) {
        const int type = blockType(number);
        int steps = -1;
        if (type == CadrLine)
            steps = blockBytes<S_clinex_t>(number).nstep;
        else if (type == CadrArc)
            steps = blockBytes<S_cavintx_t>(number).nstep;
        entries.append({number, type, steps});
    }
    return entries;
}

class TstCProgramList : public QObject
{
    Q_OBJECT

private slots:
    void numbering();
    void blockWithoutBytesIsRefused();
    void pauseOnce();
    void resumeAndPauseAgain();
    void stepAccounting();
    void clearAllPostsResume();
    void lookups();
    void removeTo();
    void removeBeyondLast();
    void preOff_data();
    void preOff();
    void preOffSplitsLine();
    void preOffSplitsArc();
    void preOffResults();
    void commandList();
};

void TstCProgramList::numbering()
{
    ListRig rig;
    for (int i = 0; i < 3; ++i)
        ProgramList.append(stepsBlock(10));
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2, 3}));
    // The number is in the bytes the board gets.
    QCOMPARE(blockBytes<S_clinex_t>(3).header.number, 3);
    QCOMPARE(ProgramList.bufferedSteps(), 30);
    QCOMPARE(ProgramList.nextNumber(), 4);
    // Blocks without steps (-1) count nothing.
    ProgramList.append(techBlock());
    QCOMPARE(ProgramList.bufferedSteps(), 30);
}

// A block whose count byte is 0 would count as sent and never reach the board, and the
// stream would wait for it for ever: the list refuses it and raises the critical stop, which
// stops the run with an operator message.
void TstCProgramList::blockWithoutBytesIsRefused()
{
    ListRig rig;
    QVERIFY(ProgramList.append(stepsBlock(10)));
    CLineX *empty = compiledLine(0.0, 100);
    empty->GetBuffer()[1] = 0;
    LogCapture log;
    QVERIFY(!ProgramList.append(empty));
    QVERIFY(log.contains("zero-size command"));
    QCOMPARE(criticalCompilerStop(), int(StopEmptyBlock));
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QCOMPARE(ProgramList.bufferedSteps(), 10);
    QCOMPARE(ProgramList.nextNumber(), 2);
    clearCriticalCompilerStop();
    // A block that keeps no bytes at all, the same.
    cmdNodeComplex_t node = motionNode(NodeLine, 0, 0.0);
    QVERIFY(!ProgramList.append(new CPrivodRec(&node)));
    QCOMPARE(criticalCompilerStop(), int(StopEmptyBlock));
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QVERIFY(ProgramList.append(stepsBlock(10)));
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2}));
}

void TstCProgramList::pauseOnce()
{
    ListRig rig;
    for (int i = 1; i <= 5; ++i)
        ProgramList.append(stepsBlock(100000));
    // 500000 steps: not above 530000.
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
    ProgramList.append(stepsBlock(100000));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_pause});
    QVERIFY(!ProgramList.pauseArmed());
    ProgramList.append(stepsBlock(100000));
    ProgramList.append(stepsBlock(100000));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
}

void TstCProgramList::resumeAndPauseAgain()
{
    ListRig rig;
    for (int i = 1; i <= 7; ++i)
        ProgramList.append(stepsBlock(100000));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_pause});
    // Down to 600000 and then 500000: the resume comes once, below 525000.
    QVERIFY(ProgramList.RemoveTo(3));
    QCOMPARE(ProgramList.bufferedSteps(), 500000);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_resume});
    QVERIFY(ProgramList.RemoveTo(4));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
    // 400000 + 100000 + 100000: a new crossing of 530000 pauses again.
    ProgramList.append(stepsBlock(100000));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
    ProgramList.append(stepsBlock(100000));
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_pause});
}

void TstCProgramList::stepAccounting()
{
    ListRig rig;
    ProgramList.AddNStep(530000);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
    ProgramList.AddNStep(1);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_pause});
    // Counts of no steps change nothing.
    ProgramList.AddNStep(-1);
    ProgramList.SubNStep(0);
    QCOMPARE(ProgramList.bufferedSteps(), 530001);
    ProgramList.SubNStep(5001);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
    ProgramList.SubNStep(1);
    QCOMPARE(ProgramList.bufferedSteps(), 524999);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_resume});
    ProgramList.clearAll(true);
}

void TstCProgramList::clearAllPostsResume()
{
    ListRig rig;
    ListRig::takeCoreCodes();
    ProgramList.clearAll(true);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>{C_resume});
    for (int i = 0; i < 6; ++i)
        ProgramList.append(stepsBlock(100000));
    ProgramList.clearAll(true);
    QCOMPARE(ListRig::takeCoreCodes(), (QList<int>{C_pause, C_resume}));
    QVERIFY(ProgramList.isEmpty());
    QCOMPARE(ProgramList.bufferedSteps(), 0);
    QVERIFY(ProgramList.pauseArmed());
    // Numbering starts again.
    ProgramList.append(stepsBlock(10));
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    ProgramList.clearAll(false);
    QCOMPARE(ListRig::takeCoreCodes(), QList<int>());
}

void TstCProgramList::lookups()
{
    ListRig rig;
    unsigned char *buffer = nullptr;
    int numNC = -7;
    int srcLine = -8;
    {
        LogCapture log;
        QVERIFY(!ProgramList.GetSendCadrBuffer(1, &buffer));
        QVERIFY(!ProgramList.FindMasterCadrInProgram(1, &numNC, &srcLine));
        QVERIFY(log.contains("B Program is empty"));
        QVERIFY(log.contains("N Program is empty"));
    }
    for (int i = 0; i < 3; ++i) {
        CPrivodRec *block = stepsBlock(10);
        block->numNC = 40 + i;
        block->srcLine = 400 + i;
        ProgramList.append(block);
    }
    QVERIFY(ProgramList.RemoveTo(2));
    QVERIFY(ProgramList.GetSendCadrBuffer(3, &buffer));
    QCOMPARE(int(buffer[2]), int(CadrLine));
    QCOMPARE(reinterpret_cast<S_cadrheader_t *>(buffer)->number, 3);
    QVERIFY(ProgramList.FindMasterCadrInProgram(2, &numNC, &srcLine));
    QCOMPARE(numNC, 41);
    QCOMPARE(srcLine, 401);
    // Outside 2..3: nothing found, nothing written.
    for (int number : {1, 4}) {
        buffer = nullptr;
        numNC = -7;
        srcLine = -8;
        QVERIFY(!ProgramList.GetSendCadrBuffer(number, &buffer));
        QVERIFY(!ProgramList.FindMasterCadrInProgram(number, &numNC, &srcLine));
        QVERIFY(!buffer);
        QCOMPARE(numNC, -7);
        QCOMPARE(srcLine, -8);
    }
}

void TstCProgramList::removeTo()
{
    ListRig rig;
    QVERIFY(!ProgramList.RemoveTo(1));
    for (int i = 0; i < 4; ++i)
        ProgramList.append(stepsBlock(10));
    // Block 1 is first already: nothing to remove.
    QVERIFY(ProgramList.RemoveTo(1));
    QCOMPARE(ProgramList.count(), 4);
    QVERIFY(ProgramList.RemoveTo(4));
    QCOMPARE(ProgramList.numbers(), QList<int>{4});
    QCOMPARE(ProgramList.bufferedSteps(), 10);
    // Numbering goes on after removals.
    ProgramList.append(stepsBlock(10));
    QCOMPARE(ProgramList.numbers(), (QList<int>{4, 5}));
}

void TstCProgramList::removeBeyondLast()
{
    ListRig rig;
    for (int i = 0; i < 3; ++i)
        ProgramList.append(stepsBlock(10));
    LogCapture log;
    QVERIFY(!ProgramList.RemoveTo(9));
    QVERIFY(log.contains("Number 9 too big Prg.last()->Cadr_Number 3"));
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(ProgramList.bufferedSteps(), 30);
}

// The list before the technology block that asks (always last), the lead in steps, the blocks
// already handed to the link, and the list afterwards.
void TstCProgramList::preOff_data()
{
    QTest::addColumn<QList<int>>("kinds"); // 18 a 100-step line, 28 a rapid, 116 technology
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QList<ListEntry>>("expected");

    // Steps 0: right after the unsent line (a lead below 20 steps is not split off).
    QTest::newRow("right after the line")
        << QList<int>{18} << 0 << 0 << QList<ListEntry>{{1, 18, 100}, {2, 102, -1}, {3, 116, -1}};
    // The lead reaches into the first line: 150 - 100 = 50 of its 100 steps.
    QTest::newRow("split of the earlier line")
        << QList<int>{18, 18} << 150 << 0
        << QList<ListEntry>{{1, 18, 50}, {2, 102, -1}, {3, 18, 50}, {4, 18, 100}, {5, 116, -1}};
    // 90 of 100 steps leave 10 in front: the copy goes before the line.
    QTest::newRow("before the line")
        << QList<int>{18} << 90 << 0 << QList<ListEntry>{{1, 102, -1}, {2, 18, 100}, {3, 116, -1}};
    // A lead of 19 steps is no part of its own; one of 20 is split off.
    QTest::newRow("19 steps: after the line")
        << QList<int>{18} << 19 << 0 << QList<ListEntry>{{1, 18, 100}, {2, 102, -1}, {3, 116, -1}};
    QTest::newRow("20 steps: split")
        << QList<int>{18} << 20 << 0
        << QList<ListEntry>{{1, 18, 80}, {2, 102, -1}, {3, 18, 20}, {4, 116, -1}};
    // Nor is a head of 19 steps; one of 20 stays in front of the copy.
    QTest::newRow("19 steps in front: before the line")
        << QList<int>{18} << 81 << 0 << QList<ListEntry>{{1, 102, -1}, {2, 18, 100}, {3, 116, -1}};
    QTest::newRow("20 steps in front: split")
        << QList<int>{18} << 80 << 0
        << QList<ListEntry>{{1, 18, 20}, {2, 102, -1}, {3, 18, 80}, {4, 116, -1}};
    QTest::newRow("a rapid ends the search")
        << QList<int>{18, 28} << 10 << 0
        << QList<ListEntry>{{1, 18, 100}, {2, 28, -1}, {3, 116, -1}};
    QTest::newRow("a rapid further back")
        << QList<int>{18, 28, 18} << 150 << 0
        << QList<ListEntry>{{1, 18, 100}, {2, 28, -1}, {3, 18, 100}, {4, 116, -1}};
    // Block 2 has gone to the link: the copy goes right after it.
    QTest::newRow("already sent") << QList<int>{18, 18} << 150 << 2
                                  << QList<ListEntry>{
                                         {1, 18, 100}, {2, 18, 100}, {3, 102, -1}, {4, 116, -1}};
    // A technology block behind a line passed: right after the block that follows it.
    QTest::newRow("earlier technology")
        << QList<int>{18, 116, 18} << 150 << 0
        << QList<ListEntry>{{1, 18, 100}, {2, 116, -1}, {3, 18, 100}, {4, 102, -1}, {5, 116, -1}};
    QTest::newRow("not found") << QList<int>{18} << 500 << 0
                               << QList<ListEntry>{{1, 18, 100}, {2, 116, -1}};
}

void TstCProgramList::preOff()
{
    QFETCH(QList<int>, kinds);
    QFETCH(int, steps);
    QFETCH(int, sent);
    QFETCH(QList<ListEntry>, expected);
    ListRig rig;
    for (int kind : kinds) {
        if (kind == CadrLine)
            ProgramList.append(compiledLine(0.0, 100));
        else if (kind == CadrRapid)
            ProgramList.append(rapidBlock());
        else
            ProgramList.append(techBlock());
    }
    CTechRec *off = techBlock(2008);
    ProgramList.append(off);
    sendn = sent;
    const qint32 buffered = ProgramList.bufferedSteps();
    {
        QMutexLocker lock(&PrivodLock);
        QCOMPARE(ProgramList.SetPreOffCadr(off, unsigned(steps)), 0);
    }
    QCOMPARE(listEntries(), expected);
    QCOMPARE(ProgramList.nextNumber(), expected.size() + 1);
    // Splitting moves steps between blocks, it adds none.
    QCOMPARE(ProgramList.bufferedSteps(), buffered);
}

void TstCProgramList::preOffSplitsLine()
{
    ListRig rig;
    ProgramList.append(compiledLine(0.0, 1000));
    CTechRec *off = techBlock(2008);
    ProgramList.append(off);
    QCOMPARE(ProgramList.SetPreOffCadr(off, 300), 0);
    QCOMPARE(listEntries(),
             (QList<ListEntry>{{1, 18, 700}, {2, 102, -1}, {3, 18, 300}, {4, 116, -1}}));
    // The copy is the technology block's command, marked on the fly.
    const S_tech_t copy = blockBytes<S_tech_t>(2);
    QCOMPARE(int(copy.techCode), 2008);
    QCOMPARE(QByteArray(copy.text), QByteArray("M8"));
    // Both parts move the line's axis.
    QCOMPARE(int(blockBytes<S_clinex_t>(1).mask), 1);
    QCOMPARE(int(blockBytes<S_clinex_t>(3).mask), 1);
    QCOMPARE(ProgramList.bufferedSteps(), 1000);
}

void TstCProgramList::preOffSplitsArc()
{
    ListRig rig;
    // A quarter circle of radius 1 at one unit per second: 1.57 s of 2^-10 s steps, 1608.
    cmdNodeComplex_t node = motionNode(NodeArc, 0x0703, 1.57, 1);
    CArcX *arc = new CArcX(&node);
    const CFC start = point({1.0, 0.0}, {1.0, 1.0});
    const CFC centre = point({0.0, 0.0});
    const CFC end = point({0.0, 1.0}, {1.0, 1.0});
    arc->initPrivodRec(&start, &centre, &end);
    arc->Compile();
    QCOMPARE(arc->nstep, 1608);
    ProgramList.append(arc);
    CTechRec *off = techBlock();
    ProgramList.append(off);
    QCOMPARE(ProgramList.SetPreOffCadr(off, 600), 0);
    QCOMPARE(listEntries(),
             (QList<ListEntry>{{1, 19, 1008}, {2, 102, -1}, {3, 19, 600}, {4, 116, -1}}));
    QCOMPARE(ProgramList.bufferedSteps(), 1608);
}

void TstCProgramList::preOffResults()
{
    ListRig rig;
    CTechRec *off = techBlock();
    QCOMPARE(ProgramList.SetPreOffCadr(off, 0), -3);
    ProgramList.append(off);
    QCOMPARE(ProgramList.SetPreOffCadr(off, 0), 1);
    QCOMPARE(ProgramList.count(), 1);
}

void TstCProgramList::commandList()
{
    CControllerCmdList list;
    list.init(QList<int>{2003, 2007});
    double time = -1.0;
    QVERIFY(list.contains(2007, &time));
    QCOMPARE(time, 0.0);
    QVERIFY(!list.contains(2008, &time));
    list.init(QList<TTimeCmd>{{2008, 0.25}, {2021, 0.5}});
    QCOMPARE(list.size(), 2);
    QVERIFY(!list.contains(2003, &time));
    list.add(2008, 0.75);
    // The first entry of a code wins.
    QVERIFY(list.contains(2008, &time));
    QCOMPARE(time, 0.25);
    LogCapture log;
    list.debug();
    QVERIFY(log.contains("List 2021 0.5"));
    QCOMPARE(log.count("List"), 3);
}

ZEL_TEST(TstCProgramList)
#include "tst_cprogramlist.moc"
