// The PLC language's scanner and parser through the compiler's parse entry point: the trees
// the grammar builds, the tables it fills and its error messages, compared whole.
#include <plc/engine/cplccompiler.h>
#include <plc/engine/functiondesc.h>
#include <plc/engine/functiontab.h>
#include <plc/engine/symdesc.h>
#include <plc/engine/symtab.h>
#include <plc/engine/treenode.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The tree as text: statements by kind, expressions parenthesised with their operator, a
// variable by its name, a call by the name of the function its definition node names.
static QString plcParserTreeText(const TreeNode *n)
{
    // A missing child prints as a word, so it shows up in the compared text instead of being
    // dereferenced.
    if (!n)
        return QStringLiteral("null");
    auto c = [n](int i) { return plcParserTreeText(n->child[i]); };
    auto bin = [&](const char *op) { return QStringLiteral("(%1 %2 %3)").arg(c(0), op, c(1)); };
    // A lambda rather than a value, so that the symbol is read only for the kinds that name a
    // variable.
    auto sym = [n]() { return QString::fromLatin1(n->symbol->name); };
    switch (n->kind) {
    case TreeNode::Program: return QStringLiteral("program(%1)").arg(c(0));
    case TreeNode::StatementList: return QStringLiteral("list(%1, %2)").arg(c(0), c(1));
    case TreeNode::EmptyStatement: return QStringLiteral("empty");
    case TreeNode::ExpressionStatement: return QStringLiteral("expr(%1)").arg(c(0));
    case TreeNode::DoWhile: return QStringLiteral("do(%1, %2)").arg(c(0), c(1));
    case TreeNode::PortRead: return QStringLiteral("portget(%1)").arg(c(0));
    case TreeNode::PortSet: return QStringLiteral("portset(%1)").arg(c(0));
    case TreeNode::PortClear: return QStringLiteral("portclr(%1)").arg(c(0));
    // The two if kinds share one word; the number of parts tells them apart.
    case TreeNode::IfThen: return QStringLiteral("if(%1, %2)").arg(c(0), c(1));
    case TreeNode::IfThenElse: return QStringLiteral("if(%1, %2, %3)").arg(c(0), c(1), c(2));
    case TreeNode::Assign: return QStringLiteral("%1 = %2").arg(sym(), c(0));
    case TreeNode::VariableRead: return sym();
    // Printed as signed decimal whatever the source spelling was: 0xff gives 255, and 4294967295
    // gives -1.
    case TreeNode::Constant: return QString::number(n->constant);
    case TreeNode::Exit: return QStringLiteral("exit(%1)").arg(c(0));
    case TreeNode::ReadByNumber: return QStringLiteral("gvarget(%1)").arg(c(0));
    case TreeNode::WriteByNumber: return QStringLiteral("gvarset(%1, %2)").arg(c(0), c(1));
    case TreeNode::Eq: return bin("==");
    case TreeNode::Ne: return bin("!=");
    case TreeNode::Lt: return bin("<");
    case TreeNode::Gt: return bin(">");
    case TreeNode::Le: return bin("<=");
    case TreeNode::Ge: return bin(">=");
    case TreeNode::Mul: return bin("*");
    case TreeNode::Div: return bin("/");
    case TreeNode::Add: return bin("+");
    case TreeNode::Sub: return bin("-");
    case TreeNode::Shr: return bin(">>");
    case TreeNode::Shl: return bin("<<");
    case TreeNode::And: return bin("&");
    case TreeNode::Or: return bin("|");
    case TreeNode::Xor: return bin("^");
    case TreeNode::Increment: return sym() + QStringLiteral("++");
    case TreeNode::Decrement: return sym() + QStringLiteral("--");
    case TreeNode::MulAssign: return QStringLiteral("%1 *= %2").arg(sym(), c(0));
    case TreeNode::DivAssign: return QStringLiteral("%1 /= %2").arg(sym(), c(0));
    case TreeNode::AddAssign: return QStringLiteral("%1 += %2").arg(sym(), c(0));
    case TreeNode::SubAssign: return QStringLiteral("%1 -= %2").arg(sym(), c(0));
    case TreeNode::G0MoveA: return QStringLiteral("g0moveA(%1, %2, %3)").arg(c(0), c(1), c(2));
    case TreeNode::G0MoveI: return QStringLiteral("g0moveI(%1, %2, %3)").arg(c(0), c(1), c(2));
    case TreeNode::FunctionDefinition:
        return QStringLiteral("def %1(%2)").arg(QString::fromLatin1(n->function->name), c(0));
    case TreeNode::FunctionCall:
        // The call's child is the definition node itself. Only its name is printed; descending
        // into it would repeat the function's body at every call.
        return QStringLiteral("call %1").arg(QString::fromLatin1(n->child[0]->function->name));
    }
    // Reached by a kind without a case above; the text then differs from the expected tree and the
    // test fails.
    return QStringLiteral("?");
}

// The body of main, when main is the one function of the program: the statement list's text.
static QString plcParserMainBody(const TreeNode *program)
{
    // program(list(empty, def main(body)))
    return plcParserTreeText(program->child[0]->child[1]->child[0]);
}

// Drives one compiler object through many short sources. Besides the returned result, a parse
// leaves its outcome in shared state: the global tree, the function and symbol tables, the error
// count and the next register number. The tests read these right after the parse they belong to,
// since the next parse replaces them.
class TestPlcParser : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void emptyMain();
    void statements_data();
    void statements();
    void errors_data();
    void errors();
    void failureThenSuccess();
    void callsPointAtDefinitions();
    void symbolTable();
    void longNames();
    void deepNesting_data();
    void deepNesting();
    void hexadecimal_data();
    void hexadecimal();
    void decimal_data();
    void decimal();
    void inputHook();

private:
    // Shared by all tests and data rows, so a parse must not depend on what an earlier one left
    // behind.
    CPLCCompiler m_compiler;
};

void TestPlcParser::cleanup()
{
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early.
    m_compiler.ClearAll();
}

void TestPlcParser::emptyMain()
{
    const PlcParseResult r = m_compiler.ParseLines({QStringLiteral("main() { };")});
    QCOMPARE(r.errors, 0);
    QCOMPARE(r.messages, QStringList());
    QVERIFY(r.tree);
    // The result and the global name the same tree, not two copies.
    QCOMPARE(r.tree, SyntaxTree);
    QCOMPARE(r.tree->kind, TreeNode::Program);
    // A list grows to the left: child 0 holds everything before, child 1 the newest element, and
    // the innermost child 0 is an empty statement. One function therefore gives list(empty, def).
    const TreeNode *list = r.tree->child[0];
    QCOMPARE(list->kind, TreeNode::StatementList);
    QCOMPARE(list->child[0]->kind, TreeNode::EmptyStatement);
    const TreeNode *def = list->child[1];
    QCOMPARE(def->kind, TreeNode::FunctionDefinition);
    QCOMPARE(def->function->name, QByteArray("main"));
    // The description and the definition node point at each other; Find on the function table
    // returns the node.
    QCOMPARE(def->function->node, def);
    QCOMPARE(functionsTab.Find("main"), def);
    QCOMPARE(plcParserTreeText(r.tree), QStringLiteral("program(list(empty, def main(empty)))"));
}

// The body of main as the grammar builds it: precedence, statement forms, keywords.
void TestPlcParser::statements_data()
{
    // The body is placed between the braces of main, and the tree is the text of main's statement
    // list only.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("tree");

    auto row = [](const char *name, const char *body, const char *tree) {
        QTest::newRow(name) << QString::fromLatin1(body) << QString::fromLatin1(tree);
    };
    // The positioning statement has no semicolon of its own: the one after it is a statement.
    row("g0moveA", "g0moveA(1, 2, 3);", "list(list(empty, g0moveA(1, 2, 3)), empty)");
    row("g0moveI", "g0moveI(a, b, c);", "list(list(empty, g0moveI(a, b, c)), empty)");
    row("If and for are names", "If = 1; for = 2;", "list(list(empty, If = 1), for = 2)");
    // Unlike C, where this would be (a + b) & c. With a = 1, b = 2, c = 2 the tree gives 1 + 2 =
    // 3, C gives 2.
    row("add binds looser than and", "x = a + b & c;", "list(empty, x = (a + (b & c)))");
    // In C the comparison would bind first, as x & (1 == 0).
    row("and binds tighter than equals", "x = x & 1 == 0;", "list(empty, x = ((x & 1) == 0))");
    // With n = 3 this is 8 + 1 = 9; C's order would shift by 4 and give 16.
    row("shift binds tighter than add", "x = 1 << n + 1;", "list(empty, x = ((1 << n) + 1))");
    row("subtraction is left-associative", "x = a - b - c;", "list(empty, x = ((a - b) - c))");
    // Shifts share the level of multiply and divide, so the operators apply strictly from left to
    // right.
    row("multiply with shift one level", "x = a * b >> c / d;",
        "list(empty, x = (((a * b) >> c) / d))");
    // C ranks these three operators differently and would give a | (b ^ (c & d)). With a = 1, b =
    // 0, c = 0, d = 2 the tree gives 0, C's order 1.
    row("bit operators one level", "x = a | b ^ c & d;", "list(empty, x = (((a | b) ^ c) & d))");
    row("comparisons one level", "x = a < b != c;", "list(empty, x = ((a < b) != c))");
    row("parentheses", "x = (a + b) & c;", "list(empty, x = ((a + b) & c))");
    row("lower-case hex", "x = 0xff;", "list(empty, x = 255)");
    row("upper-case hex digits", "x = 0xFF;", "list(empty, x = 255)");
    // The if statement ends in a semicolon of its own, after the controlled statement.
    row("if", "if (a) b = 1;;", "list(empty, if(a, b = 1))");
    // A braced block becomes a list with its own leading empty statement, while a single statement
    // hangs directly under the if.
    row("if else", "if (a >= 2) { b = 1; } else c = 2;;",
        "list(empty, if((a >= 2), list(empty, b = 1), c = 2))");
    // Of the three closing semicolons the first ends the assignment, the second the inner if and
    // the third the outer one.
    row("nested if takes the else", "if (a) if (b) c = 1; else c = 2;;;",
        "list(empty, if(a, if(b, c = 1, c = 2)))");
    row("do while", "do { timer--; } while (timer > 0);",
        "list(empty, do(list(empty, timer--), (timer > 0)))");
    row("compound assignments", "a += 1; a -= b; a *= 2; a /= 3; a++;",
        "list(list(list(list(list(empty, a += 1), a -= b), a *= 2), a /= 3), a++)");
    row("ports and numbered variables", "portset(3); portclr(4); gvarset(7080, portget(5));",
        "list(list(list(empty, portset(3)), portclr(4)), gvarset(7080, portget(5)))");
    // A numbered variable is accepted as the argument here; the error rows below show that a sum
    // is not.
    row("exit takes a source", "exit(gvarget(12));", "list(empty, exit(gvarget(12)))");
    row("expression statement", "a + 1;", "list(empty, expr((a + 1)))");
    row("comment inside a line", "x = /* y = */ 3;", "list(empty, x = 3)");
}

void TestPlcParser::statements()
{
    QFETCH(QString, body);
    QFETCH(QString, tree);
    const PlcParseResult r =
        m_compiler.ParseLines({QStringLiteral("main() { %1 };").arg(body)});
    // Compared before the count, so that a failing row shows the parser's own message.
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.errors, 0);
    // Needed before the next line, which follows the tree's children without a null check.
    QVERIFY(r.tree);
    QCOMPARE(plcParserMainBody(r.tree), tree);
}

// Sources that fail: the one message, whole, and no tree.
void TestPlcParser::errors_data()
{
    // Each list element is one source line; messages count lines from 0.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");

    auto row = [](const char *name, const QStringList &lines, const char *message) {
        QTest::newRow(name) << lines << QString::fromLatin1(message);
    };
    // The end comes after the newline appended to the line.
    row("no semicolon after the function", {"main() { }"},
        "Line 1: syntax error, unexpected $end, expecting END_STMT");
    // Negative constants cannot be written in the language. Later tests use this same text as a
    // short source that is sure to fail.
    row("no unary minus", {"main() { x = -1; };"}, "Line 0: syntax error, unexpected SUB");
    row("if needs its own semicolon", {"main() {", "if (a) b = 1;", "};"},
        "Line 2: syntax error, unexpected END_CS, expecting ELSE or END_STMT");
    row("exit takes no expression", {"main() { exit(a + 1); };"},
        "Line 0: syntax error, unexpected ADD, expecting CLOSE_PAR");
    // 0 followed by the identifier X1F.
    row("upper-case 0X", {"main() { x = 0X1F; };"}, "Line 0: syntax error, unexpected ID");
    // The scanner takes the 0 as a number and xg as a name, and a name cannot follow a number.
    row("0x without a digit", {"main() { x = 0xg; };"}, "Line 0: syntax error, unexpected ID");
    // There is no token for the pair: the first & is taken as the operator and the second one is
    // refused.
    row("two ands", {"main() { x = a && b; };"}, "Line 0: syntax error, unexpected AND");
    // The character has no token of its own, although != is an operator.
    row("logical not", {"main() { x = !a; };"}, "Line 0: syntax error, unexpected ERROR_TOKEN");
    // The scanner does not skip a carriage return as white space, so lines have to arrive without
    // it.
    row("carriage return", {"main() {\r", "};"}, "Line 0: syntax error, unexpected ERROR_TOKEN");
    // The word is scanned as a keyword, so it cannot serve as a variable name either.
    row("return is no statement", {"main() { return; };"},
        "Line 0: syntax error, unexpected RET");
    // The function list is complete before the stray brace: the tree must still not stand.
    row("brace after the last function", {"main() { };", "}"},
        "Line 1: syntax error, unexpected END_CS, expecting $end");
    row("number after the last function", {"main() { }; 99"},
        "Line 0: syntax error, unexpected IDIGIT, expecting $end");
    // At the top level a name can only begin a function definition, so a parenthesis must follow
    // it.
    row("global statement", {"x = 1;"},
        "Line 0: syntax error, unexpected ASSIGN, expecting OPEN_PAR");
    // Calls are resolved while parsing, so a function must stand above its callers.
    row("function defined later", {"main() {", "f2();", "};", "f2() { };"},
        "Line 1: Function 'f2' not defined!");
    // Inside its own body a function is not yet in the table, which rules out recursion.
    row("function calls itself", {"f() { f(); };"}, "Line 0: Function 'f' not defined!");
    // The repeated definition is reported once, and the valid main after it adds no message and
    // does not bring back a tree.
    row("function defined twice", {"f() { };", "f() { x = 1; };", "main() { };"},
        "Line 1: Function 'f' already defined!");
    // The comment begins on line 0 and holds three newlines.
    row("block comment counts its lines", {"/* one", "two", "three", "*/ main() { x = -1; };"},
        "Line 3: syntax error, unexpected SUB");
    row("line comment counts its line", {"// note", "main() { x = -1; };"},
        "Line 1: syntax error, unexpected SUB");
    // An unclosed comment ends the input.
    row("unclosed comment", {"main() { /* x = 1;", "};"}, "Line 2: syntax error, unexpected $end");
}

void TestPlcParser::errors()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    const PlcParseResult r = m_compiler.ParseLines(lines);
    // Comparing the whole list also proves that no follow-up message comes after the first one.
    QCOMPARE(r.messages, QStringList{message});
    QCOMPARE(r.errors, 1);
    // The static counter has to agree with the count in the result.
    QCOMPARE(CPLCCompiler::errors, 1);
    // A failed parse must hand out no tree, neither in the result nor through the global pointer.
    QVERIFY(!r.tree);
    QVERIFY(!SyntaxTree);
}

// A compilation that stops inside a comment or with texts on the parser's stack leaves
// nothing behind: the next one starts in the normal state, from line 0, with fresh tables.
void TestPlcParser::failureThenSuccess()
{
    // The open comment runs to the end of the input, so the scanner stops while still in its
    // comment state.
    PlcParseResult r = m_compiler.ParseLines({QStringLiteral("main() { /* open"), QString()});
    QCOMPARE(r.errors, 1);
    // The input ends in the middle of an expression and of f's body, with names and numbers
    // already read.
    r = m_compiler.ParseLines({QStringLiteral("f() { a = b + 0x1 + 2 + c"), QString()});
    QCOMPARE(r.errors, 1);
    r = m_compiler.ParseLines({QStringLiteral("main() { y = 2; };")});
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.errors, 0);
    QCOMPARE(plcParserMainBody(r.tree), QStringLiteral("list(empty, y = 2)"));
    // Register 32 is the first one after the reserved names. A leftover a, b or c from the failed
    // source would have pushed y further up.
    QCOMPARE(symbols.Find("y")->reg, 32);
    QVERIFY(!symbols.Find("a"));
    QVERIFY(!functionsTab.Find("f"));
    r = m_compiler.ParseLines({QStringLiteral("main() { x = -1; };")});
    QCOMPARE(r.messages, QStringList{QStringLiteral("Line 0: syntax error, unexpected SUB")});
}

void TestPlcParser::callsPointAtDefinitions()
{
    const PlcParseResult r = m_compiler.ParseLines(
        {QStringLiteral("f() { x = 1; };"), QStringLiteral("main() { f(); f(); exit(99); };")});
    QCOMPARE(r.errors, 0);
    // With two functions the tree is list(list(empty, def f), def main), so f lies one list deeper
    // than main.
    const TreeNode *defF = r.tree->child[0]->child[0]->child[1];
    const TreeNode *defMain = r.tree->child[0]->child[1];
    QCOMPARE(defF->kind, TreeNode::FunctionDefinition);
    QCOMPARE(functionsTab.Find("f"), defF);
    QCOMPARE(functionsTab.Find("main"), defMain);
    QCOMPARE(plcParserTreeText(defMain),
             QStringLiteral("def main(list(list(list(empty, call f), call f), exit(99)))"));
    // Main's body is list(list(list(empty, call), call), exit): one step left passes the exit, and
    // child 1 there is the second call.
    const TreeNode *call = defMain->child[0]->child[0]->child[1];
    QCOMPARE(call->kind, TreeNode::FunctionCall);
    // Pointer equality: the call refers to the one definition and holds no copy of it.
    QCOMPARE(call->child[0], defF);
    // Functions in source order, each with the line counter at the end of its definition.
    QCOMPARE(functionsTab.first()->name, QByteArray("f"));
    // Both definitions start and end on a single line, so the counter gives 0 for f and 1 for
    // main.
    QCOMPARE(functionsTab.first()->line, 0);
    QCOMPARE(functionsTab.first()->next->name, QByteArray("main"));
    QCOMPARE(functionsTab.first()->next->line, 1);
    QVERIFY(!functionsTab.first()->next->next);
}

// The reserved names take registers 0 to 31 on line 0; the program's own follow in order of
// first appearance, each with its line; function names are no variables.
void TestPlcParser::symbolTable()
{
    const PlcParseResult r = m_compiler.ParseLines(
        {QStringLiteral("main() {"), QStringLiteral("  tmp = timer + var17;"),
         QStringLiteral("  count++; tmp = count;"), QStringLiteral("};")});
    QCOMPARE(r.errors, 0);
    // These 14 names and var00 to var17 make up the 32 reserved registers, in this order.
    const QStringList reserved = {"proc",  "timer", "vexit", "message", "pwm01", "pwm02",
                                  "pwm03", "pwm04", "dac01", "dac02",   "adc01", "adc02",
                                  "eparam", "reserv"};
    // Collected in the table's own order and compared as whole lists, so a wrong position fails as
    // well as a wrong value.
    QStringList names;
    QList<int> regs;
    QList<int> lines;
    for (const SymDesc *s = symbols.first(); s; s = s->next) {
        names << QString::fromLatin1(s->name);
        regs << s->reg;
        lines << s->line;
    }
    QStringList expected = reserved;
    for (int i = 0; i < 18; ++i)
        expected << QString::asprintf("var%02d", i);
    // The source also uses timer and var17, which must be found among the reserved names and not
    // be added again.
    expected << "tmp" << "count";
    QCOMPARE(names, expected);
    QList<int> expectedRegs;
    QList<int> expectedLines;
    for (int i = 0; i < 34; ++i) {
        expectedRegs << i;
        expectedLines << (i < 32 ? 0 : i == 32 ? 1 : 2);
    }
    QCOMPARE(regs, expectedRegs);
    QCOMPARE(lines, expectedLines);
    // The counter holds the next free register: 32 reserved names plus two of the program's own.
    QCOMPARE(SymDesc::current_reg, 34);
    QVERIFY(!symbols.Find("main"));
    // Lookup is case-sensitive, so the reserved timer is not found under this spelling.
    QVERIFY(!symbols.Find("Timer"));
    // Keywords are case-sensitive and for is no keyword: each is a new register.
    const PlcParseResult k =
        m_compiler.ParseLines({QStringLiteral("main() { If = 1; for = 2; IF = 3; jmp = 4; };")});
    QCOMPARE(k.errors, 0);
    // Numbering starts at 32 again, since the second parse begins with fresh tables.
    QCOMPARE(symbols.Find("If")->reg, 32);
    QCOMPARE(symbols.Find("for")->reg, 33);
    QCOMPARE(symbols.Find("IF")->reg, 34);
    QCOMPARE(symbols.Find("jmp")->reg, 35);
}

// Names are kept whole: two long names that differ only at the end are two registers.
void TestPlcParser::longNames()
{
    // Both names are 71 characters long and share the first 70, so any cut before the last
    // character would merge them.
    const QString a = QString(70, QLatin1Char('n')) + QLatin1Char('a');
    const QString b = QString(70, QLatin1Char('n')) + QLatin1Char('b');
    // Both names go in with one arg call, which fills each place where %1 stands.
    const PlcParseResult r =
        m_compiler.ParseLines({QStringLiteral("main() { %1 = 1; %2 = 2; %1++; };").arg(a, b)});
    QCOMPARE(r.errors, 0);
    QCOMPARE(symbols.Find(a.toLatin1())->reg, 32);
    QCOMPARE(symbols.Find(b.toLatin1())->reg, 33);
    // The increment reuses the first name's register, so two names take exactly two.
    QCOMPARE(SymDesc::current_reg, 34);
}

// The parser's stack grows from 200 to 10000 entries; beyond that the parse stops.
void TestPlcParser::deepNesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("messages");
    // Each open parenthesis holds a stack entry until it is closed. 9000 leave room under the
    // limit; 10000 do not, because the tokens before them need entries too.
    QTest::newRow("9000 parentheses") << 9000 << QStringList();
    QTest::newRow("10000 parentheses")
        << 10000 << QStringList{QStringLiteral("Line 0: memory exhausted")};
}

void TestPlcParser::deepNesting()
{
    QFETCH(int, depth);
    QFETCH(QStringList, messages);
    // The exit after the nested expression shows that parsing carries on normally once all the
    // parentheses are closed.
    const QString line = QStringLiteral("main() { x = ") + QString(depth, QLatin1Char('(')) +
                         QStringLiteral("1") + QString(depth, QLatin1Char(')')) +
                         QStringLiteral("; exit(99); };");
    const PlcParseResult r = m_compiler.ParseLines({line});
    QCOMPARE(r.messages, messages);
    QCOMPARE(r.errors, messages.size());
    QCOMPARE(bool(r.tree), messages.isEmpty());
    // Parentheses build no nodes: even 9000 of them leave plain x = 1, so the recursive printing
    // stays shallow.
    if (r.tree)
        QCOMPARE(plcParserMainBody(r.tree), QStringLiteral("list(list(empty, x = 1), exit(99))"));
}

void TestPlcParser::hexadecimal_data()
{
    // The function is called directly here, so it also gets texts that the scanner would never
    // pass on as one number.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("0x1F") << QByteArray("0x1F") << 31;
    // The conversion accepts the upper-case prefix, although the scanner does not.
    QTest::newRow("0XFF") << QByteArray("0XFF") << 255;
    QTest::newRow("0xff") << QByteArray("0xff") << 255;
    QTest::newRow("0") << QByteArray("0") << 0;
    // A leading 0 does not mean octal: the digits 10 are read as hexadecimal, giving 16.
    QTest::newRow("single leading 0") << QByteArray("010") << 16;
    QTest::newRow("no leading 0") << QByteArray("7f") << 127;
    // Empty text, a prefix without a valid digit and trailing characters all give -1. The same
    // value results from 0xFFFFFFFF below, so the number alone does not tell a refusal from that
    // constant.
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("0xG") << QByteArray("0xG") << -1;
    QTest::newRow("0x12 3") << QByteArray("0x12 3") << -1;
    QTest::newRow("0xFFFFFFFF") << QByteArray("0xFFFFFFFF") << -1;
    QTest::newRow("0x80000000") << QByteArray("0x80000000") << int(0x80000000u);
    QTest::newRow("0x1FFFFFFFF low 32 bits") << QByteArray("0x1FFFFFFFF") << -1;
    // Nine digits: the leading 1 lies above bit 31 and is dropped, which leaves 0x23456789.
    QTest::newRow("0x123456789 low 32 bits") << QByteArray("0x123456789") << 0x23456789;
}

void TestPlcParser::hexadecimal()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(htoi(text.constData()), value);
}

// Decimal constants keep their low 32 bits, in the constant node too.
void TestPlcParser::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("300") << "300" << 300;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("2147483647") << "2147483647" << 2147483647;
    // 2^31 does not fit a signed int and comes out as -2147483648.
    QTest::newRow("2147483648") << "2147483648" << int(0x80000000u);
    QTest::newRow("4294967295") << "4294967295" << -1;
    // 4294967301 - 4294967296 = 5.
    QTest::newRow("2^32 + 5") << "4294967301" << 5;
    // Even a 64-bit integer cannot hold this number. 2^65 is a multiple of 2^32, so the low 32
    // bits are still 5; a conversion that stops at its largest value would fail here.
    QTest::newRow("beyond 64 bits") << "36893488147419103237" << 5; // 2^65 + 5
}

void TestPlcParser::decimal()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The temporary byte array lives until the call is over, so the pointer stays valid for it.
    QCOMPARE(plcDecimalValue(text.toLatin1().constData()), value);
    const PlcParseResult r =
        m_compiler.ParseLines({QStringLiteral("main() { x = %1; };").arg(text)});
    QCOMPARE(r.errors, 0);
    // The value is printed signed, as the tree text does it: the source 4294967295 is expected as
    // x = -1.
    QCOMPARE(plcParserMainBody(r.tree), QStringLiteral("list(empty, x = %1)").arg(value));
}

// The scanner's input: whole lines while they fit, the first part of a longer one.
void TestPlcParser::inputHook()
{
    // The reads add no terminating zero, so each comparison passes the byte count explicitly.
    char buffer[10];
    // 24 characters and the newline: 25 bytes in three requests.
    m_compiler.queueLines({QStringLiteral("abcdefghijklmnopqrstuvwx")});
    QCOMPARE(m_compiler.getText(buffer, 10), 10);
    QCOMPARE(QByteArray(buffer, 10), QByteArray("abcdefghij"));
    // This call must also leave the queue alone: the next read goes on with k, right after the j
    // already delivered.
    QCOMPARE(readInputData(buffer, 10), 0); // no compilation runs
    QCOMPARE(m_compiler.getText(buffer, 10), 10);
    QCOMPARE(QByteArray(buffer, 10), QByteArray("klmnopqrst"));
    // The return value is the number of bytes written: 25 - 10 - 10 = 5, the last of them the
    // newline added to the line.
    QCOMPARE(m_compiler.getText(buffer, 10), 5);
    QCOMPARE(QByteArray(buffer, 5), QByteArray("uvwx\n"));
    // 0 means the end of the input.
    QCOMPARE(m_compiler.getText(buffer, 10), 0);

    // Two lines in one request; the third one's first part fills the rest; Latin-1 bytes.
    m_compiler.queueLines({QStringLiteral("ab"), QString::fromUtf8("c\u00e9"),
                           QStringLiteral("defgh")});
    // 3 bytes for the first line, 3 for the second and 4 of the third fill the request. The
    // accented letter counts as one byte; in UTF-8 it would take two and shift the rest.
    QCOMPARE(m_compiler.getText(buffer, 10), 10);
    // The newline escape right after \xe9 also ends the hex escape; a hex digit in that place
    // would be read as part of it.
    QCOMPARE(QByteArray(buffer, 10), QByteArray("ab\nc\xe9\ndefg"));
    // The rest of the split line comes first in the next request, with its newline.
    QCOMPARE(m_compiler.getText(buffer, 10), 2);
    QCOMPARE(QByteArray(buffer, 2), QByteArray("h\n"));
    QCOMPARE(m_compiler.getText(buffer, 10), 0);
}

ZEL_TEST(TestPlcParser)
#include "tst_plcparser.moc"
