#pragma once

// ZelConnectionItemBase: one soft-wiring connection as the core object sees it: a run-time
// link from one input source to one output destination (scale, offset, deviation), built from
// a "cnc-connection-item-" profile item. The settings folder implements it; the core object
// makes each one through the connection-item factory of ZelHelperFactories and owns them in
// `connection_items`. GUI thread.
class ZelConnectionItemBase
{
public:
    virtual ~ZelConnectionItemBase() = default;
    // The source has a new value: the destination item takes it (ZelCNC::updateXItem).
    virtual void update(double value) = 0;
};
