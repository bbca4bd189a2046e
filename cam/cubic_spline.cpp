/*
 * Solves for the second derivatives at the knots with a forward sweep and a back substitution,
 * then derives the remaining coefficients of each segment. Evaluation finds the segment holding x
 * and expands the cubic around that segment's right-hand knot. The tuples are stored only after
 * the whole solve, and their presence marks a spline as built.
 */
#include <cam/cubic_spline.h>

#include <limits>
#include <vector>

cubic_spline::~cubic_spline() = default;

bool cubic_spline::build_spline(const double *x, const double *y, size_t count)
{
    free_mem();
    if (count < 3 || !x || !y)
        return false;
    std::unique_ptr<spline_tuple[]> t(new spline_tuple[count]);
    for (size_t i = 0; i < count; ++i) {
        t[i].x = x[i];
        t[i].a = y[i];
    }

    // The tridiagonal system for c, swept forward with alpha_0 = beta_0 = 0.
    std::vector<double> alpha(count - 1, 0.0);
    std::vector<double> beta(count - 1, 0.0);
    double A = 0.0, C = 0.0, F = 0.0;
    // Each pass reduces its row to c[i] = alpha[i] * c[i + 1] + beta[i].
    for (size_t i = 1; i + 1 < count; ++i) {
        const double hi = x[i] - x[i - 1];
        const double hi1 = x[i + 1] - x[i];
        A = hi;
        const double B = hi1;
        C = 2.0 * (hi + hi1);
        F = 6.0 * ((y[i + 1] - y[i]) / hi1 - (y[i] - y[i - 1]) / hi);
        const double z = A * alpha[i - 1] + C;
        alpha[i] = -B / z;
        beta[i] = (F - A * beta[i - 1]) / z;
    }
    // The last knot takes the last interior row once more (A, C and F as the sweep left them).
    t[count - 1].c = (F - A * beta[count - 2]) / (C + A * alpha[count - 2]);
    // Runs backwards since each c needs its right neighbour; t[0].c keeps its default 0. Knots 0,
    // 0.5, 1 with values 0, 1, 0 give c = -9.6 at both later knots.
    for (size_t i = count - 2; i > 0; --i)
        t[i].c = alpha[i] * t[i + 1].c + beta[i];
    for (size_t i = count - 1; i > 0; --i) {
        const double h = x[i] - x[i - 1];
        t[i].d = (t[i].c - t[i - 1].c) / h;
        t[i].b = h * (2.0 * t[i].c + t[i - 1].c) / 6.0 + (y[i] - y[i - 1]) / h;
    }
    tuples = std::move(t);
    n = count;
    return true;
}

double cubic_spline::f(double x) const
{
    if (!tuples)
        return std::numeric_limits<double>::quiet_NaN();
    const spline_tuple *s;
    if (x <= tuples[0].x) {
        s = &tuples[1];
    } else if (x >= tuples[n - 1].x) {
        s = &tuples[n - 1];
    } else {
        size_t i = 0, j = n - 1;
        // Keeps tuples[i].x < x <= tuples[j].x until i and j are neighbours. With knots 0, 0.25,
        // 0.5, 0.75, 1 and x = 0.3, j drops to 2 and i rises to 1, so segment 2 is used with dx =
        // -0.2.
        while (i + 1 < j) {
            const size_t k = i + (j - i) / 2;
            if (x <= tuples[k].x)
                j = k;
            else
                i = k;
        }
        s = &tuples[j];
    }
    const double dx = x - s->x;
    return s->a + (s->b + (s->c / 2.0 + s->d * dx / 6.0) * dx) * dx;
}

void cubic_spline::free_mem()
{
    tuples.reset();
    n = 0;
}
