#pragma once

// The receiver of the drive scope's sample packets. The scope lives in a folder above machine/,
// so the core object hands the samples on through a plain function that the application
// installs at start (and clears at exit); with none installed the samples are dropped.
// `data` points at the first sample byte (after the sub-type byte), `length` is the number of
// bytes the packet holds from there. GUI thread.
using ScopeDataSink = void (*)(const unsigned char *data, int length);

void setScopeDataSink(ScopeDataSink sink);
ScopeDataSink scopeDataSink();
