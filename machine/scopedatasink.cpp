#include <machine/scopedatasink.h>

namespace
{

ScopeDataSink installedScopeDataSink = nullptr;

} // namespace

void setScopeDataSink(ScopeDataSink sink)
{
    installedScopeDataSink = sink;
}

ScopeDataSink scopeDataSink()
{
    return installedScopeDataSink;
}
