/*
 * Fixes the tool at construction through currentTool(), so a later tool change does not reach
 * existing records.
 */
#include <core/zelcncbase.h>
#include <nc/show2dmove.h>

namespace
{

int currentTool()
{
    if (!zelcnc)
        return 0;
    const QVector<int> tools = zelcnc->toolList();
    return tools.isEmpty() ? zelcnc->getIVariable(5400) : tools.first();
}

} // namespace

Show2DMove::Show2DMove() : tool(qint16(currentTool())) {}
