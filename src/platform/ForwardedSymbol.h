#pragma once

// For libraries opened on first use: defines the C function `name` with the prototype of its
// header (a mismatch does not compile, nor a function that no included header declares), which
// forwards to the library's function found by `lookup` (a void* expression) on its first call.
#pragma GCC diagnostic error "-Wmissing-declarations"
#define QM_FORWARDED_SYMBOL(lookup, result, name, parameters, arguments)                          \
    extern "C" result name parameters                                                             \
    {                                                                                             \
        using Function = result(*) parameters;                                                    \
        static const Function function = reinterpret_cast<Function>(lookup);                      \
        return function arguments;                                                                \
    }
