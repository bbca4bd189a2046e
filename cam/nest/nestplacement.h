#pragma once

#include <cam/nest/knest_config_t.h>
#include <cam/nest/merged_length_t.h>
#include <cam/nest/nest_clipcache_t.h>
#include <cam/nest/nest_placement_control_t.h>
#include <cam/nest/nest_position_t.h>
#include <cam/nest/npart.h>
#include <cam/nest/sheet_placements_t.h>

#include <QVector>

// The sheet placement of nesting, in nesting units. Each call works on its own arguments and
// the records it makes: the nesting workers call it at once.

// Places `parts` (read only, in order, each turned by its own rotation) onto `sheets`, taken
// from the front, at the free vertex the score prefers, and sets `fitness` (lower is better):
// for each sheet its best width over its area plus its best score, and 100,000,000 x the area of
// each part left over over the sheets' area. `count` is neither read nor written. With
// `control`, the stop request is read before each part, and the area and the parts left over
// come back. An empty sheet list gives an empty result and leaves the fitness alone.
QVector<sheet_placements_t> placeParts(QVector<NPart> &sheets, QVector<NPart> &parts,
                                       const knest_config_t &config, int &count, double &fitness,
                                       nest_placement_control_t *control = nullptr);
// The length of the outline edges of `part` (not its holes) that lie on edges of the placed
// parts or of their holes: edges of at least `minLength`, within `tolerance` across, overlapping
// by more than `minLength`.
merged_length_t mergedLength(const QVector<NPart> &placed, const NPart &part, double minLength,
                             double tolerance);
// Resets `defined`, the shift, `id`, `rotation` and `merged_length`; the source text and the
// lists stay.
void initNestPosition(nest_position_t &position);
double min(double a, double b);
double max(double a, double b);
