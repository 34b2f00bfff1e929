#pragma once
// --scan-speed: how fast the content test's scan goes through text in memory, with the SSE2
// loops and unit by unit, in this build. bench/run.sh runs it in the 64-bit and the 32-bit
// build and files both side by side.

// Prints one tab-separated line a figure: scan, the build's bits, the text, the loops, MB/s.
void PrintScanSpeed();
