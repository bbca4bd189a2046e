#pragma once

#include <QString>
#include <QVector>

class CNode;
class CVariable;
class C_GParam;

// The number and address-letter nodes that the tokeniser makes for one expression, kept for
// reuse: a macro line then costs no node allocation once the pool has warmed up. Owned by one
// parser and used on its thread only.
class CNodePool
{
public:
    CNodePool();
    ~CNodePool();
    CNodePool(const CNodePool &) = delete;
    CNodePool &operator=(const CNodePool &) = delete;

    CVariable *takeValue(double value);
    // `letter` is a Latin-1 letter ("@", "A" to "Z" or a lower-case letter).
    C_GParam *takeLetter(char letter);
    // Takes back a node handed out by take...; other nodes are left alone.
    void release(CNode *node);

private:
    QVector<CVariable *> m_values;
    QVector<C_GParam *> m_letters;
    QString m_letterNames[128];
};
