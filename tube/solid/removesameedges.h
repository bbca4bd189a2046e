#pragma once

#include <QVector>

#include <TopoDS_Edge.hxx>

// Drops both occurrences of every edge that occurs twice in `edges` (the same edge at the same
// location, either orientation), keeping the order of the rest: of a sewn shell's edges, as the
// explorer visits them, this leaves the shell's free border. An edge met three times keeps one
// occurrence. Each edge is compared with every later one.
void removeSameEdges(QVector<TopoDS_Edge> &edges);
