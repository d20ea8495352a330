/*
 * Gives the role-reading subtitle pace: the base, plus a tenth of the base for each role-rate step
 * above -10, plus a tenth for each reading-rate step above -10.
 */
#include "core/subtitle/SubtitlePace.h"

namespace vellora {

double RoleSubtitlePace(double base, int roleRate, int readingRate)
{
    // Example: base 2.5 with both rates 0 gives 2.5 + 2.5 + 1 = 6; at role rate -10 or below the
    // reading rate is ignored.
    if (roleRate <= -10)
        return base;
    return base + (base / 10.0) * (roleRate + 10) + (readingRate + 10) / 10.0;
}

} // namespace vellora
