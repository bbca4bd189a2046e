/*
 * Stores symbols twice: a linked list keeps the order of entry for listing and freeing, and a hash
 * answers lookups by name. Both hold the same pointers, so they must change together.
 */
#include "symtab.h"

#include "symdesc.h"

SymTab::~SymTab()
{
    clear();
}

int SymTab::Add(SymDesc *symbol)
{
    if (m_byName.contains(symbol->name))
        return 0;
    // Clears any old link, so that the new tail really ends the list.
    symbol->next = nullptr;
    if (m_last)
        m_last->next = symbol;
    else
        m_first = symbol;
    m_last = symbol;
    m_byName.insert(symbol->name, symbol);
    return 1;
}

SymDesc *SymTab::Find(const QByteArray &name) const
{
    return m_byName.value(name, nullptr);
}

void SymTab::clear()
{
    for (SymDesc *s = m_first; s;) {
        SymDesc *next = s->next;
        delete s;
        s = next;
    }
    m_first = m_last = nullptr;
    // The hash does not own the symbols; left filled, it would hand out deleted ones.
    m_byName.clear();
}

void SymTab::Show(QStringList &lines) const
{
    const QString rule = QStringLiteral("+----------------------+------+------+");
    lines << rule << QStringLiteral("| Name                 | Line |  reg |") << rule;
    for (const SymDesc *s = m_first; s; s = s->next)
        lines << QString::asprintf("| %-20s | %4d | %4d |", s->name.constData(), s->line, s->reg);
    lines << rule;
}
