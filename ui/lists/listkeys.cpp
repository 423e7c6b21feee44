/*
 * Maps a key press to a command by testing the fixed keys first and the key map last, where the
 * first test that fits decides.
 */
#include "ui/lists/listkeys.h"

namespace {

const UINT kKeyEnter = 0x0D;
const UINT kKeyInsert = 0x2D;
const UINT kKeyDelete = 0x2E;

}  // namespace

UINT ChooseListKeyCommand(UINT key, bool ctrl, bool shift, const CListKeyCommands& commands, CKeyCommandMap& keys)
{
    // Tested before Ctrl, so Delete and Enter also work with it held. Without a command of their
    // own they go on to the tests below.
    if (key == kKeyDelete && commands.m_nDelete)
        return commands.m_nDelete;
    if (key == kKeyEnter && commands.m_nEnter)
        return commands.m_nEnter;
    if (ctrl) {
        if (key == kKeyInsert || key == 'C')
            return commands.m_nCopy;
        if (key == 'V')
            return commands.m_nPaste;
        return 0;
    }
    if (key == kKeyInsert && shift)
        return commands.m_nPaste;
    const int index = keys.Lookup(key);
    return index >= 0 ? keys.GetAt(index) : 0;
}
