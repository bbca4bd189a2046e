#pragma once

// ZelConnectionItemBase: one soft-wiring connection as the core object sees it: a run-time
// link from one input source to one output destination (scale, offset, deviation), built from
// a "cnc-connection-item-" profile item. The settings folder implements it; the core object
// makes each one through the connection-item factory of ZelHelperFactories and owns them in
// `connection_items`. GUI thread.
class ZelConnectionItemBase
{
public:
    // Source kinds the core object's connection pass polls.
    enum { SourceAdc = 1, SourceInputPin = 4, SourceEncoder = 8, SourceItem = 100 };
    // The destination kind of a G-variable ("cnc-gvariable-" and its number).
    enum { DestinationGVariable = 9 };

    virtual ~ZelConnectionItemBase() = default;
    // The source has a new value: the destination item takes it (ZelCNC::updateXItem).
    virtual void update(double value) = 0;
    // An item source: polls the item and passes a moved value on.
    virtual void updateItem() {}
    // A relative step of the source (encoder counts) moves the destination by it.
    virtual void add(int delta) { (void)delta; }

    // The source and destination kinds and numbers, the scale, and the smallest change of an
    // analogue source that is passed on.
    virtual int sourceKind() const { return 0; }
    virtual int sourceNumber() const { return 0; }
    virtual int destinationKind() const { return 0; }
    virtual int destinationNumber() const { return 0; }
    virtual double k() const { return 1; }
    virtual double deviation() const { return 0.5; }
    // The last source value passed on.
    virtual double lastValue() const { return 0; }
    virtual void setLastValue(double value) { (void)value; }
};
