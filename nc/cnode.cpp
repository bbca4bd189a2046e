/*
 * Fallback behaviour for expression nodes: each virtual method here only logs its call, and those
 * returning int give 0.
 */
#include <nc/cnode.h>

#include <QDebug>

// nameLength is computed from name, so name must stay declared before it in the class.
CNode::CNode(const char *name_)
    : name(QString::fromLatin1(name_)), nameLength(name.size()), kind(Value), owned(0)
{
}

CNode::~CNode() = default;

int CNode::Exec(CProgram *)
{
    qDebug("Virtual CNode::Exec");
    return 0;
}

void CNode::Print() const
{
    qDebug("Virtual CNode::Print");
}

void CNode::invert()
{
    qDebug("Virtual CNode::invert");
}

int CNode::GetPriority() const
{
    qDebug("Virtual CNode::GetPriority");
    return 0;
}
