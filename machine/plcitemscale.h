#pragma once

class KXmlItem;
class ZelCNC;

// The factor a process value goes into PLC item `item` with: the item's "KX" when that reads
// as a number, else `fallback`. The cut chart apply and the G-variable writes of the pierce
// time and heights scale alike, so a process published after its apply keeps its PLC values.
double plcItemScale(ZelCNC &core, const KXmlItem *item, double fallback);
