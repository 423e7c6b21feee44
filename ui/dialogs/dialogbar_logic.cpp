/*
 * Works out by plain arithmetic where a banner and a group control fit in a side bar, and judges
 * link addresses by their text alone; it touches no window and keeps no state.
 */
#include "ui/dialogs/dialogbar_logic.h"

#include <algorithm>

RECT PlaceSideBarBanner(SIZE picture, SIZE client, int bottomMargin, int alignment, int sideGap)
{
    // The clamp to 0 covers a client narrower than both gaps: picture 200 and gap 15 give 150 in a
    // client of 180, and 0 instead of -10 in a client of 20.
    const int width = std::max<int>(0, std::min<int>(picture.cx, client.cx - 2 * sideGap));
    const int height = std::max<int>(0, std::min<int>(picture.cy, client.cy - bottomMargin));
    int left = std::max<int>(0, (client.cx - width) / 2);
    if (alignment == 0)
        left = sideGap;
    else if (alignment == 2 && client.cx - sideGap - width >= 0)
        left = client.cx - sideGap - width;
    const int bottom = client.cy - bottomMargin;
    return RECT{left, bottom - height, left + width, bottom};
}

SideBarGroupFit FitSideBarGroup(int clientHeight, bool bottomStrip, int stripRoom, int placeholderTop,
                                int totalHeight)
{
    // Client 500, strip room 70 and top 40 leave 390, so a total of 450 gives height 390 and
    // compact.
    const int room = clientHeight - (bottomStrip ? stripRoom : 0) - placeholderTop;
    SideBarGroupFit fit;
    fit.m_nHeight = std::max(0, std::min(totalHeight, room));
    fit.m_bCompact = room < totalHeight;
    return fit;
}

bool IsBannerLinkAddress(const CString& address)
{
    for (int i = 0; i < address.GetLength(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and count as control
        // characters.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    int host = 0;
    if (address.Left(8).CompareNoCase("https://") == 0)
        host = 8;
    else if (address.Left(7).CompareNoCase("http://") == 0)
        host = 7;
    else
        return false;
    return address.GetLength() > host && address[host] != '/';
}
