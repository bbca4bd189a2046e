#pragma once

// CScopeSource: one signal source of a board scope, by its code (a G-variable source stores
// 1000000 + the variable number) and the factor of a G-variable source (1.0 for the others).
struct CScopeSource {
    int code = 0;
    double factor = 1.0;
};
