#pragma once
// Whether the tests run under Wine, where the Unix side can be reached: there, fixtures that
// Windows may refuse (folder links, names no Windows program can give) can always be made.

bool UnderWine();
