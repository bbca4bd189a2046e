#pragma once

// A pixel position: two integer coordinates.
struct ipoint2 {
    int x = 0;
    int y = 0;
};
