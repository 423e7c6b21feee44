// The comparison harness as a command, for the benchmarks run from scripts:
//   bench_compare <operation> <target> <ours> <peer>
//                 [--pairs N] [--prepare-ours CMD] [--prepare-peer CMD]
//     prints the runs and the summary row; exit 1 when a command failed
//   bench_compare --table < log
//     the summary table of every row in the log
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/benchcompare/benchcompare.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--table") == 0) {
        std::cout << benchcompare::SummaryTable(std::cin);
        return 0;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_compare <operation> <target> <ours> <peer> [--pairs N] "
                             "[--prepare-ours CMD] [--prepare-peer CMD]\n       bench_compare --table < log\n");
        return 2;
    }
    benchcompare::Side ours{argv[3], ""}, peer{argv[4], ""};
    int pairs = benchcompare::kMinPairs;
    for (int i = 5; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--prepare-ours") == 0)
            ours.prepare = argv[i + 1];
        else if (std::strcmp(argv[i], "--prepare-peer") == 0)
            peer.prepare = argv[i + 1];
    }
    const benchcompare::Result result = benchcompare::Compare(ours, peer, pairs);
    if (!result.ok) {
        std::fprintf(stderr, "failed: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s: %s\n", argv[1], benchcompare::RunsLine(result).c_str());
    std::printf("%s\n", benchcompare::SummaryRow(argv[1], result, std::atof(argv[2])).c_str());
    return 0;
}
