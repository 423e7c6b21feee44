/* The reference for the PDF benchmark: the same label pages drawn on
   cairo's PDF surface (4 text lines and a frame per label, 3 x 8 labels a
   page, A4 in points). */
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdio.h>

#include "bench/pdf_cairo_labels.h"

/* Fills A4 pages with a grid of framed address labels and returns 1 when cairo wrote the whole
   PDF, else 0. Columns lie 198 points apart and rows 105, so the last frame ends at 588 x 837,
   inside 595 x 842. The label number runs on across pages: page 1, row 2, col 1 gives 24 + 6 + 1 =
   31. */
int WriteCairoLabels(const char* path, int pages)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path, 595, 842);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_line_width(cr, 1);
    char line[64];
    for (int page = 0; page < pages; ++page) {
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 3; ++col) {
                const double x = col * 198.0 + 5, y = row * 105.0 + 5;
                cairo_rectangle(cr, x - 3, y - 3, 190, 100);
                cairo_stroke(cr);
                const int n = page * 24 + row * 3 + col;
                snprintf(line, sizeof line, "Frau Erika Mustermann %d", n);
                cairo_move_to(cr, x, y + 10);
                cairo_show_text(cr, line);
                cairo_move_to(cr, x, y + 22);
                cairo_show_text(cr, "Musterstrasse 12");
                cairo_move_to(cr, x, y + 34);
                cairo_show_text(cr, "12345 Musterstadt");
                cairo_move_to(cr, x, y + 46);
                cairo_show_text(cr, "Deutschland");
            }
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    /* Finishing the surface writes out the rest of the file, so only now does the status cover
       write errors too; the surface must still be referenced to be asked. */
    const int ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
