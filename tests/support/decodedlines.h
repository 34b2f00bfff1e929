#pragma once
// The lines the text reader must give for a file's bytes, decoded the way a reader that holds
// each line whole would decode them: the oracle of the reader's tests.
#include <string>
#include <vector>

// The lines of a file's bytes after its byte-order mark, in one of the reader's encodings: split
// at LF, every CR dropped, each line cut at its first NUL, then each line converted whole by
// MultiByteToWideChar (ANSI in the thread's code page); a lone last byte of UTF-16 is U+FFFD.
std::vector<std::wstring> DecodedLines(const std::string& body, int nEncoding);
