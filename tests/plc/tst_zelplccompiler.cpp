// The core object's PLC compiler: the calls the pipeline and the pages make, through the
// interface the core object holds.
#include <plc/zelplccompiler.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <memory>

class TestZelPLCCompiler : public QObject
{
    Q_OBJECT

private slots:
    void compilesThroughTheInterface();
    void failuresKeepTheProgram();
    void filesUnderTheBaseName();
};

void TestZelPLCCompiler::compilesThroughTheInterface()
{
    std::unique_ptr<CPLCCompilerBase> compiler(ZelPLCCompiler::make(nullptr));
    compiler->resetFunctionCounter();
    compiler->setFlagDisasm(true);
    QCOMPARE(compiler->CompilePrg({"f() { x = 1; };", "main() { f(); exit(99); };"}), 0);
    QCOMPARE(compiler->getErrors(), 0);
    // The leading jump, 01 04, skips the body of f at 2 to 5 and lands on the call at 6. That call
    // ends at 8, and FA is -6, so it goes back to 2.
    QCOMPARE(compiler->GetArray(), QByteArray::fromHex("010405 0B202B 29FA06 6300"));
    QCOMPARE(compiler->functionCounter(), 1);
    QCOMPARE(compiler->messages().first(), QStringLiteral("Program disassembler"));
    QCOMPARE(compiler->messages().value(5), QStringLiteral("06: 29 OP_CALL -6 -> 02"));
    QCOMPARE(compiler->messages().last(), QStringLiteral("Program size 11 bytes"));
    compiler->resetFunctionCounter();
    QCOMPARE(compiler->functionCounter(), 0);

    compiler->setFlagDisasm(false);
    QString body;
    // Each assignment takes five bytes, a PUSH16 and a SET_REG, so 26 of them make 130. That is
    // past the 127 a signed short offset can reach and forces the one far jump; 25 would need only
    // 125.
    for (int i = 0; i < 26; ++i)
        body += QStringLiteral("a = 300; ");
    QCOMPARE(compiler->CompilePrg({QStringLiteral("main() { if (x) { %1};; exit(99); };").arg(body)}),
             0);
    // With the disassembly off, a successful compile leaves no messages, so the summary below is
    // the only entry.
    QCOMPARE(compiler->messages(), QStringList());
    compiler->ErrorSummaryJump();
    QCOMPARE(compiler->messages(),
             QStringList{QStringLiteral("Found 1 FAR jump(s). PLC version 2 required!")});
}

void TestZelPLCCompiler::failuresKeepTheProgram()
{
    ZelPLCCompiler compiler;
    QCOMPARE(compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    QCOMPARE(compiler.CompilePrg({"main() { }"}), -1);
    QCOMPARE(compiler.getErrors(), 1);
    QCOMPARE(compiler.messages(),
             QStringList({"Line 1: syntax error, unexpected $end, expecting END_STMT",
                          "1 error(s) were found.", "No tree!"}));
    // A failed compile returns -1 but leaves the last good bytecode in place, so callers must
    // check the result before they use GetArray().
    QCOMPARE(compiler.GetArray(), QByteArray::fromHex("072C010B20066300"));
}

void TestZelPLCCompiler::filesUnderTheBaseName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZelPLCCompiler compiler;
    // The name is given without an extension; the compiler appends .bytecode and .h itself. The
    // bytecode file holds the raw bytes, with no header.
    compiler.setOutFile(dir.filePath(QStringLiteral("spindle")));
    compiler.setFlagWriteByteCode(true);
    compiler.setFlagWriteInclude(true);
    QCOMPARE(compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    QFile bytecode(dir.filePath(QStringLiteral("spindle.bytecode")));
    QVERIFY(bytecode.open(QIODevice::ReadOnly));
    QCOMPARE(bytecode.readAll(), QByteArray::fromHex("072C010B20066300"));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("spindle.h"))));
}

ZEL_TEST(TestZelPLCCompiler)
#include "tst_zelplccompiler.moc"
