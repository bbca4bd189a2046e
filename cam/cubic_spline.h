#pragma once

#include <cstddef>
#include <memory>

// cubic_spline: a one-dimensional cubic spline through knots (x_i, y_i), x increasing. The
// second derivative is 0 at the first knot; at the last knot it comes from applying the last
// interior row of the system once more, which is not a natural spline: the curve leans towards
// its end. Outside the knots the end segments go on. A plain value of the caller's thread; the
// tuples are its own.
class cubic_spline
{
public:
    // One knot: `a` the value at the knot, `x` its parameter, and `b`, `c`, `d` the
    // coefficients of the segment that ends at it (`c` the second derivative at the knot, `d`
    // the third on the segment).
    struct spline_tuple {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        double d = 0.0;
        double x = 0.0;
    };

    cubic_spline() = default;
    ~cubic_spline();
    cubic_spline(const cubic_spline &) = delete;
    cubic_spline &operator=(const cubic_spline &) = delete;

    // Builds the spline through the `n` knots (x[i], y[i]) in place of the one before. Fewer
    // than three knots build none (the end condition needs an interior knot) and give false;
    // a null array with n > 0 as well.
    bool build_spline(const double *x, const double *y, size_t n);
    // The value at `x`; NaN when no spline is built.
    double f(double x) const;
    // Frees the tuples: f gives NaN again.
    void free_mem();

    bool built() const { return tuples != nullptr; }

    std::unique_ptr<spline_tuple[]> tuples;
    size_t n = 0;
};
