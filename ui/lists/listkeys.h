#pragma once
// The commands the report lists post to their parent for a key.

#include "base/arrays.h"

struct CListKeyCommands {
    UINT m_nDelete = 0;
    UINT m_nEnter = 0;
    UINT m_nCopy = 0;
    UINT m_nPaste = 0;
};

// The command of a key pressed with Ctrl / Shift held, 0 for none: Delete
// and Enter their own commands (when set), Ctrl+Insert or Ctrl+C copy,
// Ctrl+V paste, Shift+Insert paste; any other key without Ctrl its entry in
// the key map.
UINT ChooseListKeyCommand(UINT key, bool ctrl, bool shift, const CListKeyCommands& commands, CKeyCommandMap& keys);
