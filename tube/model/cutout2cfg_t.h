#pragma once

class Kontour3d;

// cutout2cfg_t: one wall opening of a cutout or an end cut, with the contours matched to it.
// The first slot takes a contour of the inner skin (surface 1), the second one of the outer
// skin (surface 0). A distance is the total |dx| + |dy| + |dz| from the contour's centroid to
// the opening's expected centre, a partial distance the smaller of |dx| + |dy| and |dx| + |dz|
// (tube units); 1e20 while the slot is empty. The slots point at contours the tube part owns
// and own nothing. GUI thread.
struct cutout2cfg_t {
    double firstDistance = 1e20;
    double firstPartialDistance = 1e20;
    Kontour3d *firstKontour = nullptr;
    double secondDistance = 1e20;
    double secondPartialDistance = 1e20;
    Kontour3d *secondKontour = nullptr;
};
