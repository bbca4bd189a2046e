#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

class SymDesc;

// The variables of one compilation in the order they were entered: the reserved names first,
// then the program's own in order of first appearance. Owns its symbols. GUI thread only.
class SymTab
{
public:
    SymTab() = default;
    SymTab(const SymTab &) = delete;
    SymTab &operator=(const SymTab &) = delete;
    ~SymTab();

    // Appends the symbol and returns 1; returns 0 and takes nothing when the name is present
    // (the caller keeps the symbol).
    int Add(SymDesc *symbol);
    // The symbol of exactly that name, or null.
    SymDesc *Find(const QByteArray &name) const;
    // Frees every symbol.
    void clear();
    // Appends the variable listing to the lines.
    void Show(QStringList &lines) const;

    SymDesc *first() const { return m_first; }

private:
    SymDesc *m_first = nullptr;
    SymDesc *m_last = nullptr;
    QHash<QByteArray, SymDesc *> m_byName;
};
