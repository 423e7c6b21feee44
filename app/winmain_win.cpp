// Program entry: the one application object, run by the framework.
#include "app/tabuloapp.h"

namespace {
Ctabulo2App theApp;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int show)
{
    return FwWinMain(instance, cmdLine, show);
}
