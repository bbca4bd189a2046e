#pragma once

#include <QByteArray>
#include <QStringList>

class FunctionDesc;
class IntInstr;
class TreeNode;

// The functions of one compilation in source order. Owns its descriptors. GUI thread only.
class FunctionTab
{
public:
    FunctionTab() = default;
    FunctionTab(const FunctionTab &) = delete;
    FunctionTab &operator=(const FunctionTab &) = delete;
    ~FunctionTab();

    // Appends the function and returns 1; returns 0 and takes nothing when a function of that
    // name with a definition node is present (the caller keeps the descriptor).
    int Add(FunctionDesc *function);
    // The definition node of that name, or null.
    TreeNode *Find(const QByteArray &name) const;
    // The descriptor of that name, or null.
    FunctionDesc *FindDesc(const QByteArray &name) const;
    // The entry instruction of the function defined by that node, or null.
    IntInstr *FindCodeRef(const TreeNode *node) const;
    // The first function whose entry is `from` gets the entry `to`.
    void ChangeRef(const IntInstr *from, IntInstr *to);
    void clear();
    // Appends the function listing (the functions that have an entry instruction).
    void Show(QStringList &lines) const;

    FunctionDesc *first() const { return m_first; }

private:
    FunctionDesc *m_first = nullptr;
    FunctionDesc *m_last = nullptr;
};
