// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the test runs under AddressSanitizer, whichever compiler built it:
// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HIPOTECA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HIPOTECA_UNDER_ASAN 1
#endif
#endif
#ifndef HIPOTECA_UNDER_ASAN
#define HIPOTECA_UNDER_ASAN 0
#endif
