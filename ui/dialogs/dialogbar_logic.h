#pragma once
// The side dialog bar apart from its window: where the banner goes, how
// tall the group control may be, and which addresses the banner link may
// open.

#include "fw/cstring.h"
#include "fw/platform.h"

// The banner's rectangle in a client of the size: picture (already scaled)
// limited to client width - sideGap * 2 and client height - bottomMargin;
// alignment 0 left at sideGap, 2 right at sideGap from the right edge (not
// left of the client), anything else centred (not left of 0); its bottom
// edge at client height - bottomMargin.
RECT PlaceSideBarBanner(SIZE picture, SIZE client, int bottomMargin, int alignment, int sideGap);

// The group control's height under the placeholder's top: its total height,
// or less when the room (client height, less stripRoom with the bottom
// strip) is smaller; compact is set then.
struct SideBarGroupFit {
    int m_nHeight;
    bool m_bCompact;
};
SideBarGroupFit FitSideBarGroup(int clientHeight, bool bottomStrip, int stripRoom, int placeholderTop,
                                int totalHeight);

// true only for an "http://" or "https://" address (any letter case) with a
// host, without blanks or control characters: all the banner link may open.
bool IsBannerLinkAddress(const CString& address);
