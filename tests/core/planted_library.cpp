// A library with no job but its name: the tests lay it beside their program, where a DLL
// planted among the user's files would lie, and see whether loading by name still finds it.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedLibraryMark()
{
    return 1;
}
