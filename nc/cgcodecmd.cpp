#include <core/numeric.h>
#include <nc/cgcodecmd.h>

#include <QDebug>
#include <QVarLengthArray>
#include <algorithm>

const GParam_t FirstGParam[] = {
    {'G', 93}, {'G', 94},   {'G', 97},   {'G', 96},   {'F', -1.0}, {'S', -1.0}, {'T', -1.0},
    {'M', 3},  {'M', 4},    {'M', 7},    {'M', 8},    {'M', 9},    {'M', 48},   {'M', 49},
    {'G', 4},  {'G', 17},   {'G', 18},   {'G', 19},   {'G', 20},   {'G', 21},   {'G', 41},
    {'G', 42}, {'G', 43},   {'G', 49},   {'G', 54},   {'G', 55},   {'G', 56},   {'G', 57},
    {'G', 58}, {'G', 59},   {'G', 59.1}, {'G', 59.2}, {'G', 59.3}, {'G', 61},   {'G', 61.1},
    {'G', 64}, {'G', 90},   {'G', 91},   {'G', 98},   {'G', 99},   {'G', 53},   {'G', 10},
    {'G', 92}, {'G', 92.1}, {'G', 92.2}, {'G', 0},    {'G', 28},   {'G', 30},   {'G', 1},
    {'G', 2},  {'G', 3},    {'G', 33},   {'G', 73},   {'G', 76},   {'G', 80},   {'G', 89},
    {0, 0}};

const GParam_t LastGParam[] = {{'M', 5},  {'M', 0},  {'M', 1},  {'M', 2}, {'M', 6},
                               {'M', 30}, {'M', 60}, {'G', 40}, {0, 0}};

CGcodeCmd::~CGcodeCmd()
{
    m_words.clear();
}

void CGcodeCmd::SetVar(char letter, double value)
{
    if (letter == '@')
        letter = '\\';
    m_words.append({letter, value});
}

quint8 CGcodeCmd::isMask(char letter) const
{
    int n = 0;
    for (const GParam_t &w : m_words)
        if (w.letter == letter)
            ++n;
    return quint8(qMin(n, 255));
}

double CGcodeCmd::GetVar(char letter, quint8 n) const
{
    int seen = 0;
    for (const GParam_t &w : m_words) {
        if (w.letter != letter)
            continue;
        if (seen == n)
            return w.value;
        ++seen;
    }
    return 0.0;
}

int CGcodeCmd::GetIntVar(char letter) const
{
    for (const GParam_t &w : m_words)
        if (w.letter == letter)
            return iround(w.value);
    return 0;
}

int CGcodeCmd::CheckVar(const GParam_t &pattern) const
{
    for (int i = 0; i < m_words.size(); ++i) {
        const GParam_t &w = m_words.at(i);
        if (w.letter == pattern.letter && (pattern.value == -1.0 || w.value == pattern.value))
            return i;
    }
    return -1;
}

void CGcodeCmd::clearVar(char letter)
{
    m_words.erase(std::remove_if(m_words.begin(), m_words.end(),
                                 [letter](const GParam_t &w) { return w.letter == letter; }),
                  m_words.end());
}

void CGcodeCmd::clearVar(char letter, int n)
{
    for (int i = 0; i < m_words.size(); ++i) {
        if (m_words.at(i).letter == letter && iround(m_words.at(i).value) == n) {
            m_words.remove(i);
            return;
        }
    }
}

void CGcodeCmd::SortGCodes()
{
    QVarLengthArray<GParam_t, 16> front;
    QVarLengthArray<GParam_t, 8> back;
    auto takeGroup = [this](const GParam_t *table, auto &group) {
        for (const GParam_t *entry = table; entry->letter != 0; ++entry) {
            const int i = CheckVar(*entry);
            if (i >= 0) {
                group.append(m_words.at(i));
                m_words.remove(i);
            }
        }
    };
    takeGroup(FirstGParam, front);
    takeGroup(LastGParam, back);
    if (front.isEmpty() && back.isEmpty())
        return;
    QVarLengthArray<GParam_t, 16> middle;
    for (const GParam_t &w : m_words)
        middle.append(w);
    m_words.clear();
    for (const GParam_t &w : front)
        m_words.append(w);
    for (const GParam_t &w : middle)
        m_words.append(w);
    for (const GParam_t &w : back)
        m_words.append(w);
}

QList<double> CGcodeCmd::glist() const
{
    QList<double> values;
    for (const GParam_t &w : m_words)
        if (w.letter == 'G')
            values.append(w.value);
    return values;
}

QList<int> CGcodeCmd::glist_i() const
{
    QList<int> values;
    for (const GParam_t &w : m_words)
        if (w.letter == 'G')
            values.append(iround(w.value));
    return values;
}

void CGcodeCmd::Debug() const
{
    qDebug("---- CurrentState: ---");
    for (const GParam_t &w : m_words)
        qDebug("%c=%f", w.letter, w.value);
}

void CGcodeCmd::printMasks() const
{
    QByteArray line("Gcode masks=");
    for (const GParam_t &w : m_words)
        line.append(w.letter);
    line.append('\n');
    qDebug("%s", line.constData());
}
