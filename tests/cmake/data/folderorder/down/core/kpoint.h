/*
 * Holds a pair of double coordinates that both start at zero.
 */
#pragma once

struct KPoint
{
    double x = 0.0;
    double y = 0.0;
};
