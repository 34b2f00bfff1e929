#pragma once

// The program's version lives here only: tarnel.rc and the C++ sources take it from these lines.
#define TARNEL_VERSION_MAJOR 1
#define TARNEL_VERSION_MINOR 0
#define TARNEL_VERSION_PATCH 0
#define TARNEL_VERSION_BUILD 1

#define TARNEL_VERSION_STRINGIZE_(x) #x
#define TARNEL_VERSION_STRINGIZE(x) TARNEL_VERSION_STRINGIZE_(x)

// "1.0.0.1", as adjacent literals that both the compiler and windres join.
#define TARNEL_VERSION_STR \
    TARNEL_VERSION_STRINGIZE(TARNEL_VERSION_MAJOR) "." \
    TARNEL_VERSION_STRINGIZE(TARNEL_VERSION_MINOR) "." \
    TARNEL_VERSION_STRINGIZE(TARNEL_VERSION_PATCH) "." \
    TARNEL_VERSION_STRINGIZE(TARNEL_VERSION_BUILD)
