/*
 * Recycles expression nodes through two free lists: the take methods reuse a released node or
 * allocate one, and release puts it back. The destructor deletes just the nodes lying in the lists
 * at that moment.
 */
#include <nc/c_gparam.h>
#include <nc/cnodepool.h>
#include <nc/cvariable.h>

CNodePool::CNodePool() = default;

CNodePool::~CNodePool()
{
    qDeleteAll(m_values);
    qDeleteAll(m_letters);
}

CVariable *CNodePool::takeValue(double value)
{
    if (m_values.isEmpty())
        return new CVariable(value);
    CVariable *node = m_values.takeLast();
    node->SetValue(value);
    return node;
}

C_GParam *CNodePool::takeLetter(char letter)
{
    // The mask keeps the index within the 128 entries of m_letterNames.
    const int slot = letter & 0x7f;
    if (m_letterNames[slot].isEmpty())
        m_letterNames[slot] = QString(QChar::fromLatin1(letter));
    C_GParam *node = m_letters.isEmpty() ? new C_GParam("") : m_letters.takeLast();
    node->setLetter(m_letterNames[slot]);
    return node;
}

// Release a node once per take: listed twice, it would be handed out twice and deleted twice.
void CNodePool::release(CNode *node)
{
    if (!node || !node->owned)
        return;
    // kind alone picks the cast, so it must agree with the node's real class.
    if (node->kind == CNode::Value)
        m_values.append(static_cast<CVariable *>(node));
    else
        m_letters.append(static_cast<C_GParam *>(node));
}
