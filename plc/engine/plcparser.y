/* The PLC language's grammar: an LALR(1) parser that builds the syntax tree of one program.
   The token order below is the order in which syntax errors list the expected tokens. */

%define api.prefix {plcyy}
%define parse.error verbose
%expect 0

%code requires {
class SymDesc;
class TreeNode;
}

%code {
#include "cplccompiler.h"
#include "functiondesc.h"
#include "functiontab.h"
#include "symdesc.h"
#include "symtab.h"
#include "treenode.h"

#include <QString>
#include <cstdlib>
#include <cstring>

int plcyylex();
void plcyyerror(const char *message);

// The program node once the function list is reduced; a token after it can still fail the
// parse, so the tree stands only when the whole input was accepted.
static TreeNode *plcParsedProgram = nullptr;

static TreeNode *plcNode(TreeNode::Kind kind, TreeNode *c0 = nullptr, TreeNode *c1 = nullptr,
                         TreeNode *c2 = nullptr)
{
    return TreeNode::make(kind, c0, c1, c2);
}

static TreeNode *plcConstantNode(int value)
{
    TreeNode *node = TreeNode::make(TreeNode::Constant);
    node->constant = value;
    return node;
}

static TreeNode *plcSymbolNode(TreeNode::Kind kind, SymDesc *symbol, TreeNode *c0 = nullptr)
{
    TreeNode *node = TreeNode::make(kind, c0);
    node->symbol = symbol;
    return node;
}
}

%union {
    char *text;
    TreeNode *node;
    SymDesc *symbol;
}

%token END_OF_INPUT 0 "$end"
%token ERROR_TOKEN IF ELSE FOR JMP PORT_GET RET VAR_GET VAR_SET PORT_SET PORT_CLR DO WHILE EXIT
%token ASSIGN G0MOVEA G0MOVEI EQ NE LT GT LE GE UINC UDEC ADD SUB MUL DIV SHR SHL AND OR XOR
%token ADDEQ SUBEQ MULEQ DIVEQ END_STMT OPEN_PAR CLOSE_PAR SPLIT_STMT BEGIN_CS END_CS
%token <text> ID IDIGIT HDIGIT

/* From the loosest binding to the tightest. */
%left EQ NE LT GT LE GE
%left ADD SUB
%left AND OR XOR
%left MUL DIV SHR SHL

%type <node> program functions_list function_define_statement statement_list statement
%type <node> ifelse_statement if_statement function_call_statement dowhile_statement
%type <node> single_statement varset_statement portset_statement portclr_statement
%type <node> g0movea_statement g0movei_statement exit_statement compound_statement
%type <node> assign_statement expression source
%type <symbol> identifier

/* The texts of a parse that stops at an error. */
%destructor { std::free($$); } <text>

%%

program
    : functions_list { $$ = plcNode(TreeNode::Program, $1); plcParsedProgram = $$; }
    ;

functions_list
    : functions_list function_define_statement { $$ = plcNode(TreeNode::StatementList, $1, $2); }
    | %empty { $$ = plcNode(TreeNode::EmptyStatement); }
    ;

function_define_statement
    : ID OPEN_PAR CLOSE_PAR BEGIN_CS statement_list END_CS END_STMT
        {
            const QByteArray name($1);
            std::free($1);
            $$ = plcNode(TreeNode::FunctionDefinition, $5);
            FunctionDesc *function = new FunctionDesc(name, $$, lineno);
            if (!functionsTab.Add(function)) {
                delete function;
                plcyyerror(QStringLiteral("Function '%1' already defined!")
                               .arg(QString::fromLatin1(name)).toLatin1().constData());
                YYABORT;
            }
            $$->function = function;
        }
    ;

statement_list
    : statement_list statement { $$ = plcNode(TreeNode::StatementList, $1, $2); }
    | %empty { $$ = plcNode(TreeNode::EmptyStatement); }
    ;

statement
    : END_STMT { $$ = plcNode(TreeNode::EmptyStatement); }
    | expression END_STMT { $$ = plcNode(TreeNode::ExpressionStatement, $1); }
    | ifelse_statement
    | if_statement
    | function_call_statement
    | dowhile_statement
    | single_statement
    | varset_statement
    | portset_statement
    | portclr_statement
    | g0movea_statement
    | g0movei_statement
    | exit_statement
    | compound_statement
    | assign_statement
    ;

ifelse_statement
    : IF OPEN_PAR expression CLOSE_PAR statement ELSE statement END_STMT
        { $$ = plcNode(TreeNode::IfThenElse, $3, $5, $7); }
    ;

if_statement
    : IF OPEN_PAR expression CLOSE_PAR statement END_STMT
        { $$ = plcNode(TreeNode::IfThen, $3, $5); }
    ;

function_call_statement
    : ID OPEN_PAR CLOSE_PAR END_STMT
        {
            const QByteArray name($1);
            std::free($1);
            TreeNode *definition = functionsTab.Find(name);
            if (!definition) {
                plcyyerror(QStringLiteral("Function '%1' not defined!")
                               .arg(QString::fromLatin1(name)).toLatin1().constData());
                YYABORT;
            }
            $$ = plcNode(TreeNode::FunctionCall, definition);
        }
    ;

dowhile_statement
    : DO statement WHILE OPEN_PAR expression CLOSE_PAR END_STMT
        { $$ = plcNode(TreeNode::DoWhile, $2, $5); }
    ;

single_statement
    : identifier UINC END_STMT { $$ = plcSymbolNode(TreeNode::Increment, $1); }
    | identifier UDEC END_STMT { $$ = plcSymbolNode(TreeNode::Decrement, $1); }
    | identifier MULEQ expression END_STMT { $$ = plcSymbolNode(TreeNode::MulAssign, $1, $3); }
    | identifier DIVEQ expression END_STMT { $$ = plcSymbolNode(TreeNode::DivAssign, $1, $3); }
    | identifier ADDEQ expression END_STMT { $$ = plcSymbolNode(TreeNode::AddAssign, $1, $3); }
    | identifier SUBEQ expression END_STMT { $$ = plcSymbolNode(TreeNode::SubAssign, $1, $3); }
    ;

varset_statement
    : VAR_SET OPEN_PAR expression SPLIT_STMT expression CLOSE_PAR END_STMT
        { $$ = plcNode(TreeNode::WriteByNumber, $3, $5); }
    ;

portset_statement
    : PORT_SET OPEN_PAR expression CLOSE_PAR END_STMT { $$ = plcNode(TreeNode::PortSet, $3); }
    ;

portclr_statement
    : PORT_CLR OPEN_PAR expression CLOSE_PAR END_STMT { $$ = plcNode(TreeNode::PortClear, $3); }
    ;

g0movea_statement
    : G0MOVEA OPEN_PAR expression SPLIT_STMT expression SPLIT_STMT expression CLOSE_PAR
        { $$ = plcNode(TreeNode::G0MoveA, $3, $5, $7); }
    ;

g0movei_statement
    : G0MOVEI OPEN_PAR expression SPLIT_STMT expression SPLIT_STMT expression CLOSE_PAR
        { $$ = plcNode(TreeNode::G0MoveI, $3, $5, $7); }
    ;

exit_statement
    : EXIT OPEN_PAR source CLOSE_PAR END_STMT { $$ = plcNode(TreeNode::Exit, $3); }
    ;

compound_statement
    : BEGIN_CS statement_list END_CS { $$ = $2; }
    ;

assign_statement
    : identifier ASSIGN expression END_STMT { $$ = plcSymbolNode(TreeNode::Assign, $1, $3); }
    ;

expression
    : OPEN_PAR expression CLOSE_PAR { $$ = $2; }
    | expression MUL expression { $$ = plcNode(TreeNode::Mul, $1, $3); }
    | expression DIV expression { $$ = plcNode(TreeNode::Div, $1, $3); }
    | expression ADD expression { $$ = plcNode(TreeNode::Add, $1, $3); }
    | expression SUB expression { $$ = plcNode(TreeNode::Sub, $1, $3); }
    | expression AND expression { $$ = plcNode(TreeNode::And, $1, $3); }
    | expression OR expression { $$ = plcNode(TreeNode::Or, $1, $3); }
    | expression XOR expression { $$ = plcNode(TreeNode::Xor, $1, $3); }
    | expression SHR expression { $$ = plcNode(TreeNode::Shr, $1, $3); }
    | expression SHL expression { $$ = plcNode(TreeNode::Shl, $1, $3); }
    | expression EQ expression { $$ = plcNode(TreeNode::Eq, $1, $3); }
    | expression NE expression { $$ = plcNode(TreeNode::Ne, $1, $3); }
    | expression LT expression { $$ = plcNode(TreeNode::Lt, $1, $3); }
    | expression GT expression { $$ = plcNode(TreeNode::Gt, $1, $3); }
    | expression LE expression { $$ = plcNode(TreeNode::Le, $1, $3); }
    | expression GE expression { $$ = plcNode(TreeNode::Ge, $1, $3); }
    | source
    ;

source
    : identifier { $$ = plcSymbolNode(TreeNode::VariableRead, $1); }
    | IDIGIT { $$ = plcConstantNode(plcDecimalValue($1)); std::free($1); }
    | HDIGIT { $$ = plcConstantNode(htoi($1)); std::free($1); }
    | PORT_GET OPEN_PAR expression CLOSE_PAR { $$ = plcNode(TreeNode::PortRead, $3); }
    | VAR_GET OPEN_PAR expression CLOSE_PAR { $$ = plcNode(TreeNode::ReadByNumber, $3); }
    ;

identifier
    : ID
        {
            const QByteArray name($1);
            std::free($1);
            $$ = symbols.Find(name);
            if (!$$) {
                $$ = new SymDesc(name, lineno);
                symbols.Add($$);
            }
        }
    ;

%%

// Where an error stands: the parser's own errors are met at a token that cannot follow, whose
// fault is where the text before it ends, unless it is a character that starts no token (or
// nothing came before it); an error of a rule's action stands at the rule's last token.
static int plcFaultLine(const char *message)
{
    const bool parserError = std::strncmp(message, "syntax error", 12) == 0 ||
                             std::strncmp(message, "memory exhausted", 16) == 0;
    if (parserError && plcLastToken != ERROR_TOKEN && plcPreviousTokenLine >= 0)
        return plcPreviousTokenLine;
    return plcTokenLine >= 0 ? plcTokenLine : lineno;
}

void plcyyerror(const char *message)
{
    ++CPLCCompiler::errors;
    if (CPLCCompiler::errorLine < 0)
        CPLCCompiler::errorLine = plcFaultLine(message);
    CompilatorMessages << QStringLiteral("Line %1: %2").arg(lineno).arg(QString::fromLatin1(message));
}

int plcParse()
{
    plcParsedProgram = nullptr;
    const int result = plcyyparse();
    SyntaxTree = result == 0 ? plcParsedProgram : nullptr;
    plcParsedProgram = nullptr;
    return result;
}
