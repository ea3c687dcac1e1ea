// SPDX-License-Identifier: GPL-3.0-or-later
// The offer files on the disk live in report/offer_files.h, which the
// simulator window shares with the command.
#pragma once

#include "report/offer_files.h"
