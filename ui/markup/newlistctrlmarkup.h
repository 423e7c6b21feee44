#pragma once
// Converters of the lists, the column bar and the options list for the
// dialog mark-up engine, and the linker of column bars to lists.

// Installs them (ui/markup/kitmarkupreg_win.cpp calls it once).
void RegisterListMarkup();
