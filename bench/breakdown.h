#pragma once
// Where the time of a content search goes, tarnel's and its floor's: the walk, the opening of the
// .txt files, their reads, and the rest, which for tarnel is its test of the text and the work it
// does per file. The time spent in opening and reading is taken inside the program's seams for
// them, which the floor goes through as well.
#include "bench/corpus.h"
#include "bench/report.h"
#include "bench/timing.h"

void MeasureBreakdown(const CorpusInfo& info, const Runs& runs, CReport& report);
