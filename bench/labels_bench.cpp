// Address labels for 1,000 and 2,000 contacts as whole processes: ours
// (bench/labels_process: the contacts of a CSV file laid out as 3 x 8 sheet
// labels and saved as PDF by the own writer) against Debian's
// glabels-3-batch merging the same CSV file onto a 3 x 8 template. Target:
// ours at most 1.0 times glabels.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/benchcompare/benchcompare.h"

namespace {

// Writes the input both programs share. The header line supplies the keys that the template's
// Field elements refer to, while labels_process skips it. Returns false as soon as one of the two
// files cannot be opened.
bool WriteInput(const std::string& csvPath, const std::string& templatePath, int contacts)
{
    FILE* csv = std::fopen(csvPath.c_str(), "wb");
    if (!csv)
        return false;
    std::fputs("anrede,name,street,city,country\n", csv);
    // No cell may contain a comma: labels_process splits at every one and gives up on a row that
    // does not have exactly five cells.
    for (int i = 0; i < contacts; ++i)
        std::fprintf(csv, "Frau,Erika Mustermann %d,Musterstrasse 12,12345 Musterstadt,Deutschland\n", i);
    std::fclose(csv);
    // A4, 3 x 8 labels of 70 x 35.875 mm from 5 mm down, 4 mm inset (points).
    FILE* t = std::fopen(templatePath.c_str(), "wb");
    if (!t)
        return false;
    // Sizes are millimetres * 72 / 25.4: 70 mm is 198.425, 35.875 mm is 101.693. The text box is
    // the label less the 4 mm inset on both sides, so 62 mm or 175.748 wide. Eight rows of 35.875
    // mm plus 5 mm above and below fill the 297 mm of A4.
    std::fprintf(t,
                 "<?xml version=\"1.0\"?>\n"
                 "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
                 " <Template brand=\"Bench\" part=\"3x8\" size=\"A4\" description=\"3 x 8\">\n"
                 "  <Meta category=\"label\"/>\n"
                 "  <Label-rectangle id=\"0\" width=\"198.425\" height=\"101.693\" round=\"0\">\n"
                 "   <Markup-margin size=\"11.339\"/>\n"
                 "   <Layout nx=\"3\" ny=\"8\" x0=\"0\" y0=\"14.173\" dx=\"198.425\" dy=\"101.693\"/>\n"
                 "  </Label-rectangle>\n"
                 " </Template>\n"
                 " <Objects id=\"0\" rotate=\"False\">\n"
                 "  <Object-text x=\"11.339\" y=\"11.339\" w=\"175.748\" h=\"79.016\" justify=\"Left\" valign=\"Top\""
                 " auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
                 "   <Span font_family=\"Liberation Sans\" font_size=\"10\" font_weight=\"Regular\" font_italic=\"False\""
                 " color=\"0x000000ff\" line_spacing=\"1\"><Field name=\"anrede\"/> <Field name=\"name\"/><NL/>"
                 "<Field name=\"street\"/><NL/><Field name=\"city\"/><NL/><Field name=\"country\"/></Span>\n"
                 "  </Object-text>\n"
                 " </Objects>\n"
                 " <Merge type=\"Text/Comma/Line1Keys\" src=\"%s\"/>\n"
                 "</Glabels-document>\n",
                 csvPath.c_str());
    std::fclose(t);
    return true;
}

}  // namespace

int main()
{
    // The shell's exit status tells whether the program is on the path. Without it the run ends
    // with 0, so a machine lacking the tool does not count as failed.
    if (std::system("command -v glabels-3-batch >/dev/null") != 0) {
        std::printf("glabels-3-batch missing (tools/deps.sh bench installs it): no comparison\n");
        return 0;
    }
    // The process id keeps the files of runs at the same time apart.
    const std::string dir = "/tmp/labels_bench_" + std::to_string(getpid());
    if (std::system(("mkdir -p " + dir).c_str()) != 0)
        return 1;
    int rc = 0;
    // Both sizes use the same file names; WriteInput truncates the files, so the second round
    // replaces the first one's input.
    for (int contacts : {1000, 2000}) {
        const std::string csv = dir + "/labels.csv", tmpl = dir + "/labels.glabels";
        if (!WriteInput(csv, tmpl, contacts))
            return 1;
        const benchcompare::Result r = benchcompare::Compare(
            {std::string(TABULO_LABELS_PROCESS) + " " + csv + " " + dir + "/own.pdf", ""},
            {"glabels-3-batch -o " + dir + "/glabels.pdf " + tmpl + " 2>/dev/null", ""});
        if (!r.ok) {
            std::fprintf(stderr, "failed: %s\n", r.error.c_str());
            rc = 1;
            // Leaves the loop instead of returning, so that the folder is still removed below.
            break;
        }
        const std::string what = "labels " + std::to_string(contacts) + " contacts vs glabels-3-batch";
        std::printf("%s: %s\n", what.c_str(), benchcompare::RunsLine(r).c_str());
        // The measured ratio goes into the printed row but does not change rc.
        std::printf("%s\n", benchcompare::SummaryRow(what, r, 1.0).c_str());
        // Shows the finished size before the next one starts, also when the output goes to a pipe
        // and would be buffered.
        std::fflush(stdout);
    }
    std::system(("rm -rf " + dir).c_str());
    return rc;
}
