// The comparison harness as a command, for the benchmarks run from scripts:
//   bench_compare <operation> <target> <ours> <peer>
//                 [--pairs N] [--prepare-ours CMD] [--prepare-peer CMD]
//     prints the runs and the summary row; exit 1 when a command failed
//   bench_compare --reported <ours> <peer> --figure NAME TARGET OPERATION
//                 [--figure ...] [--pairs N] [--prepare-ours CMD] [--prepare-peer CMD]
//     the same for two programs that time their work inside their process:
//     each figure's time is the word "NAME=<ms>" the commands print; the
//     runs and a summary row for each figure
//   bench_compare --table < log
//     the summary table of every row in the log
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/benchcompare/benchcompare.h"

namespace {

struct Figure {
    std::string name;
    double target;
    std::string operation;
};

int Usage()
{
    std::fprintf(stderr, "usage: bench_compare <operation> <target> <ours> <peer> [--pairs N] "
                         "[--prepare-ours CMD] [--prepare-peer CMD]\n"
                         "       bench_compare --reported <ours> <peer> --figure NAME TARGET OPERATION "
                         "[--figure ...] [options]\n"
                         "       bench_compare --table < log\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--table") == 0) {
        std::cout << benchcompare::SummaryTable(std::cin);
        return 0;
    }
    const bool reported = argc > 1 && std::strcmp(argv[1], "--reported") == 0;
    const int first = reported ? 4 : 5;  // the first option
    if (argc < first)
        return Usage();
    benchcompare::Side ours{argv[first - 2], ""}, peer{argv[first - 1], ""};
    int pairs = benchcompare::kMinPairs;
    std::vector<Figure> figures;
    for (int i = first; i < argc; i += 2) {
        if (reported && std::strcmp(argv[i], "--figure") == 0 && i + 3 < argc) {
            figures.push_back({argv[i + 1], std::atof(argv[i + 2]), argv[i + 3]});
            i += 2;
        } else if (i + 1 >= argc) {
            return Usage();
        } else if (std::strcmp(argv[i], "--pairs") == 0) {
            pairs = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--prepare-ours") == 0) {
            ours.prepare = argv[i + 1];
        } else if (std::strcmp(argv[i], "--prepare-peer") == 0) {
            peer.prepare = argv[i + 1];
        } else {
            return Usage();
        }
    }
    if (!reported) {
        const benchcompare::Result result = benchcompare::Compare(ours, peer, pairs);
        if (!result.ok) {
            std::fprintf(stderr, "failed: %s\n", result.error.c_str());
            return 1;
        }
        std::printf("%s: %s\n", argv[1], benchcompare::RunsLine(result).c_str());
        std::printf("%s\n", benchcompare::SummaryRow(argv[1], result, std::atof(argv[2])).c_str());
        return 0;
    }
    if (figures.empty())
        return Usage();
    std::vector<std::string> names;
    for (const Figure& figure : figures)
        names.push_back(figure.name);
    const std::vector<benchcompare::Result> results = benchcompare::CompareReported(ours, peer, names, pairs);
    if (!results[0].ok) {
        std::fprintf(stderr, "failed: %s\n", results[0].error.c_str());
        return 1;
    }
    for (size_t i = 0; i < figures.size(); ++i)
        std::printf("%s: %s\n", figures[i].operation.c_str(), benchcompare::RunsLine(results[i]).c_str());
    for (size_t i = 0; i < figures.size(); ++i)
        std::printf("%s\n", benchcompare::SummaryRow(figures[i].operation, results[i], figures[i].target).c_str());
    return 0;
}
