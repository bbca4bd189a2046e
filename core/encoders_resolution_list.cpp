#include <core/encoders_resolution_list.h>

#include <algorithm>

const int encoders_resolution_list[17] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 100,
                                          500, 1000, 2000, 2500, 4000, 5000,  10000, 65000};

int encoderLineCount(int code)
{
    return encoders_resolution_list[std::clamp(code, 0, 16)];
}
