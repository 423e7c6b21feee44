#pragma once
#ifdef __cplusplus
extern "C" {
#endif
// Writes pages of 3 x 8 labels with cairo; 1 on success.
int WriteCairoLabels(const char* path, int pages);
#ifdef __cplusplus
}
#endif
