/*
 * Keeps function descriptors in a singly linked list threaded through their own next fields and
 * finds them by a linear scan on name, node or entry instruction. Appending at the tail keeps the
 * order of addition, which the listing follows. A descriptor is added with its name and node; its
 * entry instruction comes later from code generation, so FindCodeRef() gives null for a known node
 * until then.
 */
#include "functiontab.h"

#include "functiondesc.h"
#include "intinstr.h"

#include <QString>

FunctionTab::~FunctionTab()
{
    clear();
}

int FunctionTab::Add(FunctionDesc *function)
{
    // A descriptor with a null node does not block its name, so that name can be added again
    // behind it.
    for (FunctionDesc *f = m_first; f; f = f->next) {
        if (f->node && f->name == function->name)
            return 0;
    }
    function->next = nullptr;
    if (m_last)
        m_last->next = function;
    else
        m_first = function;
    m_last = function;
    return 1;
}

FunctionDesc *FunctionTab::FindDesc(const QByteArray &name) const
{
    for (FunctionDesc *f = m_first; f; f = f->next) {
        if (f->name == name)
            return f;
    }
    return nullptr;
}

TreeNode *FunctionTab::Find(const QByteArray &name) const
{
    const FunctionDesc *f = FindDesc(name);
    return f ? f->node : nullptr;
}

IntInstr *FunctionTab::FindCodeRef(const TreeNode *node) const
{
    for (FunctionDesc *f = m_first; f; f = f->next) {
        if (f->node == node)
            return f->entry;
    }
    return nullptr;
}

void FunctionTab::ChangeRef(const IntInstr *from, IntInstr *to)
{
    for (FunctionDesc *f = m_first; f; f = f->next) {
        if (f->entry == from) {
            f->entry = to;
            return;
        }
    }
}

void FunctionTab::clear()
{
    for (FunctionDesc *f = m_first; f;) {
        // The link is read first because the descriptor that holds it is deleted next.
        FunctionDesc *next = f->next;
        delete f;
        f = next;
    }
    m_first = m_last = nullptr;
}

void FunctionTab::Show(QStringList &lines) const
{
    const QString rule =
        QStringLiteral("+----------------------+----------+----------+-------+------+");
    lines << rule << QStringLiteral("| Name                 |   Node   | Instruct | Index | endl |")
          << rule;
    for (const FunctionDesc *f = m_first; f; f = f->next) {
        // Skipping these also keeps the read of entry->position below off a null pointer.
        if (!f->entry)
            continue;
        // Addresses are cut to their low 32 bits to fit the eight-digit columns; a name over 20
        // characters widens its row.
        lines << QString::asprintf("| %-20s | %08X | %08X |  %04X |%5d |", f->name.constData(),
                                   unsigned(quintptr(f->node)), unsigned(quintptr(f->entry)),
                                   unsigned(f->entry->position), f->line);
    }
    lines << rule;
}
