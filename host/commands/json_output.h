// --json: the listing and the measured response as JSON documents for
// scripts (their layout is in docs/render.md and stays compatible).
#pragma once

#include <string>

#include "commands/response_command.h"
#include "plugins/listing_text.h"

namespace render {

// {"fields": {LABEL: VALUE, ...}, "tables": [{"title", "columns", "rows"}]}:
// the listing's texts as --list prints them, fields in order. Ends with a
// newline.
std::string listingJson(const Listing& listing);

// {"effect", "sample_rate_hz", "frequencies_hz": [...], "curves": [{"label",
// "decibels": [...]}]}: every measured point, numbers in full precision.
// Ends with a newline.
std::string responseJson(const ResponseSet& responses);

}  // namespace render
