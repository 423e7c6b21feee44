#pragma once
// COptionCloudDlg: the online store's settings page (page kind 7) with the
// program's command bar.

#include "cloud/cloudoptiondlg.h"

class COptionCloudDlg : public CUniCloudOptionDlg {
public:
    COptionCloudDlg();
};
