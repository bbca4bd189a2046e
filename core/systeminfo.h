#pragma once

// Platform placeholders kept for their callers: the panel PC reports no limits.
unsigned long getTotalSystemMemory(); // 0xFFFFFFFF
double getFreeDiskSpace();            // 0.0
void updateSpeedBarMaxValue();        // nothing
