#pragma once

// The line counts per revolution of the board's encoder inputs by resolution code 0 to 16, in
// the order of the resolution choice of the encoder settings.
extern const int encoders_resolution_list[17];

// The line count of resolution code `code`, the code clamped to 0..16.
int encoderLineCount(int code);
