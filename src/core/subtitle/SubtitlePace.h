#pragma once

namespace vellora {

// Characters per second of the subtitle's estimated read part in role reading, for
// base speed B ("字幕速度"), the rate of the role speaking the sentence and the rate
// of normal reading ("语速"). Normal reading uses SubtitlePace of the voice settings.
double RoleSubtitlePace(double base, int roleRate, int readingRate);

} // namespace vellora
