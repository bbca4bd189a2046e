#include <core/kmessage.h>
#include <nc/c_gparam.h>
#include <nc/c_math1.h>
#include <nc/c_parameter.h>
#include <nc/ccmdnode.h>
#include <nc/ccmdstring.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>
#include <nc/cvariable.h>

#include <QDebug>
#include <QStringView>
#include <charconv>
#include <cmath>
#include <string>

namespace
{

bool isSign(const CNode *node, char sign)
{
    return node->nameLength == 1 && node->name.at(0) == QLatin1Char(sign);
}

bool isUpperLetter(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

// The tokeniser's address letters are the only operators it makes itself.
bool isAddressLetter(const CNode *node)
{
    return node->kind == CNode::Operator && node->owned;
}

bool isParameterSign(const CNode *node)
{
    return dynamic_cast<const C_Parameter *>(node) != nullptr;
}

// A token an operand can begin with: a number, an opening bracket, a function, a sign.
bool beginsOperand(const CNode *node)
{
    return node->kind == CNode::Value || node->kind == CNode::OpenBracket ||
           dynamic_cast<const C_Math1 *>(node) != nullptr || isSign(node, '-') || isSign(node, '+');
}

// The value of a short word read digit by digit. Up to 15 digits are below 2^53 and so exact in
// a double, and so is every power of ten up to 1e22: their quotient is the correctly rounded
// value of the decimal, the same as the full conversion gives.
struct ShortNumber {
    static constexpr int MaxDigits = 15;
    quint64 digits = 0;
    int count = 0;
    int fraction = 0; // digits after the point
    bool point = false;

    void addDigit(ushort u)
    {
        digits = digits * 10 + (u - '0');
        ++count;
        fraction += point ? 1 : 0;
    }
    bool exact() const { return count > 0 && count <= MaxDigits; }
    double value(bool negative) const
    {
        static const double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double v = double(digits);
        if (fraction > 0)
            v /= PowersOfTen[fraction];
        return negative ? -v : v;
    }
};

// The number written in `n` characters of digits, an optional leading minus and at most one
// point (the caller has checked that). An empty text, a lone minus or a lone point is 0. A
// value beyond the double range reads as infinite, a vanishing one as 0. Independent of the
// C locale, which the application sets from the environment.
double parseNumber(const QChar *p, int n)
{
    if (n <= 0)
        return 0.0;
    // Most words have a few digits: see ShortNumber.
    {
        const bool negative = p[0].unicode() == '-';
        ShortNumber number;
        int i = negative ? 1 : 0;
        for (; i < n; ++i) {
            const ushort u = p[i].unicode();
            if (u >= '0' && u <= '9')
                number.addDigit(u);
            else if (u == '.' && !number.point)
                number.point = true;
            else
                break;
        }
        if (i == n && number.exact())
            return number.value(negative);
    }
    char small[64];
    std::string large;
    char *buffer = small;
    if (n >= int(sizeof(small))) {
        large.resize(size_t(n) + 1);
        buffer = &large[0];
    }
    bool nonZeroInteger = false;
    bool inFraction = false;
    for (int i = 0; i < n; ++i) {
        const char c = char(p[i].unicode());
        buffer[i] = c;
        if (c == '.')
            inFraction = true;
        else if (!inFraction && c >= '1' && c <= '9')
            nonZeroInteger = true;
    }
    double value = 0.0;
    const auto result = std::from_chars(buffer, buffer + n, value);
    if (result.ec == std::errc::result_out_of_range)
        return nonZeroInteger ? HUGE_VAL : 0.0;
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

} // namespace

namespace
{

// The line in upper case; a line that is already (the usual case) is shared, not converted.
QString upperText(const QString &line)
{
    const ushort *p = line.utf16();
    for (int i = 0, n = line.size(); i < n; ++i)
        if ((p[i] >= 'a' && p[i] <= 'z') || p[i] >= 0x80)
            return line.toUpper();
    return line;
}

} // namespace

CCmdString::CCmdString(const QString *line) : text(line ? upperText(*line) : QString()) {}

CCmdString::CCmdString(const QString &upperLine, UpperCaseText) : text(upperLine) {}

CCmdString::~CCmdString()
{
    if (!m_parser)
        return;
    for (CNode *node : tokens)
        if (node->owned)
            m_parser->nodePool.release(node);
}

int CCmdString::Exec(CProgram *parser)
{
    if (text.isEmpty()) {
        qDebug("empty string");
        return 0;
    }
    if (SimpleParse(parser))
        return 0;
    if (parser->subDefinition != 0)
        return 0;
    m_parser = parser;
    while (remaining() > 0) {
        CheckGoto();
        if (remaining() <= 0)
            break;
        ParseToToken(parser);
    }
    if (tokens.isEmpty())
        return 0;
    CheckNegative();
    CheckWordValues(parser);
    ToRPN();
    int result = 0;
    for (CNode *node : program)
        result = node->Exec(parser);
    if (!parser->workStack.isEmpty())
        throw int(CProgram::WorkStackNotEmpty);
    return result;
}

bool CCmdString::SimpleParse(CProgram *parser)
{
    while (remaining() > 0) {
        const QChar *p = text.constData() + m_pos;
        const int left = remaining();
        if (!isUpperLetter(p[0]))
            return false;
        int i = 1;
        // The value is read on the way when it is short (the usual word).
        ShortNumber number;
        for (; i < left; ++i) {
            const ushort u = p[i].unicode();
            if (u >= '0' && u <= '9') {
                number.addDigit(u);
                continue;
            }
            if (u == '-' && i == 1)
                continue;
            if (u == '.' && !number.point) {
                number.point = true;
                continue;
            }
            break;
        }
        if (i == 1 && left > 1)
            return false;
        // A letter with no digit after it (nothing, a lone minus or point) is the word with the
        // value 0 only where the line ends with it; before another letter, or before a comment
        // or a tail of the line, the word has no value.
        if (number.count == 0 && ((i == left && cutAfterText) || (i < left && isUpperLetter(p[i]))))
            parser->refuseWordWithoutValue(p[0]);
        const double value =
            number.exact() ? number.value(p[1] == QLatin1Char('-')) : parseNumber(p + 1, i - 1);
        if (!std::isfinite(value))
            throw int(CProgram::ValueNotFinite);
        parser->cmd.SetVar(char(p[0].unicode()), value);
        m_pos += i;
    }
    return true;
}

void CCmdString::CheckGoto()
{
    if (!m_gotoLeft)
        return;
    const int at = text.indexOf(QLatin1String("GOTO"), m_pos);
    if (at < 0) {
        // Consuming the text from the front never makes a new GOTO appear.
        m_gotoLeft = false;
        return;
    }
    text.remove(at, 4);
    if (text.indexOf(QLatin1String("IF"), m_pos) < 0)
        text.insert(at, QLatin1String("JUMP"));
}

void CCmdString::ParseToToken(CProgram *parser)
{
    const QChar *p = text.constData() + m_pos;
    const int left = remaining();
    const QStringView rest(p, left);

    const ushort first = p[0].unicode();
    const ushort *initials = parser->keywordInitials.constData();
    for (int k = 0; k < parser->keywordInitials.size(); ++k) {
        if (initials[k] != first)
            continue;
        CCmdNode *keyword = parser->keywords.at(k);
        if (!rest.startsWith(keyword->name))
            continue;
        tokens.append(keyword);
        m_pos += keyword->nameLength;
        return;
    }

    int digits = 0;
    while (digits < left && isDigit(p[digits]))
        ++digits;
    if (digits < left && p[digits] == QLatin1Char('.')) {
        int fraction = 0;
        while (digits + 1 + fraction < left && isDigit(p[digits + 1 + fraction]))
            ++fraction;
        if (digits + fraction > 0) {
            appendNumber(parser, digits + 1 + fraction);
            return;
        }
    }
    if (digits > 0) {
        // An integer beyond 32 bits keeps its value as a double.
        appendNumber(parser, digits);
        return;
    }

    if (isUpperLetter(p[0]) || p[0] == QLatin1Char('@')) {
        tokens.append(parser->nodePool.takeLetter(char(p[0].unicode())));
        m_pos += 1;
        return;
    }

    if (p[0] == QLatin1Char(',') && left > 1 && isUpperLetter(p[1])) {
        qDebug() << "found  ," << (tokens.isEmpty() ? QString() : tokens.last()->name);
        tokens.append(parser->nodePool.takeLetter(char(p[1].toLower().unicode())));
        m_pos += 2;
        return;
    }

    const QString message =
        QStringLiteral("G-code parser Error: Invalid String:") + rest.toString();
    qWarning().noquote() << message;
    kmessage(message, 1);
    throw int(CProgram::UnexpectedSymbol);
}

void CCmdString::appendNumber(CProgram *parser, int length)
{
    CVariable *number = parser->nodePool.takeValue(parseNumber(text.constData() + m_pos, length));
    tokens.append(number);
    m_pos += length;
    if (!std::isfinite(number->value))
        throw int(CProgram::ValueNotFinite);
}

void CCmdString::CheckNegative()
{
    enum State { OperandExpected, SignSeen, AfterOperand };
    State state = OperandExpected;
    bool negate = false;
    for (int i = 0; i < tokens.size(); ++i) {
        CNode *token = tokens[i];
        switch (state) {
        case OperandExpected:
            if (token->kind == CNode::Operator && isSign(token, '-'))
                negate = true;
            if (isSign(token, '-') || isSign(token, '+'))
                state = SignSeen;
            else if (token->kind != CNode::Operator && token->kind != CNode::OpenBracket)
                state = AfterOperand;
            break;
        case SignSeen:
            if (token->kind == CNode::Value && token->owned) {
                if (negate)
                    token->invert();
                tokens.remove(i - 1);
                --i;
                negate = false;
            }
            state = AfterOperand;
            break;
        case AfterOperand:
            if (token->kind == CNode::Operator || token->kind == CNode::OpenBracket)
                state = OperandExpected;
            break;
        }
    }
}

void CCmdString::CheckWordValues(CProgram *parser) const
{
    for (int i = 0; i < tokens.size(); ++i) {
        if (!isAddressLetter(tokens[i]))
            continue;
        // "#" takes its number from the right, as the letter takes its value.
        int next = i + 1;
        while (next < tokens.size() && isParameterSign(tokens[next]))
            ++next;
        if (next >= tokens.size() || !beginsOperand(tokens[next]))
            parser->refuseWordWithoutValue(tokens[i]->name.at(0));
    }
}

void CCmdString::ToRPN()
{
    QVarLengthArray<CNode *, 32> stack;
    for (CNode *token : tokens) {
        switch (token->kind) {
        case CNode::Value:
            program.append(token);
            break;
        case CNode::Operator: {
            const int priority = token->GetPriority();
            while (!stack.isEmpty() && stack.last()->GetPriority() >= priority) {
                program.append(stack.last());
                stack.removeLast();
            }
            stack.append(token);
            break;
        }
        case CNode::OpenBracket:
            stack.append(token);
            break;
        default: {
            bool opened = false;
            while (!stack.isEmpty()) {
                CNode *top = stack.last();
                stack.removeLast();
                if (top->kind == CNode::OpenBracket) {
                    opened = true;
                    break;
                }
                program.append(top);
            }
            if (!opened)
                throw int(CProgram::InvalidClosingBracket);
            break;
        }
        }
    }
    while (!stack.isEmpty()) {
        CNode *top = stack.last();
        stack.removeLast();
        if (top->kind == CNode::OpenBracket)
            throw int(CProgram::InvalidBracketInStack);
        program.append(top);
    }
}

void CCmdString::DebugPreProgram() const
{
    for (int i = 0; i < tokens.size(); ++i) {
        qDebug("Token %d", i);
        tokens[i]->Print();
    }
}

void CCmdString::DebugProgram() const
{
    qDebug("DebugProgram. Length=%d", int(program.size()));
    for (int i = 0; i < program.size(); ++i) {
        qDebug("Token %d", i);
        program[i]->Print();
    }
}
