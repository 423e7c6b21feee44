// Throughput of the text primitives every import and reply goes through.
#include <benchmark/benchmark.h>

#include "base/codepage.h"
#include "base/md5.h"
#include "base/tokenizer.h"

namespace {

// Each field is quoted and holds a semicolon of its own, so the splitter has to honour the quotes:
// two fields give "Müller; 0";"Müller; 1". The ü is one byte outside ASCII here and takes more
// than one in UTF-8.
CString CsvLine(int fields)
{
    CString line;
    for (int i = 0; i < fields; ++i)
        line.AppendFormat("%s\"M\xFCller; %d\"", i ? ";" : "", i);
    return line;
}

void BM_SplitQuoted(benchmark::State& state)
{
    // Built before the timed loop, so the formatting doesn't count.
    CString line = CsvLine((int)state.range(0));
    CTokenizer tok;
    for (auto _ : state)
        benchmark::DoNotOptimize(tok.SplitQuoted(line, ';'));
    state.SetBytesProcessed(state.iterations() * line.GetLength());
}
BENCHMARK(BM_SplitQuoted)->Arg(20)->Arg(2000);

void BM_AnsiUtf8RoundTrip(benchmark::State& state)
{
    CString text = CsvLine((int)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8ToAnsi(AnsiToUtf8(text)));
    // Counts the ANSI length once per round trip, not once per conversion.
    state.SetBytesProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(BM_AnsiUtf8RoundTrip)->Arg(20)->Arg(2000);

void BM_Md5(benchmark::State& state)
{
    CString text(CString('x', (int)state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMD5Hex(text));
    state.SetBytesProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(BM_Md5)->Arg(64)->Arg(1 << 20);

}  // namespace
