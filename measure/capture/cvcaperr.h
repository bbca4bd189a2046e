#pragma once

// CVCapErr: what ends one pass of the capture loop. 0: a stop was requested; 3: the stream
// opened with an empty picture size; CCommon_Cap::ReadFailed: a read failed.
struct CVCapErr {
    int code = 0;
};
