/*
 * Collects the address words of one block and answers questions about them. SetVar appends words
 * in written order and notes each letter in a 64-bit filter, so a lookup for an absent letter can
 * return without walking the list. Whatever removes words has to rebuild that filter, or it keeps
 * letters the block has lost. SortGCodes rearranges the list by the two tables; after it, list
 * positions follow processing order instead of written order.
 */
#include <core/numeric.h>
#include <nc/cgcodecmd.h>

#include <QDebug>
#include <QVarLengthArray>
#include <algorithm>

// An entry's index is its sort key, so moving one changes the processing order: G93 at 0 comes
// before F at 4, and F before G1 at 48. Values compare exactly, which is why 59.1 has an entry of
// its own beside 59.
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
    // The backslash is the stored form of '@'. Lookups do not translate, so a caller has to ask
    // for the backslash.
    if (letter == '@')
        letter = '\\';
    m_words.append({letter, value});
    m_letters |= letterBit(letter);
}

void CGcodeCmd::updateLetters()
{
    // The bits are rebuilt from nothing, since clearing a single bit could hide another word that
    // shares it.
    m_letters = 0;
    for (const GParam_t &w : m_words)
        m_letters |= letterBit(w.letter);
}

double CGcodeCmd::GetVar(char letter, quint8 n) const
{
    // A clear bit proves the letter absent. A set bit proves nothing, as characters whose codes
    // differ by 64 share one, so the list is still walked.
    if (!(m_letters & letterBit(letter)))
        return 0.0;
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
    if (!(m_letters & letterBit(letter)))
        return 0;
    for (const GParam_t &w : m_words)
        if (w.letter == letter)
            return iround(w.value);
    return 0;
}

int CGcodeCmd::CheckVar(const GParam_t &pattern) const
{
    if (!(m_letters & letterBit(pattern.letter)))
        return -1;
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
    updateLetters();
}

void CGcodeCmd::clearVar(char letter, int n)
{
    for (int i = 0; i < m_words.size(); ++i) {
        // Rounded values are compared, so n = 59 also takes out a 59.1 that stands first.
        if (m_words.at(i).letter == letter && iround(m_words.at(i).value) == n) {
            m_words.remove(i);
            updateLetters();
            return;
        }
    }
}

// SortGCodes() marks the entries it has used in one 64-bit and one 32-bit word.
static_assert(sizeof(FirstGParam) / sizeof(FirstGParam[0]) <= 65, "FirstGParam outgrew the mask");
// Both sizes count the end entry, which never needs a bit: 65 leaves 64 entries for the 64-bit
// word, 33 leaves 32 for the other.
static_assert(sizeof(LastGParam) / sizeof(LastGParam[0]) <= 33, "LastGParam outgrew the mask");

namespace
{

bool matches(const GParam_t &pattern, const GParam_t &w)
{
    return w.letter == pattern.letter && (pattern.value == -1.0 || w.value == pattern.value);
}

// The first entry of a zero-ended table that the word matches, -1 when none does.
int scanTable(const GParam_t *table, const GParam_t &w)
{
    for (int e = 0; table[e].letter != 0; ++e)
        if (matches(table[e], w))
            return e;
    return -1;
}

// The entries of both tables for the whole G and M numbers below 100, looked up instead of
// scanned: a block of a large program is sorted for every line.
struct WholeCodeEntries {
    static constexpr int Codes = 100;
    // qint8 is wide enough: the indexes stay below 64, and -1 marks a code without an entry.
    qint8 entry[2][2][Codes]; // [table: first, last][letter: G, M][code]

    WholeCodeEntries()
    {
        const GParam_t *tables[2] = {FirstGParam, LastGParam};
        const char letters[2] = {'G', 'M'};
        for (int t = 0; t < 2; ++t)
            for (int l = 0; l < 2; ++l)
                for (int code = 0; code < Codes; ++code)
                    entry[t][l][code] = qint8(scanTable(tables[t], {letters[l], double(code)}));
    }
};

int tableEntry(const GParam_t *table, const GParam_t &w)
{
    static const WholeCodeEntries whole;
    const int letter = w.letter == 'G' ? 0 : w.letter == 'M' ? 1 : -1;
    // The range test comes before the cast, so negative, huge and NaN values never reach int(). A
    // fraction such as 59.1 fails the comparison after it and is scanned for.
    if (letter >= 0 && w.value >= 0.0 && w.value < WholeCodeEntries::Codes) {
        const int code = int(w.value);
        if (double(code) == w.value)
            return whole.entry[table == FirstGParam ? 0 : 1][letter][code];
    }
    return scanTable(table, w);
}

} // namespace

void CGcodeCmd::SortGCodes()
{
    // The words that open a block (modes, feed, speed, tool, G codes) come first in the order of
    // FirstGParam, the words that close it (program ends, tool change, G40) last in the order
    // of LastGParam, everything else between in its written order. Each entry takes the first
    // word that matches it; a second such word stays with the others.
    struct Place {
        int group; // 0 first, 1 between, 2 last
        int key;   // the table entry, or the written position between
    };
    const int n = m_words.size();
    if (n < 2)
        return;
    QVarLengthArray<Place, 16> places;
    quint64 takenFirst = 0;
    quint32 takenLast = 0;
    bool sorted = true;
    for (int i = 0; i < n; ++i) {
        const GParam_t &w = m_words.at(i);
        // Until a table claims it, a word is keyed by its written position, which keeps the middle
        // group in order.
        Place place{1, i};
        if (w.letter == 'G' || w.letter == 'M' || w.letter == 'F' || w.letter == 'S' ||
            w.letter == 'T') {
            const int first = tableEntry(FirstGParam, w);
            if (first >= 0 && !(takenFirst & (quint64(1) << first))) {
                takenFirst |= quint64(1) << first;
                place = {0, first};
            } else if (first < 0) {
                // A repeated opening word has first >= 0 and so skips this branch too; it keeps
                // its place in the middle group.
                const int last = tableEntry(LastGParam, w);
                if (last >= 0 && !(takenLast & (1u << last))) {
                    takenLast |= 1u << last;
                    place = {2, last};
                }
            }
        }
        if (!places.isEmpty()) {
            const Place &before = places.last();
            if (place.group < before.group ||
                (place.group == before.group && place.key < before.key))
                sorted = false;
        }
        places.append(place);
    }
    if (sorted)
        return;
    QVarLengthArray<int, 16> order;
    for (int i = 0; i < n; ++i)
        order.append(i);
    // T1 M6 G1 X5 F100 gets the keys (0,6) (2,4) (0,48) (1,3) (0,4) and comes out as F100 T1 G1 X5
    // M6. No two words share both group and key, so the unstable std::sort has one possible
    // result.
    std::sort(order.begin(), order.end(), [&places](int a, int b) {
        if (places[a].group != places[b].group)
            return places[a].group < places[b].group;
        return places[a].key < places[b].key;
    });
    // The words are copied out first because writing in place would overwrite ones still to be
    // read. The letter bits stay valid, as the set of words does not change.
    QVarLengthArray<GParam_t, 16> words;
    for (int i : order)
        words.append(m_words.at(i));
    for (int i = 0; i < n; ++i)
        m_words[i] = words[i];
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
