// The two build-time settings: displayed text only, never a link that is followed.
#pragma once

#include <string_view>

inline constexpr std::string_view kHomepageUrl = QUORB_HOMEPAGE_URL;
inline constexpr std::string_view kAuthorEmail = QUORB_AUTHOR_EMAIL;
