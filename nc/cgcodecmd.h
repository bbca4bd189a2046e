#pragma once

#include <QList>
#include <QVector>

// One address word of a G-code block: the letter as the line parser delivers it (upper case,
// lower case for the ",R" form, backslash for "@", 0 for a letter outside Latin-1) and its
// value. A feed written as F#n is stored as -(100000000 + n).
struct GParam_t {
    char letter;
    double value;
};

// The address words of one G-code block, in the order they were written until SortGCodes puts
// them into processing order. The same letter may occur several times. Owned by the parser,
// which clears it before every line; used on the parser's thread only.
class CGcodeCmd
{
public:
    CGcodeCmd() = default;
    ~CGcodeCmd();

    void SetVar(char letter, double value);
    // How many words carry the letter (0 = absent), at most 255.
    quint8 isMask(char letter) const
    {
        if (!(m_letters & letterBit(letter)))
            return 0;
        int n = 0;
        for (const GParam_t &w : m_words)
            n += w.letter == letter ? 1 : 0;
        return quint8(n < 255 ? n : 255);
    }
    // The (n+1)-th word with the letter in list order; 0.0 when there are not that many.
    double GetVar(char letter, quint8 n = 0) const;
    // The first word with the letter rounded half away from zero; 0 when absent.
    int GetIntVar(char letter) const;
    // List index of the first word matching the pattern (value -1.0 matches any value);
    // -1 when none does.
    int CheckVar(const GParam_t &pattern) const;
    void clearVar(char letter);
    // Removes the first word with the letter whose rounded value is n.
    void clearVar(char letter, int n);
    // Modal settings first, program-flow codes last, everything else in between in the order
    // written.
    void SortGCodes();
    QList<double> glist() const;
    QList<int> glist_i() const;
    void Debug() const;
    void printMasks() const;

    void clear()
    {
        m_words.clear();
        m_letters = 0;
    }
    int count() const { return m_words.size(); }
    const GParam_t &word(int i) const { return m_words.at(i); }

private:
    // A vector keeps the words inline: the block is refilled on every line.
    // A bit per letter (its code modulo 64) of every word held, possibly more: most lookups
    // ask for a letter the block does not have and end here.
    static quint64 letterBit(char letter) { return quint64(1) << (uchar(letter) & 63); }
    void updateLetters();

    QVector<GParam_t> m_words;
    quint64 m_letters = 0;
};

// The processing-order tables, each ended by an entry with letter 0. A value of -1.0 means
// any value of the letter.
extern const GParam_t FirstGParam[];
extern const GParam_t LastGParam[];
