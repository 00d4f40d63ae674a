// Checked floating-point arithmetic of the language and its random functions.

#include <cfloat>
#include <cmath>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// 0.999 times the natural logarithm of the largest double.
const double kBigLog = 0.999 * std::log(DBL_MAX);

double power_of_ten(double n) {
    return std::pow(10.0, n);
}

} // namespace

extern "C" {

double mpl_fp_add(MPL *mpl, double x, double y) {
    // The limit is moved across so that the test itself cannot overflow. Operands of opposite
    // signs need no test, since their sum is never larger in magnitude than the larger of them.
    if ((x > 0.0 && y > 0.0 && x > +kBigValue - y) || (x < 0.0 && y < 0.0 && x < -kBigValue - y))
        mpl_error(mpl, "%.*g + %.*g; floating-point overflow", kDigits, x, kDigits, y);
    return x + y;
}

double mpl_fp_sub(MPL *mpl, double x, double y) {
    if ((x > 0.0 && y < 0.0 && x > y + kBigValue) || (x < 0.0 && y > 0.0 && x < y - kBigValue))
        mpl_error(mpl, "%.*g - %.*g; floating-point overflow", kDigits, x, kDigits, y);
    return x - y;
}

double mpl_fp_less(MPL *mpl, double x, double y) {
    // The difference is cut off at zero: 5 less 3 gives 2, 3 less 5 gives 0. Past this line only a
    // positive x with a negative y can overflow.
    if (x < y) return 0.0;
    if (x > 0.0 && y < 0.0 && x > y + kBigValue)
        mpl_error(mpl, "%.*g less %.*g; floating-point overflow", kDigits, x, kDigits, y);
    return x - y;
}

double mpl_fp_mul(MPL *mpl, double x, double y) {
    // With |y| at most 1 the product cannot exceed |x|; with |y| above 1 the quotient stays below
    // kBigValue, so neither way does the check overflow.
    if (std::fabs(y) > 1.0 && std::fabs(x) > kBigValue / std::fabs(y))
        mpl_error(mpl, "%.*g * %.*g; floating-point overflow", kDigits, x, kDigits, y);
    return x * y;
}

double mpl_fp_div(MPL *mpl, double x, double y) {
    // Subnormal divisors count as zero too, DBL_MIN being the smallest normalized double.
    if (std::fabs(y) < DBL_MIN)
        mpl_error(mpl, "%.*g / %.*g; floating-point zero divide", kDigits, x, kDigits, y);
    if (std::fabs(y) < 1.0 && std::fabs(x) > std::fabs(y) * kBigValue)
        mpl_error(mpl, "%.*g / %.*g; floating-point overflow", kDigits, x, kDigits, y);
    return x / y;
}

double mpl_fp_idiv(MPL *mpl, double x, double y) {
    if (std::fabs(y) < DBL_MIN)
        mpl_error(mpl, "%.*g div %.*g; floating-point zero divide", kDigits, x, kDigits, y);
    if (std::fabs(y) < 1.0 && std::fabs(x) > std::fabs(y) * kBigValue)
        mpl_error(mpl, "%.*g div %.*g; floating-point overflow", kDigits, x, kDigits, y);
    x /= y;
    // Rounds towards zero on both sides: -7 div 2 forms -3.5 and gives -3, not -4.
    return x > 0.0 ? std::floor(x) : x < 0.0 ? std::ceil(x) : 0.0;
}

double mpl_fp_mod(MPL *, double x, double y) {
    if (x == 0.0) return 0.0;
    if (y == 0.0) return x;
    double r = std::fmod(std::fabs(x), std::fabs(y));
    // A nonzero result takes the sign of y: for -7 mod 3, r goes 1, -1, then 2; for 7 mod -3 it
    // goes 1, then -2. A zero remainder must skip the shift, or -6 mod 3 would give 3.
    if (r != 0.0) {
        if (x < 0.0) r = -r;
        if ((x > 0.0 && y < 0.0) || (x < 0.0 && y > 0.0)) r += y;
    }
    return r;
}

double mpl_fp_power(MPL *mpl, double x, double y) {
    if ((x == 0.0 && y <= 0.0) || (x < 0.0 && y != std::floor(y)))
        mpl_error(mpl, "%.*g ** %.*g; result undefined", kDigits, x, kDigits, y);
    // Compares y * log|x| with kBigLog without forming the product; dividing by a negative y turns
    // the inequality round. For 10 ** 400, log 10 is about 2.30 and kBigLog / 400 about 1.77, so
    // it overflows.
    if ((std::fabs(x) > 1.0 && y > +1.0 && +std::log(std::fabs(x)) > kBigLog / y) ||
        (std::fabs(x) < 1.0 && y < -1.0 && +std::log(std::fabs(x)) < kBigLog / y))
        mpl_error(mpl, "%.*g ** %.*g; floating-point overflow", kDigits, x, kDigits, y);
    // The mirrored cases are underflows and quietly give 0, as 10 ** -400 does.
    if ((std::fabs(x) > 1.0 && y < -1.0 && -std::log(std::fabs(x)) < kBigLog / y) ||
        (std::fabs(x) < 1.0 && y > +1.0 && -std::log(std::fabs(x)) > kBigLog / y))
        return 0.0;
    return std::pow(x, y);
}

double mpl_fp_exp(MPL *mpl, double x) {
    if (x > kBigLog) mpl_error(mpl, "exp(%.*g); floating-point overflow", kDigits, x);
    return std::exp(x);
}

double mpl_fp_log(MPL *mpl, double x) {
    if (x <= 0.0) mpl_error(mpl, "log(%.*g); non-positive argument", kDigits, x);
    return std::log(x);
}

double mpl_fp_log10(MPL *mpl, double x) {
    if (x <= 0.0) mpl_error(mpl, "log10(%.*g); non-positive argument", kDigits, x);
    return std::log10(x);
}

double mpl_fp_sqrt(MPL *mpl, double x) {
    if (x < 0.0) mpl_error(mpl, "sqrt(%.*g); negative argument", kDigits, x);
    return std::sqrt(x);
}

// Halves go upwards, not away from zero: with n = 0, 2.5 gives 3 and -2.5 gives -2. A negative n
// rounds left of the point: round(1234, -2) scales to 12.34 and gives 1200.
double mpl_fp_round(MPL *mpl, double x, double n) {
    if (n != std::floor(n))
        mpl_error(mpl, "round(%.*g, %.*g); non-integer second argument", kDigits, x, kDigits, n);
    if (n <= 17.0) {
        double ten_to_n = power_of_ten(n);
        // When scaling would reach kBigValue, x is returned unchanged instead of raising an error.
        if (std::fabs(x) < kBigValue / ten_to_n) {
            // the quotient is not formed when the rounded value is 0, which
            // also keeps a 10^n that underflows from giving 0 / 0
            double t = std::floor(x * ten_to_n + 0.5);
            return t == 0.0 ? 0.0 : t / ten_to_n;
        }
    }
    return x;
}

double mpl_fp_trunc(MPL *mpl, double x, double n) {
    if (n != std::floor(n))
        mpl_error(mpl, "trunc(%.*g, %.*g); non-integer second argument", kDigits, x, kDigits, n);
    if (n <= 17.0) {
        double ten_to_n = power_of_ten(n);
        if (std::fabs(x) < kBigValue / ten_to_n) {
            double t = x * ten_to_n;
            // Cuts towards zero: trunc(-2.79, 1) scales to -27.9, takes -27 and gives -2.7.
            t = t >= 0.0 ? std::floor(t) : std::ceil(t);
            return t == 0.0 ? 0.0 : t / ten_to_n;
        }
    }
    return x;
}

double mpl_fp_irand224(MPL *mpl) {
    return static_cast<double>(rng_unif_rand(mpl->rand, 1 << 24));
}

double mpl_fp_uniform01(MPL *mpl) {
    return static_cast<double>(rng_next_rand(mpl->rand)) / 2147483648.0;
}

double mpl_fp_uniform(MPL *mpl, double a, double b) {
    if (a >= b) mpl_error(mpl, "Uniform(%.*g, %.*g); invalid range", kDigits, a, kDigits, b);
    double u = mpl_fp_uniform01(mpl);
    // The weighted form never computes b - a, which could overflow for distant ends of opposite
    // sign. With a = 2, b = 10 and u = 0.25 it adds 1.5 and 2.5 to give 4.
    return mpl_fp_add(mpl, a * (1.0 - u), b * u);
}

// Polar method: points of the square are drawn until one falls inside the unit circle, so the
// number of draws taken from the generator varies. The origin is rejected because r2 = 0 would
// break both the logarithm and the division.
double mpl_fp_normal01(MPL *mpl) {
    double x, y, r2;
    do {
        x = 2.0 * mpl_fp_uniform01(mpl) - 1.0;
        y = 2.0 * mpl_fp_uniform01(mpl) - 1.0;
        r2 = x * x + y * y;
    } while (!(0.0 < r2 && r2 <= 1.0));
    return y * std::sqrt(-2.0 * std::log(r2) / r2);
}

double mpl_fp_normal(MPL *mpl, double mu, double sigma) {
    return mpl_fp_add(mpl, mu, mpl_fp_mul(mpl, sigma, mpl_fp_normal01(mpl)));
}
}
