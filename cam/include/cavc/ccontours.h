/* The plain interface of the polyline engine: two opaque handles (a polyline and a list of
 * polylines) made and freed explicitly, records of doubles in and out. C-compatible.
 *
 * Ownership: a polyline from cavc_pline_new is the caller's, freed with cavc_pline_delete; a
 * list from cavc_parallel_offset or cavc_combine_plines is the caller's, freed with
 * cavc_pline_list_delete, which frees the polylines still in it. cavc_pline_list_get lends a polyline that stays in its list;
 * cavc_pline_list_release hands it over. Vertex arrays passed in are copied.
 *
 * A call against its preconditions (a null handle or output, an index or range beyond the
 * vertexes or the list, the closest point of a polyline without vertexes, a combine mode other
 * than 0 to 3 or a combination of too few vertexes) writes one warning on
 * the engine's log ("zel.cavc") and does nothing further: counts and measures give 0, a list
 * lookup gives null, outputs keep what they held.
 *
 * An allocation failure inside the engine ends the program from the functions that say so,
 * with "Unexpected exception thrown in <function>: <what>" on the standard error stream;
 * cavc_parallel_offset lets it reach its caller.
 *
 * No state is shared between calls: calls on different handles may run at the same time, one
 * handle is used by one thread at a time. */
#ifndef CAVC_CCONTOURS_H
#define CAVC_CCONTOURS_H

#include <core/cavc_point.h>
#include <core/cavc_vertex.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct cavc_pline cavc_pline;
typedef struct cavc_pline_list cavc_pline_list;

/* A new polyline: a copy of count vertexes of data, or, with null data, none and room for count.
 * The closed flag is kept as given; any value but 0 is closed. Ends the program on failure. */
cavc_pline *cavc_pline_new(const cavc_vertex *data, uint32_t count, int is_closed);
/* Frees the polyline; null is ignored. */
void cavc_pline_delete(cavc_pline *pline);
uint32_t cavc_pline_capacity(const cavc_pline *pline);
/* Room for count vertexes; never shrinks. Ends the program on failure. */
void cavc_pline_set_capacity(cavc_pline *pline, uint32_t count);
uint32_t cavc_pline_vertex_count(const cavc_pline *pline);
/* Copies every vertex, in order, into vertex_data, which holds cavc_pline_vertex_count. */
void cavc_pline_vertex_data(const cavc_pline *pline, cavc_vertex *vertex_data);
/* 1 when the closed flag is not 0, else 0. */
int cavc_pline_is_closed(const cavc_pline *pline);
/* Replaces every vertex by a copy of count vertexes of data. Ends the program on failure. */
void cavc_pline_set_vertex_data(cavc_pline *pline, const cavc_vertex *data, uint32_t count);
/* Appends the vertex. Ends the program on failure. */
void cavc_pline_add_vertex(cavc_pline *pline, cavc_vertex vertex);
/* Removes count vertexes from start_index on; the later ones move down. */
void cavc_pline_remove_range(cavc_pline *pline, uint32_t start_index, uint32_t count);
/* Removes every vertex; the room stays. */
void cavc_pline_clear(cavc_pline *pline);
void cavc_pline_set_is_closed(cavc_pline *pline, int is_closed);

/* Frees every polyline still in the list and the list; null is ignored. */
void cavc_pline_list_delete(cavc_pline_list *pline_list);
uint32_t cavc_pline_list_count(const cavc_pline_list *pline_list);
/* The polyline at index, still the list's. */
cavc_pline *cavc_pline_list_get(const cavc_pline_list *pline_list, uint32_t index);
/* The polyline at index, now the caller's; the later entries move down by one. */
cavc_pline *cavc_pline_list_release(cavc_pline_list *pline_list, uint32_t index);

/* The loops at delta to the left of the polyline's direction of travel (a positive delta
 * shrinks a counter-clockwise loop), stored in *output as a new list, possibly empty. Each loop
 * has its closed flag clear and its first vertex not repeated. */
void cavc_parallel_offset(const cavc_pline *pline, double delta, cavc_pline_list **output);
/* The length of every segment, the closing one only when the closed flag is set. */
double cavc_get_path_length(const cavc_pline *pline);
/* The signed area, positive counter-clockwise; 0 when the closed flag is clear. */
double cavc_get_area(const cavc_pline *pline);
/* The winding number of point; 0 outside and 0 when the closed flag is clear. */
int cavc_get_winding_number(const cavc_pline *pline, cavc_point point);
/* The exact bounding box, arcs included. */
void cavc_get_extents(const cavc_pline *pline, double *min_x, double *min_y, double *max_x,
                      double *max_y);
/* The point of the polyline (at least one vertex) closest to point: the start vertex of its
 * segment, the point and its distance. */
void cavc_get_closest_point(const cavc_pline *pline, cavc_point point,
                            uint32_t *closest_start_index, cavc_point *closest_point,
                            double *distance);

/* The Boolean combination of two closed polylines (pline_a of at least two vertexes, pline_b of
 * at least one), by combine_mode: 0 union, 1 pline_a less pline_b, 2 intersection, 3 exclusive
 * or. Stores two new lists, possibly empty: in *outlines the closed loops bounding the result,
 * in *holes the closed loops cut out of them. An open polyline gives two empty lists; so does
 * a mode other than 0 to 3, or too few vertexes, with the warning. Ends the program on
 * failure. */
void cavc_combine_plines(const cavc_pline *pline_a, const cavc_pline *pline_b, int combine_mode,
                         cavc_pline_list **outlines, cavc_pline_list **holes);

#ifdef __cplusplus
}
#endif

#endif /* CAVC_CCONTOURS_H */
