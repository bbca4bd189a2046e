/*
 * Cancels equal edges in pairs, searching the rest of the list for each edge's partner.
 */
#include <tube/solid/removesameedges.h>

#include <TopLoc_Location.hxx>

void removeSameEdges(QVector<TopoDS_Edge> &edges)
{
    int i = 0;
    while (i < edges.size()) {
        const TopoDS_Edge &edge = edges.at(i);
        int j = i + 1;
        while (j < edges.size() && !(edges.at(j).TShape() == edge.TShape() &&
                                     edges.at(j).Location().IsEqual(edge.Location())))
            ++j;
        if (j < edges.size()) {
            // The later one goes first, so index i still names its partner.
            edges.remove(j);
            edges.remove(i);
        } else {
            ++i;
        }
    }
}
