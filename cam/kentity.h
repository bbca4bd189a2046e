#pragma once

// KEntity: the common base of the CAD editor's drawing records (segment, polyline, point). It
// has no fields and no virtual functions: the records are told apart by their own types.
class KEntity
{
};
