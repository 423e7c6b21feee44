/*
 * Sets both card metrics to 0, the values for a build without screen measurement.
 */
#include "store/stammdaten.h"

void GetCardScreenMetrics(int& screenWidth, int& averageCharWidth)
{
    screenWidth = 0;
    averageCharWidth = 0;
}
